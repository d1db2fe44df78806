/*
 * Lists fuel prices found after a chosen date. The constructor ties one dataset to the grid
 * through a model; entering the page closes that dataset and resets the date, and Run fills it
 * again with a query made from the date and the check box. Because the model stays attached
 * throughout, the code only ever closes and reopens the dataset. A free function works out the
 * date picker's format.
 */
#include "fuel/fuelpricepage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "data/dataset.h"
#include "fuel/fuelanalysis.h"
#include "fuel/fueldatasets.h"
#include "ui/datasetmodel.h"
#include "ui/recordpage.h"
#include "ui/waitcursor.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

namespace {} // namespace

QString datePickerFormat(const QString& current, const QString& dateFormat,
                         const QString& separator) {
    // Splits at whatever is not d, M or y, so "yyyy-MM-dd" gives yyyy, MM and dd. These parts
    // survive only when no case below replaces them.
    QStringList parts =
        current.split(QRegularExpression(QStringLiteral("[^dMy]+")), Qt::SkipEmptyParts);
    // front() must not be called on an empty string; the null character used instead matches no
    // case, so the current order stays.
    const QChar first = dateFormat.isEmpty() ? QChar() : dateFormat.front();
    if (first == QLatin1Char('D'))
        parts = {QStringLiteral("dd"), QStringLiteral("MM"), QStringLiteral("yyyy")};
    else if (first == QLatin1Char('M'))
        parts = {QStringLiteral("MM"), QStringLiteral("dd"), QStringLiteral("yyyy")};
    else if (first == QLatin1Char('Y'))
        parts = {QStringLiteral("yyyy"), QStringLiteral("MM"), QStringLiteral("dd")};
    // For example, "DD/MM/YYYY" with the separator "." gives "dd.MM.yyyy".
    return parts.join(separator);
}

FuelPricePage::FuelPricePage(AppContext& app, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell), query_(app.db.dataset(fuel::qryFuelPrice)) {
    setObjectName(QStringLiteral("tab37"));
    auto* page = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Date greather than"), this));
    dpFuelPrice = named<QDateEdit>(this, "dpFuelPrice");
    dpFuelPrice->setCalendarPopup(true);
    dpFuelPrice->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dpFuelPrice->setMinimumWidth(120);
    bar->addWidget(dpFuelPrice);
    cbFuelPrice = named<QCheckBox>(this, "cbFuelPrice");
    cbFuelPrice->setText(QStringLiteral("only active vehicle fill ups"));
    bar->addWidget(cbFuelPrice);
    QPushButton* run = namedButton(this, "btnCalculateFuelPrice", "Run");
    bar->addWidget(run);
    bar->addStretch();
    bar->addWidget(namedButton(this, "btnHome39", "Main"));
    page->addLayout(bar);

    DBGrid53 = named<GridView>(this, "DBGrid53");
    DBGrid53->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid53->verticalHeader()->hide();
    model_ = new DatasetModel(query_, app_.formats, this);
    model_->setNumberFormat(QStringLiteral("UNITPRICE"), QStringLiteral("0.####"));
    DBGrid53->setModel(model_);
    page->addWidget(DBGrid53, 1);

    connect(run, &QPushButton::clicked, this, &FuelPricePage::btnCalculateFuelPriceClick);
}

void FuelPricePage::PrepareFuelPrice() {
    dpFuelPrice->setDate(app_.clock().today());
    // With UseDefaultDateFormat set, the picker keeps the format it already has.
    if (!app_.ini.get(keys::UseDefaultDateFormat))
        dpFuelPrice->setDisplayFormat(
            datePickerFormat(dpFuelPrice->displayFormat(), app_.ini.get(keys::DefaultDateFormat),
                             app_.ini.get(keys::DefaultDateSeparatorFormat)));
    // Closing drops the rows of an earlier run, which would not belong to the date just set.
    query_.close();
}

void FuelPricePage::btnCalculateFuelPriceClick() {
    guarded(app_.report, "btnCalculateFuelPriceClick", [this] {
        WaitCursor wait;
        Dataset& query = query_;
        query.close();
        // Left empty, it stands for all vehicles; only the ticked box narrows the query to the
        // working vehicle.
        std::optional<QString> vehicle;
        if (cbFuelPrice->isChecked())
            vehicle = app_.session.working.vehicle;
        FuelPriceQuery q = fuelPriceQuery(vehicle, dpFuelPrice->date());
        query.setSql(q.sql, std::move(q.params));
        query.open(app_.db.connection());
        // Has to follow open(), since the widths are measured from the rows just loaded.
        DBGrid53->resizeColumnsToContents();
    });
}
