/*
 * Shows the tire records as a form with two tabs over tblTire, their list, and below it a panel
 * for the additional expenses of the chosen record. The form is bound to the dataset, while the
 * expense entry is not: its controls are read into a tireexpense::Entry and stored at once by
 * addCost. Four buttons compute a field from two others, all through calculate, which checks the
 * texts before it touches the row. Selecting a row refreshes the expense panel and allows adding
 * only for a record already stored, because the expense refers to its ID.
 */
#include "tires/tirepage.h"

#include "base/appcontext.h"
#include "core/numberformat.h"
#include "core/tirecalc.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "tires/tireexpense.h"
#include "tires/tiresdatasets.h"
#include "ui/fieldcaption.h"
#include "ui/formtable.h"
#include "ui/gridcolours.h"
#include "ui/gridsort.h"
#include "ui/linkedcostlist.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/pagelayout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The sort and colour rules are handed to the declaration by address, and colourRule and sortRule
// return the same objects, so they are kept at file level for the life of the program.
const GridSortRule kSortRule{"DBGrid16", "Tire", &tires::tblTire, true};
// With FlagSet a record counts as open while INUSE is set, the reverse of the inventory page,
// whose INACTIVE flag marks the tires that are done with.
const GridColourRule kColourRule{"DBGrid16",        &tires::tblTire, GridColourKind::PaletteA,
                                 OpenWhen::FlagSet, "INUSE",         "CHECKDATE"};
// The expense list takes no colours from its rows; only the selected one is marked.
const GridColourRule kCostColourRule{"DBGrid27", nullptr, GridColourKind::SelectedRowOnly};

} // namespace

// Static, since the base class needs the result before this object is constructed. The control
// names repeat those in tireForm, and the handler names are slots of this class.
RecordPage::Declaration TirePage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab16");
    d.dataset = &tires::tblTire;
    d.firstButton = QStringLiteral("btnFirst8");
    d.lastButton = QStringLiteral("btnLast8");
    d.exportButton = QStringLiteral("btnExport9");
    d.record = QStringLiteral("Tire");
    d.deleteButton = deletebutton::kLast;
    d.grid = QStringLiteral("DBGrid16");
    // Each of these fields has its title id in columnTitles below, in the same order; a change to
    // one list belongs in the other as well.
    for (const char* column : {"ID", "TIREID", "ACTION", "ODOMETERFROM", "DISTANCE", "DATEFROM",
                               "DEALER", "MANUFACTURER", "MODEL", "COST", "TIRELOCATION", "STATUS",
                               "CHECKDATE", "TREAD", "PRESSURE"})
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles = {{"ID", "title_16_0"},
                      {"TIREID", "title_16_1"},
                      {"ACTION", "title_16_2"},
                      {"ODOMETERFROM", "title_16_3"},
                      {"DISTANCE", "title_16_4"},
                      {"DATEFROM", "title_16_5"},
                      {"DEALER", "title_16_6"},
                      {"MANUFACTURER", "title_16_7"},
                      {"MODEL", "title_16_8"},
                      {"COST", "title_16_9"},
                      {"TIRELOCATION", "title_16_10"},
                      {"STATUS", "title_16_11"},
                      {"CHECKDATE", "title_16_12"},
                      {"TREAD", "title_16_13"},
                      {"PRESSURE", "title_16_14"}};
    d.editHandler = QStringLiteral("dbtireactionChange");
    d.gridHandler = QStringLiteral("DBGrid16CellClick");
    d.homeButton = QStringLiteral("btnHome13");
    d.listLoader = QStringLiteral("LoadTireLists");
    d.subTabs = QStringLiteral("PageControl10");
    // Offers a filter on INUSE whose scope is the vehicle, which goes with the binding to the
    // current vehicle declared below.
    d.filter = RecordDeclaration::numberedFilter(4, "INUSE", FilterScope::Vehicle);
    d.keyControls = {QStringLiteral("dbtireID")};
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.vehicleChecks = vehiclechecks::kFirstWarnAtNew;
    d.odometerFields = {{QStringLiteral("ODOMETERFROM"), "msg_64"},
                        {QStringLiteral("ODOMETERTO"), "msg_64"}};
    d.recordCode = RecordPage::RecordCode{QStringLiteral("TIREID"), &keys::TirePrefix};
    d.sortRule = &kSortRule;
    d.colourRule = &kColourRule;
    return d;
}

namespace {

// Lists the controls with their captions and fields, tab by tab. Other code finds them by these
// names: calculate reads the amounts and odometers, the constructor connects the btncalctire
// buttons and buildWidgets fetches costproblem, so a rename has to be made there too.
form::Form tireForm() {
    form::Builder f("PageControl10");
    f.tab("ttab1", "Basic Data");
    f.text("dbtireID", "Tire ID", "TIREID").key();
    f.lookup("dbtireaction", "Action", "ACTION").offers(offers::list(12)).plus("btnadd17");
    f.text("dbtireodometerstart", "Odometer Start", "ODOMETERFROM");
    f.text("dbtireodometerend", "Odometer End", "ODOMETERTO");
    f.text("dbtiredistance", "Distance", "DISTANCE");
    // The hint states the formula the button applies; the same holds for the three buttons beside
    // Quantity, Unit Price and Cost.
    f.beside().button("btncalctire3", "=").hint("Odometer End - Odometer Start");
    f.column();
    f.date("dbtirestart", "Date Start", "DATEFROM");
    f.date("dbtireend", "Date End", "DATETO");
    f.lookup("dbtiremanufacturer", "Manufacturer (partner)", "MANUFACTURER")
        .offers(offers::partners(offers::Manufacturer))
        .plus("btnadd68");
    f.lookup("dbtiremodel", "Model", "MODEL").offers(offers::list(15)).plus("btnadd18");
    f.check("dbtireinuse", "In use", "INUSE");
    f.column();
    f.text("dbtirequantity", "Quantity", "QUANTITY");
    f.beside().button("btncalctire", "=").hint("Cost / Unit Price");
    f.text("dbtireunitprice", "Unit Price", "UNITPRICE");
    f.beside().button("btncalctire1", "=").hint("Cost / Quantity");
    f.text("dbtirecost", "Cost", "COST");
    f.beside().button("btncalctire2", "=").hint("Quantity x Unit Price");
    // A mark without a field of its own; buildWidgets hands it to the expense list, which knows
    // the sum the cost is compared with.
    f.beside()
        .label("costproblem", "\u25CF")
        .hint("Cost differs from the additional expenses' sum");

    f.tab("ttab2", "Others");
    f.date("dbtirewarranty", "Warranty", "WARRANTY");
    f.lookup("dbtirelocation", "Position / Location", "TIRELOCATION")
        .offers(offers::list(16))
        .plus("btnadd19");
    f.lookup("dbtirestatus", "Status", "STATUS").offers(offers::list(22)).plus("btnadd23");
    f.date("dbtireinspectiondate", "Inspection date", "CHECKDATE");
    f.text("dbtiretread", "Tread", "TREAD");
    f.column();
    f.text("dbtirepressure", "Pressure", "PRESSURE");
    f.lookup("dbtirevendor", "Dealer (partner)", "DEALER")
        .offers(offers::partners(offers::Dealer))
        .plus("btnadd69");
    f.text("dbtiresize", "Size", "SIZE");
    f.lookup("dbtiretripid", "Trip ID. ", "TRIPID").offers(offers::openTrips);
    f.column();
    f.memo("dbtirenote", "Note", "NOTE", 3);
    return f.form();
}

} // namespace

TirePage::TirePage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    // Creates the buttons connected below, including addCost_ and cancelCost_, which are null
    // until then.
    buildWidgets();
    // Only the order of the names needs care: btncalctire without a number computes the quantity,
    // and 1, 2 and 3 compute unit price, cost and distance.
    const std::pair<const char*, void (TirePage::*)()> calculators[] = {
        {"btncalctire", &TirePage::btncalctireClick},
        {"btncalctire1", &TirePage::btncalctire1Click},
        {"btncalctire2", &TirePage::btncalctire2Click},
        {"btncalctire3", &TirePage::btncalctire3Click},
    };
    for (const auto& [name, handler] : calculators)
        connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, handler);
    connect(addCost_, &QPushButton::clicked, this, &TirePage::btnAddCostClick);
    connect(cancelCost_, &QPushButton::clicked, this, &TirePage::btnCancelCostClick);
}

// The form, the list, and under it the panel pnlCost of the chosen record's
// additional expenses: the entry of a new one and the list of those stored.
void TirePage::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildButtonBar());
    const form::Form form = tireForm();
    pagelayout::addForm(column, form::build(form, this, app_.formats, app_.texts));
    pagelayout::addGrid(column, pagelayout::listGrid(this, "DBGrid16"));

    // The label exists only once form::build has run above, and LinkedCostList takes it as an
    // argument, which fixes the order of the two.
    auto* mark = findChild<QLabel*>(QStringLiteral("costproblem"));
    costs_ = new LinkedCostList(app_, shell_, *this, linkedcost::Parent::Tire,
                                {"costpage", &tires::qryCostTire, "DBGrid27",
                                 ColumnTitles{{"ID", "title_27_0"},
                                              {"DATE", "title_27_1"},
                                              {"NAME", "title_27_2"},
                                              {"PAIDTO", "title_27_3"},
                                              {"NET", "title_27_4"},
                                              {"TAX", "title_27_5"},
                                              {"DISCOUNT", "title_27_6"},
                                              {"TOTAL", "title_27_7"},
                                              {"TYPE", "title_27_8"},
                                              {"REFERENCE", "title_27_9"},
                                              {"CLOSED", "title_27_10"}},
                                 "totalcost", "btnCostRefresh", "btnCostDelete", "btnCostUpdate",
                                 &kCostColourRule, "pnlCost"},
                                mark, this);
    // The tab widget is made by LinkedCostList under the name passed to it above, so it can be
    // found only after the constructor has returned.
    auto* tabs = costs_->findChild<QTabWidget*>(QStringLiteral("costpage"));
    tabs->setTabText(0, QStringLiteral("List of additional expense"));
    // Inserting the entry at 0 moves the list from index 0 to 1. It therefore has to be renamed
    // before this line, and index 1 below opens the panel on the list.
    tabs->insertTab(0, buildCostEntry(), QStringLiteral("Additional expense"));
    tabs->setCurrentIndex(1);
    pagelayout::addPanel(column, costs_, 170);
    attach(form::bindings(form));
    // Both start disabled: adding waits for a stored record, and Cancel has nothing to empty yet.
    addCost_->setEnabled(false);
    cancelCost_->setEnabled(false);
}

// The fields are null because these controls belong to no dataset; to() stores each control in a
// member instead, from which addCost and clearCostEntry work.
QWidget* TirePage::buildCostEntry() {
    form::Builder f;
    f.tab(nullptr, "Additional expense");
    f.date("dbaddcostdate", "Date", nullptr).to(costDate_);
    f.text("dbaddcostname", "Name", nullptr).key().to(costName_);
    f.lookup("dbaddcostpaidto", "Paid to", nullptr).offers(offers::partners()).to(costPaidTo_);
    f.column();
    f.lookup("dbaddcosttype", "Type", nullptr).offers(offers::list(9)).to(costType_);
    f.text("dbaddcostreference", "Reference", nullptr).to(costReference_);
    f.check("dbaddcostclosed", "Closed", nullptr).to(costClosed_);
    f.column();
    f.text("dbaddcostnet", "Net", nullptr).to(costNet_);
    f.text("dbaddcosttax", "Tax", nullptr).to(costTax_);
    f.text("dbaddcostdiscount", "Discount", nullptr).to(costDiscount_);
    f.column();
    f.text("dbaddcosttotal", "Total", nullptr).key().to(costTotal_);
    f.beside().exchange("btnexchange6", "dbaddcosttotal").hint("Currency exchange");
    f.memo("dbaddcostcomment", "Note", nullptr, 2).to(costComment_);
    f.button("btnAddCost", "Add additional expense").to(addCost_);
    f.beside().button("btnCancelCost", "Cancel").to(cancelCost_);
    // Built without a parent; insertTab in buildWidgets takes the widget over.
    QWidget* entry = form::build(f.form(), nullptr, app_.formats, app_.texts);
    costDate_->showDate(app_.clock().today());
    return entry;
}

const GridSortRule& TirePage::sortRule() {
    return kSortRule;
}

const GridColourRule& TirePage::colourRule() {
    return kColourRule;
}

const GridColourRule& TirePage::costColourRule() {
    return kCostColourRule;
}

void TirePage::DBGrid16CellClick() {
    gridCellClick();
}

void TirePage::LoadTireLists() {
    guardedRun(QStringLiteral("LoadTireLists"), [this] { loadLists(); });
}

namespace {

// The stored record the page shows; 0 for none, or one being created.
std::int64_t storedRecord(const Dataset& ds) {
    // A record being created has no ID in the database that an expense could refer to, so it
    // counts as none even if its row already holds a value.
    if (!ds.isOpen() || ds.isEmpty() || ds.state() == Dataset::State::Insert)
        return 0;
    return ds.value(u"ID").toInt64(0);
}

} // namespace

void TirePage::onRowSelected() {
    // The expenses listed belong to one record, so the panel has to follow each change of row.
    costs_->showParent();
    addCost_->setEnabled(storedRecord(dataset()) > 0);
}

void TirePage::selectRow() {
    RecordPage::selectRow();
    const Dataset& ds = dataset();
    // Covers a closed or empty dataset and a row without an ID: the panel is brought up to date
    // here too, so that it does not go on listing the expenses of the record shown before.
    if (!ds.isOpen() || ds.isEmpty() || ds.value(u"ID").toInt64(0) < 1)
        costs_->showParent();
    // Set again on every path, as a switch into or out of creating a record changes the answer.
    addCost_->setEnabled(storedRecord(ds) > 0);
}

// ---- the additional expense -----------------------------------------------

// A failed add leaves Cancel enabled, which empties the entry.
void TirePage::btnAddCostClick() {
    // guardedRun returns false when the work failed. The typed entry is still in the controls
    // then, and Cancel lets the user discard it.
    if (!guardedRun(QStringLiteral("btnAddCostClick"), [this] { addCost(); }))
        cancelCost_->setEnabled(true);
}

// The expense is stored at once, in one transaction; the record itself,
// saved or not, stays as it is.
void TirePage::addCost() {
    // Asked for again although the button is disabled without a stored record; without an ID the
    // slot ends and nothing is stored.
    const std::int64_t tire = storedRecord(dataset());
    if (tire < 1)
        return;
    Dialogs& dialogs = app_.dialogs();
    const QString vehicle = app_.session.working.vehicle;
    // The expense is stored for the working vehicle as well as for the tire record, so without a
    // vehicle it cannot be added.
    if (vehicle.isEmpty()) {
        dialogs.showMessage(app_.texts, "msg_24", "msg_72", Dialogs::Kind::Warning, Dialogs::Ok);
        return;
    }
    if (!app_.rightGranted('N', "msg_25"))
        return;
    // Net, tax and discount may be left empty and count as 0, which is also shown in the entry.
    // The total is left as typed, since it is a key value of the entry.
    for (QLineEdit* amount : {costNet_, costTax_, costDiscount_}) {
        if (amount->text().isEmpty())
            amount->setText(QStringLiteral("0"));
    }
    // Called only for the check, as the returned values are not used. It comes before the entry is
    // filled, so a bad amount is caught while nothing has been stored, and the caption tells the
    // user which control is meant.
    for (const QLineEdit* amount : {costNet_, costTax_, costDiscount_, costTotal_})
        typed::amount(fieldCaption(amount), amount->text(), app_.formats);
    tireexpense::Entry entry;
    // Today is passed along for reading the typed date; when there is no date, the entry gets an
    // invalid QDate.
    entry.date = costDate_->typedDate(app_.clock().today()).value_or(QDate());
    entry.name = costName_->text();
    entry.paidTo = costPaidTo_->value();
    entry.type = costType_->value();
    entry.reference = costReference_->text();
    entry.note = costComment_->toPlainText();
    // The amounts travel as text; add receives the number formats with them, the same ones the
    // check above used.
    entry.net = costNet_->text();
    entry.tax = costTax_->text();
    entry.discount = costDiscount_->text();
    entry.total = costTotal_->text();
    entry.closed = costClosed_->isChecked();
    // An incomplete entry stays in the controls, so the user can fill in what is missing and try
    // again.
    if (!tireexpense::complete(entry)) {
        dialogs.showMessage(app_.texts, "msg_1", "msg_37", Dialogs::Kind::Error, Dialogs::Ok);
        return;
    }
    tireexpense::add(app_.db.connection(), entry, vehicle, tire, app_.formats,
                     app_.session.StatusUser, app_.clock().now());
    // Reached only when add has returned normally. An exception there skips the clearing and keeps
    // what was typed; after a success the list is shown again so that it includes the new expense.
    clearCostEntry();
    costs_->showParent();
    // The confirmation depends on a setting; the expense is stored either way.
    if (app_.ini.get(keys::AddCostMessage))
        dialogs.showMessage(app_.texts, "msg_73", "msg_74", Dialogs::Kind::Information,
                            Dialogs::Ok);
}

void TirePage::btnCancelCostClick() {
    guardedRun(QStringLiteral("btnCancelCostClick"), [this] { clearCostEntry(); });
}

void TirePage::clearCostEntry() {
    // The date goes back to today and not to empty, the same state in which buildCostEntry leaves
    // it.
    costDate_->showDate(app_.clock().today());
    for (QLineEdit* e : {costName_, costNet_, costTax_, costDiscount_, costTotal_, costReference_})
        e->clear();
    for (LookupCombo* c : {costPaidTo_, costType_})
        c->showValue(QString());
    costComment_->clear();
    costClosed_->setChecked(false);
    // An emptied entry leaves nothing to cancel.
    cancelCost_->setEnabled(false);
}

QString TirePage::controlText(const char* control) const {
    // Reads what stands in the control now, so a calculation also uses text that has not reached
    // the dataset yet.
    return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)));
}

// A computed value is an edit of the row like a typed one.
void TirePage::setField(const char* control, const char* field, const QString& text) {
    Dataset& ds = dataset();
    if (ds.isEditing()) {
        // The conversion comes before the control is changed: a text that is no number throws
        // here, and the control keeps its old content.
        ds.setValue(QString::fromLatin1(field), Value(StrToFloat(text, app_.formats)));
        button(QStringLiteral("btnCancelTire"))->setEnabled(true);
        // Cancel is enabled for any edited row, but Save only for one that already has an ID; a
        // new record leaves this button as it is.
        if (ds.value(u"ID").toInt64(0) > 0)
            button(QStringLiteral("btnSaveTire"))->setEnabled(true);
    }
    // Done outside the editing branch, so the result is visible even when there is no row to take
    // it.
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(control)))
        edit->setText(text);
}

// 0 Quantity, 1 Unit Price, 2 Cost, 3 Distance. Both texts a result comes
// from are read before anything is written: a text that is no number in the
// format in force, or a divisor of 0, is refused naming its field, and the
// record stays as it was (not even put into editing).
void TirePage::calculate(int which) {
    struct Amount {
        const char* control;
        const char* caption;
    };
    static constexpr Amount kQuantity{"dbtirequantity", "Quantity"};
    static constexpr Amount kUnitPrice{"dbtireunitprice", "Unit Price"};
    static constexpr Amount kCost{"dbtirecost", "Cost"};
    static constexpr Amount kStart{"dbtireodometerstart", "Odometer Start"};
    static constexpr Amount kEnd{"dbtireodometerend", "Odometer End"};
    // The two texts each result comes from; the second is the divisor of a
    // division.
    static constexpr struct {
        // The index is the value of which. For 1 the operands are cost and quantity with the
        // quantity as divisor: a cost of 200 and a quantity of 4 give a unit price of 50.
        Amount first, second;
        bool divides;
    } kOperands[] = {{kCost, kUnitPrice, true},
                     {kCost, kQuantity, true},
                     {kQuantity, kUnitPrice, false},
                     {kStart, kEnd, false}};
    // The index is not checked; the four slots below pass 0 to 3, and another caller has to keep
    // to that range.
    const auto& operands = kOperands[which];
    const auto typed = [this](const Amount& amount) {
        return typed::Field{QString::fromUtf8(amount.caption), controlText(amount.control)};
    };
    // Has to stay ahead of ds.edit(): a refusal throws from here, and the row has not been put
    // into editing.
    typed::pair(typed(operands.first), typed(operands.second), operands.divides, app_.formats);
    const auto text = [this](const Amount& amount) {
        return controlText(amount.control).trimmed();
    };
    Dataset& ds = dataset();
    // Without a row there is nothing to edit; setField then only shows the result in its control.
    if (ds.isOpen() && !ds.isEditing() && !ds.isEmpty())
        ds.edit();
    // The distance is handled apart because it takes the odometers and not the three amounts. A
    // start of 10000 and an end of 45000 give 35000. The arrays below have no entry for 3, so the
    // return is needed.
    if (which == 3) {
        setField("dbtiredistance", "DISTANCE",
                 tirecalc::distance(text(kStart), text(kEnd), app_.formats));
        return;
    }
    static constexpr tirecalc::Result kResults[] = {
        tirecalc::Result::Quantity, tirecalc::Result::UnitPrice, tirecalc::Result::Cost};
    // Control and field of each result, in the same order as kResults and the first three
    // kOperands; the three tables have to be changed together.
    static constexpr const char* kTargets[][2] = {
        {"dbtirequantity", "QUANTITY"}, {"dbtireunitprice", "UNITPRICE"}, {"dbtirecost", "COST"}};
    // All three amounts are passed, and kResults tells which of them is to be computed from the
    // other two.
    const tirecalc::AmountTexts texts{text(kQuantity), text(kUnitPrice), text(kCost)};
    const std::optional<QString> result = tirecalc::calculate(
        kResults[which], texts, app_.ini.get(keys::DefaultDecimal), app_.formats);
    // Without a result the field and its control keep their values, although the row may already
    // be in editing by now.
    if (result)
        setField(kTargets[which][0], kTargets[which][1], *result);
}

// This slot and the three after it differ only in the index they pass. guardedRun takes the
// exceptions that calculate uses to refuse an input and gets the slot's name along with the work.
void TirePage::btncalctireClick() {
    guardedRun(QStringLiteral("btncalctireClick"), [this] { calculate(0); });
}

void TirePage::btncalctire1Click() {
    guardedRun(QStringLiteral("btncalctire1Click"), [this] { calculate(1); });
}

void TirePage::btncalctire2Click() {
    guardedRun(QStringLiteral("btncalctire2Click"), [this] { calculate(2); });
}

void TirePage::btncalctire3Click() {
    guardedRun(QStringLiteral("btncalctire3Click"), [this] { calculate(3); });
}
