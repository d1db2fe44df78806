// The Fuel page's form and controls.
#include "fuel/fuelpage.h"

#include "base/appcontext.h"
#include "ui/formtable.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/wraplabel.h"
#include "ui/widgets/wraprow.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Only describes the form: the calls collect tabs and fields in f, and f.form() hands out the
// result, which buildWidgets accepts as its body and turns into widgets through form::build. A
// field call gives the object name, the caption and the column, in that order, so a renamed column
// has to be changed here too. The order of the calls matters, because beside() refers to the entry
// before it.
form::Form FuelPage::fuelForm() {
    form::Builder f("PageControl12");
    f.tab(nullptr, "Fuel").aligned();
    f.lookup("dbfueldriver", "Person (driver)", "DRIVER")
        .offers(offers::people(offers::Driver))
        .plus("btnadd55");
    f.lookup("dbfueltype", "Fuel Type", "FUELTYPE").offers(offers::fuelTypes).key();
    f.lookup("dbfuelbrand", "Fuel Brand", "BRAND").offers(offers::list(17)).plus("btnadd").key();
    f.lookup("dbfuelproduct", "Product", "PRODUCT").offers(offers::list(20)).plus("btnadd56").key();
    f.date("dbfueldate", "Date", "DATE");
    f.check("dbfuelfromstock", "filled-up from own stock", "FROMSTOCK");
    // Hidden because the booking sets it and not the user: bookFillUpFromStock stores STOCKOK as
    // true whatever value the form holds.
    f.beside().check("dbfuelstockok", "Stock OK", "STOCKOK").hidden();
    f.label("lbfuelstock", "Own stock");
    // The hint spells out the layout that stockText() produces. The column therefore keeps a whole
    // text such as "17-DSL01-850-Diesel", from which stockIdOf() reads back the leading 17.
    f.beside().lookup("dbfuelstock", "", "STOCKID").hint("ID-PARTNUMBER-STOCK-PARTNAME");
    f.lookup("dbfueldealer", "Dealer / Petrol station", "DEALER")
        .offers(offers::partners(offers::PetrolStation))
        .plus("btnadd54");
    f.text("dbfuelodometer", "Odometer", "ODOMETER").key();
    f.text("dbfuelmileage", "Mileage", "MILEAGE");
    // The "=" buttons get only a name and a caption here; nothing in this function connects them
    // to a calculation.
    f.beside().button("btncalcfuelmileage", "=");
    f.text("dbfuelquantity", "Quantity", "QUANTITY").key();
    f.beside().button("btncalcfuelquantity", "=");
    f.text("dbfuelunitprice", "Unitprice", "UNITPRICE");
    f.beside().button("btncalcfuelunitprice", "=");
    f.text("dbfuelcost", "Cost", "COST").key();
    f.beside().button("btncalcfuelcost", "=");
    // The second argument is the object name of the cost field above, so the two strings have to
    // be changed together.
    f.beside().exchange("btnexchange", "dbfuelcost");
    f.check("dbfuelfull", "Full ", "FULL");
    f.beside().check("dbfuelmissed", "Missed fuel-up", "MISSED");

    f.tab(nullptr, "Others");
    f.text("dbfuelreference", "Reference no.", "REFERENCE");
    f.text("dbfueltrip", "Trip ID. ", "TRIPID").readOnly();
    // Despite its object name this box edits BUSINESS; the MISSED column belongs to dbfuelmissed
    // on the first tab.
    f.check("dbfuelmissed1", "Business", "BUSINESS");
    f.lookup("dbfuelaccount", "Account", "ACCOUNT").offers(offers::list(44)).plus("btnadd93");
    f.lookup("dbfuelstate", "State/Prov.", "STATE").offers(offers::list(43)).plus("btnadd52");
    f.memo("dbfuelnote", "Note", "NOTE", 0);

    f.tab(nullptr, "Details");
    f.lookup("dbfueldrivingstyle", "Driving style", "DRIVINGSTYLE")
        .offers(offers::list(37))
        .plus("btnadd44");
    f.lookup("dbfueltiretype", "Tire type", "TIRETYPE").offers(offers::list(38)).plus("btnadd45");
    f.label(nullptr, "Distance distribution");
    f.text("dbfueluphill", "Uphill", "UPHILL");
    f.text("dbfueldirtroad", "Dirt road", "DIRTROAD");
    f.text("dbfuelcapital", "Capital", "CAPITAL");
    f.text("dbfuelcountytown", "County town", "COUNTYDOWN");
    f.text("dbfueloutoftown", "Out of town", "OUTOFTOWN");
    f.text("dbfuelground", "Ground", "GROUND");
    f.text("dbfueljam", "Obstruction, traffic jam", "TRAFFICJAM");
    f.check("dbfuelaircondition", "aircondition usage", "AIRCONDITION");
    f.check("dbfuelwintertime", "winter time usage", "WINTERUSAGE");
    f.check("dbfuelinstructor", "driving instructor usage", "INSTRUCTOR");
    return f.form();
}

// The button bar with the summaries of the vehicle's two fuel types, the
// list grid, and the form under it.
void FuelPage::buildWidgets(const form::Form& body) {
    // The layout is installed on the page itself and stacks its parts in the order they are added,
    // so the calls below fix the sequence of bar, grid and form.
    auto* page = new QVBoxLayout(this);
    // The callback adds the summary to the bar's own row; it captures nothing and takes the bar as
    // parent for its widgets.
    QWidget* top = buildButtonBar([](QWidget* bar, WrapRow* row) {
        row->addSpacing(16);
        auto* summary = new QGridLayout;
        // The headings start at column 1, because column 0 holds the row marks "#1" and "#2".
        summary->addWidget(new QLabel(QStringLiteral("Fuel Type"), bar), 0, 1);
        summary->addWidget(new QLabel(QStringLiteral("Used Quantity"), bar), 0, 2);
        summary->addWidget(new QLabel(QStringLiteral("Avg.Consumption"), bar), 0, 3);
        // k serves as both grid row and name suffix: k = 1 puts fueltype1, usedquantity1 and
        // avgconsumption1 into row 1, columns 1 to 3. No pointer to these edits is kept here, so
        // the object name is what identifies them later.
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

    DBGrid2 = named<GridView>(this, "DBGrid2");
    pagelayout::addGrid(page, DBGrid2);
    pagelayout::addForm(page, form::build(body, this, app_.formats, app_.texts));
}

// The two alarm notes: small windows of their own with a title, a text and
// a button that closes them; hidden until an alarm shows them.
void FuelPage::buildPopupNotes() {
    // Builds one note. The labels' names derive from the frame's, so "popupnote1" gives
    // "popupnote1title" and "popupnote1text"; both labels start empty.
    const auto note = [this](const char* name) {
        // Qt::Tool makes the frame a window of its own although the page is its parent and deletes
        // it. Without a window frame there is no system title bar or close button, hence the label
        // and the button below.
        auto* frame = new QFrame(this, Qt::Tool | Qt::FramelessWindowHint);
        frame->setObjectName(QString::fromLatin1(name));
        frame->setFrameShape(QFrame::Box);
        auto* layout = new QVBoxLayout(frame);
        auto* title = new QLabel(frame);
        title->setObjectName(frame->objectName() + QStringLiteral("title"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        auto* text = new WrapLabel(QString(), frame);
        text->setObjectName(frame->objectName() + QStringLiteral("text"));
        auto* close = new QPushButton(QStringLiteral("x"), frame);
        // Hiding keeps the frame alive, so popupnote1 and popupnote2 stay valid and the same note
        // can be shown again.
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
