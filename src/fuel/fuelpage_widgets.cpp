// The Fuel page's controls.
#include "fuel/fuelpage.h"

#include "base/appcontext.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QColor kKeyLabelColour(128, 0, 0); // clMaroon

// A caption drawn in maroon: the label of a control the save requires.
QLabel* keyLabel(QWidget* parent, const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kKeyLabelColour);
    label->setPalette(p);
    return label;
}

} // namespace

void FuelPage::buildWidgets() {
    auto* page = new QVBoxLayout(this);

    // The bar shows the summaries of the vehicle's two fuel types.
    QWidget* top = buildButtonBar([](QWidget* bar, QHBoxLayout* row) {
        row->addSpacing(16);
        auto* summary = new QGridLayout;
        summary->addWidget(new QLabel(QStringLiteral("Fuel Type"), bar), 0, 1);
        summary->addWidget(new QLabel(QStringLiteral("Used Quantity"), bar), 0, 2);
        summary->addWidget(new QLabel(QStringLiteral("Avg.Consumption"), bar), 0, 3);
        for (int k = 1; k <= 2; ++k) {
            summary->addWidget(new QLabel(QStringLiteral("#%1").arg(k), bar), k, 0);
            int column = 1;
            for (const char* prefix : {"fueltype", "usedquantity", "avgconsumption"}) {
                auto* e = new QLineEdit(bar);
                e->setObjectName(QString::fromLatin1(prefix) + QString::number(k));
                e->setReadOnly(true);
                summary->addWidget(e, k, column++);
            }
        }
        row->addLayout(summary);
    });
    top->setObjectName(QStringLiteral("pnlFuelTop"));
    page->addWidget(top);

    DBGrid2 = named<QTableView>(this, "DBGrid2");
    pagelayout::addGrid(page, DBGrid2);

    auto* tabs = named<QTabWidget>(this, "PageControl12");

    // Sheet "Fuel".
    auto* fuel = new QWidget(tabs);
    auto* f = new QGridLayout(fuel);
    int row = 0;
    const auto place = [&](QWidget* label, QWidget* control, QWidget* extra = nullptr) {
        f->addWidget(label, row, 0);
        f->addWidget(control, row, 1);
        if (extra)
            f->addWidget(extra, row, 2);
        ++row;
    };
    const auto caption = [&](const char* text) {
        return new QLabel(QString::fromLatin1(text), fuel);
    };
    const auto edit = [&](const char* name) { return named<QLineEdit>(fuel, name); };
    place(caption("Person (driver)"), named<LookupCombo>(fuel, "dbfueldriver"));
    place(keyLabel(fuel, "Fuel Type"), named<LookupCombo>(fuel, "dbfueltype"));
    place(keyLabel(fuel, "Fuel Brand"), named<LookupCombo>(fuel, "dbfuelbrand"));
    place(keyLabel(fuel, "Product"), named<LookupCombo>(fuel, "dbfuelproduct"));
    auto* date = named<DateEdit>(fuel, "dbfueldate");
    date->setFormats(&app_.formats);
    place(caption("Date"), date);
    auto* fromStock = named<QCheckBox>(fuel, "dbfuelfromstock");
    fromStock->setText(QStringLiteral("filled-up from own stock"));
    auto* stockOk = named<QCheckBox>(fuel, "dbfuelstockok");
    stockOk->setText(QStringLiteral("Stock OK"));
    stockOk->hide();
    place(fromStock, stockOk);
    auto* stockLabel = named<QLabel>(fuel, "lbfuelstock");
    stockLabel->setText(QStringLiteral("Own stock"));
    auto* stock = named<LookupCombo>(fuel, "dbfuelstock");
    stock->setToolTip(QStringLiteral("ID-PARTNUMBER-STOCK-PARTNAME"));
    place(stockLabel, stock);
    place(caption("Dealer / Petrol station"), named<LookupCombo>(fuel, "dbfueldealer"));
    place(keyLabel(fuel, "Odometer"), edit("dbfuelodometer"));
    place(caption("Mileage"), edit("dbfuelmileage"), namedButton(fuel, "btncalcfuelmileage", "="));
    place(keyLabel(fuel, "Quantity"), edit("dbfuelquantity"),
          namedButton(fuel, "btncalcfuelquantity", "="));
    place(caption("Unitprice"), edit("dbfuelunitprice"),
          namedButton(fuel, "btncalcfuelunitprice", "="));
    auto* costButtons = new QWidget(fuel);
    auto* costLayout = new QHBoxLayout(costButtons);
    costLayout->setContentsMargins(0, 0, 0, 0);
    costLayout->addWidget(namedButton(costButtons, "btncalcfuelcost", "="));
    costLayout->addWidget(namedButton(costButtons, "btnexchange", "E"));
    place(keyLabel(fuel, "Cost"), edit("dbfuelcost"), costButtons);
    auto* full = named<QCheckBox>(fuel, "dbfuelfull");
    full->setText(QStringLiteral("Full "));
    auto* missed = named<QCheckBox>(fuel, "dbfuelmissed");
    missed->setText(QStringLiteral("Missed fuel-up"));
    place(full, missed);
    tabs->addTab(fuel, QStringLiteral("Fuel"));

    // Sheet "Others".
    auto* others = new QWidget(tabs);
    auto* o = new QFormLayout(others);
    o->addRow(QStringLiteral("Reference no."), named<QLineEdit>(others, "dbfuelreference"));
    auto* trip = named<QLineEdit>(others, "dbfueltrip");
    trip->setReadOnly(true);
    o->addRow(QStringLiteral("Trip ID. "), trip);
    auto* business = named<QCheckBox>(others, "dbfuelmissed1");
    business->setText(QStringLiteral("Business"));
    o->addRow(business);
    o->addRow(QStringLiteral("Account"), named<LookupCombo>(others, "dbfuelaccount"));
    o->addRow(QStringLiteral("State/Prov."), named<LookupCombo>(others, "dbfuelstate"));
    o->addRow(QStringLiteral("Note"), named<QPlainTextEdit>(others, "dbfuelnote"));
    tabs->addTab(others, QStringLiteral("Others"));

    // Sheet "Details".
    auto* details = new QWidget(tabs);
    auto* d = new QFormLayout(details);
    d->addRow(QStringLiteral("Driving style"), named<LookupCombo>(details, "dbfueldrivingstyle"));
    d->addRow(QStringLiteral("Tire type"), named<LookupCombo>(details, "dbfueltiretype"));
    d->addRow(new QLabel(QStringLiteral("Distance distribution"), details));
    for (const auto& [name, text] : {std::pair{"dbfueluphill", "Uphill"},
                                     {"dbfueldirtroad", "Dirt road"},
                                     {"dbfuelcapital", "Capital"},
                                     {"dbfuelcountytown", "County town"},
                                     {"dbfueloutoftown", "Out of town"},
                                     {"dbfuelground", "Ground"},
                                     {"dbfueljam", "Obstruction, traffic jam"}})
        d->addRow(QString::fromLatin1(text), named<QLineEdit>(details, name));
    for (const auto& [name, text] : {std::pair{"dbfuelaircondition", "aircondition usage"},
                                     {"dbfuelwintertime", "winter time usage"},
                                     {"dbfuelinstructor", "driving instructor usage"}}) {
        auto* check = named<QCheckBox>(details, name);
        check->setText(QString::fromLatin1(text));
        d->addRow(check);
    }
    tabs->addTab(details, QStringLiteral("Details"));
    pagelayout::addForm(page, tabs);
}

// The two alarm notes: small windows of their own with a title, a text and
// a button that closes them; hidden until an alarm shows them.
void FuelPage::buildPopupNotes() {
    const auto note = [this](const char* name) {
        auto* frame = new QFrame(this, Qt::Tool | Qt::FramelessWindowHint);
        frame->setObjectName(QString::fromLatin1(name));
        frame->setFrameShape(QFrame::Box);
        auto* layout = new QVBoxLayout(frame);
        auto* title = new QLabel(frame);
        title->setObjectName(frame->objectName() + QStringLiteral("title"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        auto* text = new QLabel(frame);
        text->setObjectName(frame->objectName() + QStringLiteral("text"));
        text->setWordWrap(true);
        auto* close = new QPushButton(QStringLiteral("x"), frame);
        connect(close, &QPushButton::clicked, frame, &QWidget::hide);
        layout->addWidget(title);
        layout->addWidget(text);
        layout->addWidget(close, 0, Qt::AlignRight);
        frame->hide();
        return frame;
    };
    popupnote1 = note("popupnote1");
    popupnote2 = note("popupnote2");
}
