/*
 * Builds the record page for breakdowns from the same three kinds of table as the accident page:
 * the list, the joined expenses and the form. IncidentPage receives the first two and does the
 * work behind the slots, which add little more than their own names. The form is a single panel,
 * so the declaration names no sub-tabs, and it has no picture.
 */
#include "costs/breakdownpage.h"

#include "costs/costgrids.h"
#include "costs/costsdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"

// Called before the page object exists, as an argument to the base constructor, so it must not
// depend on an instance.
RecordPage::Declaration BreakdownPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab22");
    d.dataset = &costs::tblBreakdown;
    d.firstButton = QStringLiteral("btnFirst12");
    d.lastButton = QStringLiteral("btnLast12");
    d.exportButton = QStringLiteral("btnExport13");
    d.record = QStringLiteral("Breakdown");
    d.grid = QStringLiteral("DBGrid20");
    d.list = recordlist::kMainRecords;
    d.sortRule = &kBreakdownSort;
    d.colourRule = &kBreakdownColours;
    // These nine names and the keys of columnTitles below are the same set, title_20_0 to
    // title_20_8 in this order.
    for (const char* column :
         {"ID", "NAME", "DRIVER", "STARTDATE", "ODOMETER", "TYPE", "COST", "REASON", "CLOSED"})
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles = {
        {"ID", "title_20_0"},        {"NAME", "title_20_1"},     {"DRIVER", "title_20_2"},
        {"STARTDATE", "title_20_3"}, {"ODOMETER", "title_20_4"}, {"TYPE", "title_20_5"},
        {"COST", "title_20_6"},      {"REASON", "title_20_7"},   {"CLOSED", "title_20_8"}};
    d.editHandler = QStringLiteral("dbbreakdownnameChange");
    // Must stay spelled as the slot, as must the name given to listLoader below.
    d.gridHandler = QStringLiteral("DBGrid20CellClick");
    d.homeButton = QStringLiteral("btnHome17");
    d.listLoader = QStringLiteral("LoadBreakdownLists");
    d.filter = RecordDeclaration::numberedFilter(8, "CLOSED", FilterScope::Vehicle);
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.closedRows = RecordPage::ClosedRows::SaveAndDeleteRefused;
    // The message key is the same "msg_66" that closes breakdownIncident().
    d.odometerFields = {{QStringLiteral("ODOMETER"), "msg_66"}};
    d.defaults = {{QStringLiteral("NAME"), Value(QString())}};
    d.commit = Commit::Whole;
    return d;
}

namespace {

// Filled by position like its accident counterpart. The grid name DBGrid30 also appears in
// kBreakdownCostColours, and "costproblem3" is the label made by breakdownForm().
IncidentPage::Incident breakdownIncident() {
    return {linkedcost::Parent::Breakdown,
            costorigin::Breakdown,
            {"costpage3", &costs::qryCostBreakdown, "DBGrid30",
             ColumnTitles{{"ID", "title_30_0"},
                          {"DATE", "title_30_1"},
                          {"NAME", "title_30_2"},
                          {"PAIDTO", "title_30_3"},
                          {"NET", "title_30_4"},
                          {"TAX", "title_30_5"},
                          {"DISCOUNT", "title_30_6"},
                          {"TOTAL", "title_30_7"},
                          {"TYPE", "title_30_8"},
                          {"REFERENCE", "title_30_9"},
                          {"CLOSED", "title_30_10"}},
             "totalcost3", "btnCostRefresh3", "btnCostDelete3", "btnCostUpdate3",
             &kBreakdownCostColours, "pnlCost3"},
            "costproblem3",
            "breakdownmenu",
            "breakdownexpense",
            "Create joined EXPENSE entry to this BREAKDOWN",
            "breakdownexpenseClick",
            "msg_66"};
}

// Controls are added in display order, with column() starting the next column.
form::Form breakdownForm() {
    form::Builder f;
    f.panel("pnBreakdown", "Breakdown");
    // The keys of this form are the name, the driver and the odometer; the start date is not one,
    // although the accident form marks its date.
    f.text("dbbreakdownname", "Name", "NAME").key();
    f.date("dbbreakdownstart", "Start Date", "STARTDATE");
    f.date("dbbreakdownend", "End Date", "ENDDATE");
    f.lookup("dbbreakdowndriver", "Driver", "DRIVER")
        .offers(offers::people(offers::Driver))
        .plus("btnadd72")
        .key();
    f.text("dbbreakdownodometer", "Odometer", "ODOMETER").key();
    f.column();
    f.lookup("dbbreakdowntype", "Type", "TYPE").offers(offers::list(8)).plus("btnadd22");
    f.text("dbbreakdowncost", "Total Cost (expense)", "COST");
    f.beside().label("costproblem3", "\u25CF").hint("Total cost differs from the expenses' sum");
    f.text("dbbreakdownreason", "Reason", "REASON");
    f.lookup("dbbreakdownaccount", "Account", "ACCOUNT").offers(offers::list(44)).plus("btnadd92");
    // Whatever the control's name suggests, the box is bound to CLOSED, the column that the list's
    // filter and colour rule also name.
    f.check("dbdocumentactive1", "Closed", "CLOSED");
    f.column();
    f.memo("dbbreakdownnote", "Note", "NOTE", 5);
    return f.form();
}

} // namespace

BreakdownPage::BreakdownPage(AppContext& app, PageShell& shell, QWidget* parent)
    : IncidentPage(app, pageDeclaration(), shell, breakdownIncident(), parent) {
    buildIncidentPage(breakdownForm());
    // Both columns are in the list. The pattern drops unused decimals, so a cost of 80.50 shows as
    // 80.5.
    for (const char* field : {"ODOMETER", "COST"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
}

// The page switch runs this after reloading the list, so it must work without a click by the user.
void BreakdownPage::DBGrid20CellClick() {
    gridCellClick();
}

// Run by the page switch after the row has been shown.
void BreakdownPage::LoadBreakdownLists() {
    guardedRun(QStringLiteral("LoadBreakdownLists"), [this] { loadLists(); });
}

void BreakdownPage::breakdownmenuPopup() {
    guardedRun(QStringLiteral("breakdownmenuPopup"), [this] { menuPopup(); });
}

// Named as text in breakdownIncident(), so a rename has to reach that string too.
void BreakdownPage::breakdownexpenseClick() {
    guardedRun(QStringLiteral("breakdownexpenseClick"), [this] { joinedExpense(); });
}
