#include "analysis/comparisonpage.h"

#include "analysis/comparison.h"
#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingscontrols.h"
#include "base/settingskeys.h"
#include "ui/recordpage.h"
#include "ui/waitcursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultWidth = 150;
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);

QTableWidgetItem* cell(const QString& text, bool centred) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

ComparisonPage::ComparisonPage(AppContext& app, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell) {
    setObjectName(QStringLiteral("tab43"));
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    btnRefreshComparison = new QPushButton(QStringLiteral("Refresh Data"), this);
    btnRefreshComparison->setObjectName(QStringLiteral("btnRefreshComparison"));
    top->addWidget(btnRefreshComparison);
    top->addStretch();
    auto* home = new QPushButton(QStringLiteral("Main"), this);
    home->setObjectName(QStringLiteral("btnHome45"));
    top->addWidget(home);
    page->addLayout(top);

    // The title row is the grid's header; column 0 holds the labels.
    comparisontable = new QTableWidget(comparison::kFigureRows, 1, this);
    comparisontable->setObjectName(QStringLiteral("comparisontable"));
    comparisontable->verticalHeader()->hide();
    comparisontable->horizontalHeader()->setDefaultSectionSize(kDefaultWidth);
    comparisontable->horizontalHeader()->setSectionsMovable(true);
    comparisontable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QFont bold = comparisontable->horizontalHeader()->font();
    bold.setBold(true);
    comparisontable->horizontalHeader()->setFont(bold);
    comparisontable->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    comparisontable->setSelectionBehavior(QAbstractItemView::SelectRows);
    comparisontable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    comparisontable->setAlternatingRowColors(true);
    QPalette colours = comparisontable->palette();
    colours.setColor(QPalette::AlternateBase, kSkyBlue);
    comparisontable->setPalette(colours);
    // The hint names the column and the row under the pointer.
    comparisontable->setMouseTracking(true);
    connect(comparisontable, &QTableWidget::cellEntered, this, [this](int row, int column) {
        comparisontable->setToolTip(QStringLiteral("%1   %2").arg(column).arg(row + 1));
    });
    page->addWidget(comparisontable, 1);

    connect(btnRefreshComparison, &QPushButton::clicked, this,
            &ComparisonPage::btnRefreshComparisonClick);
}

void ComparisonPage::btnRefreshComparisonClick() {
    guarded(app_.report, "btnRefreshComparisonClick", [this] { refresh(); });
}

// Columns are added as they are formed: an error leaves those filled so far.
void ComparisonPage::refresh() {
    WaitCursor wait;
    comparisontable->setColumnCount(1);
    comparisontable->setRowCount(comparison::kFigureRows);
    const QStringList labels = comparison::rowLabels(app_.texts);
    for (int r = 0; r < labels.size(); ++r)
        comparisontable->setItem(r, 0, cell(labels[r], false));
    comparison::Settings settings;
    if (SettingsControls* controls = shell_.settingsControls())
        settings.switches = costSwitches(*controls);
    settings.pattern = app_.ini.get(keys::DefaultDecimal);
    settings.currency = app_.ini.get(keys::CurrencyUnit);
    comparison::build(app_.db.connection(), settings, app_.formats,
                      [this](const comparison::Column& column) {
                          const int c = comparisontable->columnCount();
                          comparisontable->insertColumn(c);
                          comparisontable->setHorizontalHeaderItem(c, cell(column.vehicle, true));
                          for (int r = 0; r < column.cells.size(); ++r)
                              comparisontable->setItem(r, c, cell(column.cells[r], true));
                      });
}
