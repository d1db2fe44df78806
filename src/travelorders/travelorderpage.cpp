/*
 * Puts a form, a button bar and a list over one dataset, and adds two calculators and a printout
 * to what the base page does. The constructor passes the declaration to RecordPage, builds the
 * widgets from one form table and then connects the buttons, which it finds by name. A calculator
 * reads the texts standing in the controls, checks them, and writes its result through setField,
 * so the result waits for Save or Cancel like a typed edit. The printout works from the dataset's
 * current record instead, and Print's enabled state follows the row selection.
 */
#include "travelorders/travelorderpage.h"

#include "base/appcontext.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "core/plausiblevalues.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "travelorders/travelorder.h"
#include "travelorders/travelordersdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"
#include "ui/reportpreview.h"
#include "ui/waitcursor.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/wraprow.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

// The declaration keeps the addresses of these two rules and the static getters return references
// to them, so they have to outlive the pages. At namespace scope they do. DBGrid73 must stay the
// name that buildWidgets gives the grid.
const GridSortRule kSortRule{"DBGrid73", "Travel Order", &travelorders::tblTravelOrder, true};
const GridColourRule kColourRule{"DBGrid73", &travelorders::tblTravelOrder,
                                 GridColourKind::PaletteA, OpenWhen::FlagClear, "CLOSED"};

// The list's columns and their titles.
constexpr const char* kColumns[][2] = {
    {"ID", "ID"},
    {"TOID", "TravelOrderID"},
    {"DRIVERNAME", "DriverName"},
    {"FROM", "From"},
    {"TO", "To"},
    {"DISTANCE", "Distance"},
    {"ODOMETERFROM", "OdometerFrom"},
    {"ODOMETERTO", "OdometerTo"},
    {"TOTALCOST", "TotalCost"},
    {"SIGNEDBY", "SignedBy"},
    {"CLOSED", "Closed"},
};

// The cost lines the total adds, with their captions on the form.
constexpr std::pair<const char*, const char*> kCostControls[] = {
    {"dbtravelorderfuelcost", "Fuel"},
    {"dbtravelorderservicecost", "Service"},
    {"dbtravelorderfoodcost", "Food"},
    {"dbtravelorderaccomodationcost", "Accommodation"}};

} // namespace

// Static, so that the constructor can pass the result to the base class before the page exists and
// the registration can name it without a page.
RecordPage::Declaration TravelOrderPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab45");
    d.dataset = &travelorders::tblTravelOrder;
    d.firstButton = QStringLiteral("btnFirst20");
    d.lastButton = QStringLiteral("btnLast20");
    d.exportButton = QStringLiteral("btnExport26");
    // setField looks for btnSaveTravelOrder and btnCancelTravelOrder, whose names end in this
    // word. Keep the three in step.
    d.record = QStringLiteral("TravelOrder");
    d.deleteButton = deletebutton::kLast;
    d.grid = QStringLiteral("DBGrid73");
    // Column and title are added in the same pass, so they cannot drift apart: the pair TOID,
    // TravelOrderID gives the second column and the second title.
    for (const auto& [field, title] : kColumns) {
        d.gridColumns << QString::fromLatin1(field);
        d.columnTitles.push_back({.field = field, .design = title});
    }
    d.editHandler = QStringLiteral("dbtravelorderIDChange");
    d.gridHandler = QStringLiteral("DBGrid73CellClick");
    d.homeButton = QStringLiteral("btnHome49");
    d.listLoader = QStringLiteral("LoadTravelOrderLists");
    d.subTabs = QStringLiteral("pgTravelOrder");
    // In travelOrderForm the one control marked with key() is dbtravelorderID, bound to TOID.
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.closedRows = RecordPage::ClosedRows::SaveAndDeleteRefused;
    d.recordCode = RecordPage::RecordCode{QStringLiteral("TOID"), &keys::TravelOrderPrefix};
    d.defaults = {{QStringLiteral("TOTALCOST"), Value(0)}};
    d.sortRule = &kSortRule;
    d.colourRule = &kColourRule;
    return d;
}

namespace {

// The first argument of a control is its object name, by which text, setField and the constructor
// find it later; the last is the dataset field. Order matters: beside() places its button next to
// the control added just before it, and column() and tab() apply to what follows.
form::Form travelOrderForm() {
    form::Builder f("pgTravelOrder");
    f.tab(nullptr, "Travel Order details");
    f.text("dbtravelorderID", "Travel Order ID", "TOID").key();
    f.date("dbbirthdate1", "Date", "DATE");
    f.lookup("dbtravelorderfrom", "From", "FROM")
        .offers(offers::partners(offers::TripPartner))
        .plus("btnadd100");
    f.lookup("dbtravelorderto", "To", "TO")
        .offers(offers::partners(offers::TripPartner))
        .plus("btnadd101");
    f.column();
    f.lookup("dbtravelordervtype", "Vehicle Type", "VEHICLETYPE")
        .offers(offers::list(1))
        .plus("btnadd102");
    f.lookup("dbtravelorderftype", "Fuel Type", "FUELTYPE")
        .offers(offers::list(4))
        .plus("btnadd103");
    f.text("dbtravelorderconsumption", "Fuel Consumption", "CONSUMPTION");
    f.lookup("dbtravelordersigned", "Signed by", "SIGNEDBY")
        .offers(offers::people())
        .plus("btnadd104");
    f.check("dbtravelorderclosed", "Closed", "CLOSED");
    f.column();
    f.memo("dbtravelordernote", "Note", "NOTE", 4);

    f.tab(nullptr, "Driver details");
    f.lookup("dbtravelorderdrivername", "Driver Name", "DRIVERNAME")
        .offers(offers::people(offers::Driver))
        .plus("btnadd105");
    f.text("dbtravelorderdriveraddress", "Driver Address", "DRIVERADDRESS");
    f.text("dbtravelorderdrivertax", "Driver TAX no.", "DRIVERTAXNO");
    f.column();

    f.tab(nullptr, "Trip details");
    f.text("dbtravelorderdistance", "Distance", "DISTANCE");
    f.beside().button("btncalctravelordercost1", "=").hint("Odometer TO - Odometer FROM");
    f.text("dbtravelorderodofrom", "Odometer FROM", "ODOMETERFROM");
    f.text("dbtravelorderodoto", "Odometer TO", "ODOMETERTO");
    f.column();

    f.tab(nullptr, "Costs");
    f.text("dbtravelorderfuelcost", "Fuel", "FUELCOST");
    f.text("dbtravelorderservicecost", "Service", "SERVICECOST");
    f.text("dbtravelorderfoodcost", "Food", "FOODCOST");
    f.column();
    f.text("dbtravelorderaccomodationcost", "Accommodation", "ACCOMMODATIONCOST");
    // Total is an ordinary text field. Changing a cost line does not touch it here; it changes
    // when it is typed or when the "=" beside it is clicked.
    f.text("dbtravelordercost", "Total", "TOTALCOST");
    f.beside().button("btncalctravelordercost", "=").hint("Sum of the cost lines");
    return f.form();
}

} // namespace

TravelOrderPage::TravelOrderPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    // Has to come before the connects: button() searches for widgets that the form creates, and
    // btnPrint_ is null until the button bar is built.
    buildWidgets();
    connect(button(QStringLiteral("btncalctravelordercost1")), &QPushButton::clicked, this,
            &TravelOrderPage::btncalctravelordercost1Click);
    connect(button(QStringLiteral("btncalctravelordercost")), &QPushButton::clicked, this,
            &TravelOrderPage::btncalctravelordercostClick);
    connect(btnPrint_, &QPushButton::clicked, this, &TravelOrderPage::btnPrintTravelOrderClick);
}

const GridSortRule& TravelOrderPage::sortRule() {
    return kSortRule;
}

const GridColourRule& TravelOrderPage::colourRule() {
    return kColourRule;
}

// The buttons with Print, the form and the list under it.
void TravelOrderPage::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    // The callback adds this page's own button to the bar the base class lays out. Print starts
    // disabled because no row is selected yet.
    column->addWidget(buildButtonBar([this](QWidget* bar, WrapRow* row) {
        row->addSpacing(12);
        btnPrint_ = namedButton(bar, "btnPrintTravelOrder", "Print");
        btnPrint_->setEnabled(false);
        row->addWidget(btnPrint_);
    }));
    // The same form object creates the controls here and is attached at the end, so what is bound
    // is what was built.
    const form::Form form = travelOrderForm();
    QWidget* body = form::build(form, this, app_.formats, app_.texts);
    pagelayout::addForm(column, body);
    auto* grid = named(new GridView(this), "DBGrid73");
    // The list is read only; an order is edited through the form above it.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    pagelayout::addGrid(column, grid);
    attachForm(form);
}

// Public under this name because the registration runs it as a step of opening the page, and
// pageDeclaration names it as the grid's handler.
void TravelOrderPage::DBGrid73CellClick() {
    gridCellClick();
}

void TravelOrderPage::LoadTravelOrderLists() {
    guardedRun(QStringLiteral("LoadTravelOrderLists"), [this] { loadLists(); });
}

// ---- Print's state -----------------------------------------------------------

void TravelOrderPage::selectRow() {
    // The base class selects first. After that this override can only switch Print off; switching
    // it on is left to onRowSelected.
    RecordPage::selectRow();
    if (creating())
        return;
    const Dataset& ds = dataset();
    // An ID of 0 or less counts as no stored order, and the fallback 0 puts a missing ID in the
    // same group. With ID 7 Print keeps the state it has.
    if (!ds.isOpen() || ds.isEmpty() || ds.value(u"ID").toInt64(0) <= 0)
        btnPrint_->setEnabled(false);
}

// The one place that enables Print. Delete, Cancel and Refresh each disable it again, so it then
// waits for the next selected row.
void TravelOrderPage::onRowSelected() {
    btnPrint_->setEnabled(true);
}

void TravelOrderPage::afterDelete() {
    btnPrint_->setEnabled(false);
}

void TravelOrderPage::afterCancel() {
    btnPrint_->setEnabled(false);
}

void TravelOrderPage::afterRefresh() {
    btnPrint_->setEnabled(false);
}

// ---- the calculators -----------------------------------------------------------

QString TravelOrderPage::text(const char* control) const {
    // Reads what stands in the control, not the value held by the dataset. The name must be one
    // that travelOrderForm gives out.
    return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)));
}

// Writes one computed value in two forms: value goes to the dataset field and shown to the
// control, so a total can be stored as a number and displayed in the user's format.
void TravelOrderPage::setField(const char* control, const char* field, const Value& value,
                               const QString& shown) {
    Dataset& ds = dataset();
    // An order already being edited or entered goes on as it is; only an untouched one is switched
    // to edit mode, before the value is set.
    if (!ds.isEditing())
        ds.edit();
    ds.setValue(QString::fromLatin1(field), value);
    button(QStringLiteral("btnCancelTravelOrder"))->setEnabled(true);
    // Cancel is enabled in any case, Save only for an order that has an ID: 12 enables it, while
    // 0, an order not stored yet, leaves Save as it was.
    if (ds.value(u"ID").toInt64(0) > 0)
        button(QStringLiteral("btnSaveTravelOrder"))->setEnabled(true);
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(control)))
        edit->setText(shown);
}

// Every text a calculator reads is read before anything is written: one that
// is no number in the format in force, or beyond what it measures (an
// odometer, an amount of money), is refused naming its field, and the order
// stays as it was.
void TravelOrderPage::btncalctravelordercost1Click() {
    guardedRun(QStringLiteral("btncalctravelordercost1Click"), [this] {
        const Dataset& ds = dataset();
        // An empty list is no obstacle while a first order is being entered, since that is an
        // edit. Without one there is no record to take the result.
        if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
            return;
        const QString from = text("dbtravelorderodofrom").trimmed();
        const QString to = text("dbtravelorderodoto").trimmed();
        // The results of the two checks are not looked at: a refusal stops the click by an
        // exception, which guardedRun receives, and setField is then not reached.
        typed::odometer(QStringLiteral("Odometer FROM"), from, app_.formats);
        typed::odometer(QStringLiteral("Odometer TO"), to, app_.formats);
        const QString distance = travelorder::distanceText(from, to, app_.formats);
        setField("dbtravelorderdistance", "DISTANCE", Value(distance), distance);
    });
}

// The sum is an edit of the order: it is stored with the next Save even when
// nothing else was changed.
void TravelOrderPage::btncalctravelordercostClick() {
    guardedRun(QStringLiteral("btncalctravelordercostClick"), [this] {
        const Dataset& ds = dataset();
        if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
            return;
        QStringList costs;
        for (const auto& [control, caption] : kCostControls) {
            // The text goes into the list before it is checked, and also when it is empty, so
            // costs holds one entry for each row of kCostControls, in that order.
            costs << text(control).trimmed();
            const QString field = QString::fromUtf8(caption);
            // A line that yields no amount skips the range check. The range is the same on both
            // sides of zero, so a negative line, such as a refund of -20, is accepted down to
            // -kMostMoney.
            if (const std::optional<double> cost = typed::amount(field, costs.back(), app_.formats))
                typed::within(field, *cost, -plausible::kMostMoney, plausible::kMostMoney,
                              app_.formats);
        }
        // With 50, 20, 10 and 100 in the four lines the field receives the number 180 and the
        // control its text in the format in force.
        const double total = travelorder::totalCost(costs, app_.formats);
        setField("dbtravelordercost", "TOTALCOST", Value(total), FloatToStr(total, app_.formats));
    });
}

// ---- the printout ----------------------------------------------------------------

// Errors of the printout are shown here, not written to the error log.
void TravelOrderPage::btnPrintTravelOrderClick() {
    try {
        print();
    } catch (...) {
        // Asked for inside the handler, where the exception is still the current one. The slot's
        // name is put in front of the message to show where it arose.
        const CaughtError error = currentError();
        app_.dialogs().message(QStringLiteral("Hiba"),
                               QStringLiteral("btnPrintTravelOrderClick: ") + error.message,
                               Dialogs::Kind::Error, Dialogs::Ok);
    }
}

// Expects a selected order and does not test for one; the enabled state of Print keeps that
// condition.
void TravelOrderPage::print() {
    WaitCursor wait;
    // The template ships beside the program; the current folder plays no part.
    const QString path = QDir(app_.shippedFolder()).filePath(QStringLiteral("travelorder.lrf"));
    // False for a folder of that name as well as for a missing file.
    if (!QFileInfo(path).isFile()) {
        // Released before the message, or the wait cursor would stay over the dialog until the
        // function returns. The same is done before the preview below.
        wait.release();
        app_.dialogs().showMessage(app_.texts, "msg_1", "msg_265", Dialogs::Kind::Error,
                                   Dialogs::Ok);
        return;
    }
    // Loaded afresh for each printout, so the labels and texts written into the layout do not
    // carry over to the next one.
    report::Template layout = report::loadTemplate(path);
    const Dataset& order = dataset();
    const travelorder::Company company{app_.ini.get(keys::CompanyName),
                                       app_.ini.get(keys::CompanyAddress),
                                       app_.ini.get(keys::CompanyTaxID)};
    // Amounts with the program's money pattern, captions in the language in force.
    const QString money = app_.ini.get(keys::DefaultDecimal);
    // The captions are translated while the layout still holds only the template's own texts; the
    // order's and the company's texts go in afterwards.
    travelorder::translateLabels(layout, app_.texts);
    travelorder::fillTemplate(layout, travelorder::columnTexts(order, app_.formats, money),
                              order.value(u"CLOSED").isTrue(), company);
    const report::Values values = travelorder::rowValues(order, app_.formats, money);
    wait.release();
    previewReport(app_, "preview_2", layout, values, this);
}
