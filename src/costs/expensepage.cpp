/*
 * Describes the expense page as data, builds its form and adds what is special to an expense: its
 * origin columns and the calculator. The declaration goes to RecordPage before the form is built,
 * and the calculator button is connected once the form exists. On saving, beforePost() fills
 * SOURCE and SID, and afterCommit() completes the SID of a new own expense. The calculator reads
 * the controls, not the record, and writes its results through setField() to both, so they still
 * have to be saved.
 */
#include "costs/expensepage.h"

#include "base/appcontext.h"
#include "core/numberformat.h"
#include "core/typedinput.h"
#include "costs/costcalc.h"
#include "costs/costgrids.h"
#include "costs/costsdatasets.h"
#include "data/dataset.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

// Static because the constructor calls it in its initializer list, before the RecordPage base
// exists; it must not depend on any page object.
RecordPage::Declaration ExpensePage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab10");
    d.dataset = &costs::tblExpense;
    d.firstButton = QStringLiteral("btnFirst2");
    d.lastButton = QStringLiteral("btnLast2");
    d.exportButton = QStringLiteral("btnExport3");
    d.record = QStringLiteral("Expense");
    d.grid = QStringLiteral("DBGrid10");
    d.sortRule = &kExpenseSort;
    d.colourRule = &kExpenseColours;
    for (const char* column : {"ID", "SOURCE", "DATE", "ODOMETER", "NAME", "PAIDTO", "DRIVER",
                               "NET", "TAX", "DISCOUNT", "TOTAL", "TYPE", "REFERENCE", "REMINDER"})
        d.gridColumns << QString::fromLatin1(column);
    // Titles are found by column name, while the text ids count the grid positions from 0 (ID) to
    // 13 (REMINDER). A column added to the grid list needs its entry here too.
    d.columnTitles = {
        {"ID", "title_10_0"},         {"SOURCE", "title_10_1"},   {"DATE", "title_10_2"},
        {"ODOMETER", "title_10_3"},   {"NAME", "title_10_4"},     {"PAIDTO", "title_10_5"},
        {"DRIVER", "title_10_6"},     {"NET", "title_10_7"},      {"TAX", "title_10_8"},
        {"DISCOUNT", "title_10_9"},   {"TOTAL", "title_10_10"},   {"TYPE", "title_10_11"},
        {"REFERENCE", "title_10_12"}, {"REMINDER", "title_10_13"}};
    d.editHandler = QStringLiteral("dbexpensedateChange");
    d.gridHandler = QStringLiteral("DBGrid10CellClick");
    d.homeButton = QStringLiteral("btnHome7");
    d.listLoader = QStringLiteral("LoadExpenseLists");
    d.filter = RecordDeclaration::numberedFilter(1, "CLOSED", FilterScope::Vehicle);
    d.keyControls = {QStringLiteral("dbexpensedate"), QStringLiteral("dbexpensecost"),
                     QStringLiteral("dbexpensename")};
    // The same three controls are the key controls above and carry key() in expenseForm(); a
    // change to one of these lists belongs in the others as well.
    d.required = {{QStringLiteral("dbexpensedate")},
                  {QStringLiteral("dbexpensename")},
                  {QStringLiteral("dbexpensecost")}};
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.vehicleChecks = vehiclechecks::kFirst;
    d.closedRows = RecordPage::ClosedRows::SaveAndDeleteRefused;
    d.odometerFields = {{QStringLiteral("ODOMETER"), "msg_62"}};
    // The MID given here is what afterCommit() later compares, so a row begun with these defaults
    // counts as an own expense.
    d.defaults = {{QStringLiteral("MID"), Value(static_cast<int>(costorigin::OwnExpense))},
                  {QStringLiteral("DATE"), Value(), true},
                  {QStringLiteral("NAME"), Value(QString())},
                  {QStringLiteral("TOTAL"), Value(0)}};
    // The origin columns, the own SID and the reading are stored together.
    d.commit = Commit::Whole;
    return d;
}

namespace {

// Left: what was paid, to whom and by whom; middle: the amounts with the
// calculator; right: classification and the note.
form::Form expenseForm() {
    // The control names are used again as strings in pageDeclaration() and calculate(). The
    // compiler does not notice a name that no longer matches: findChild() then simply finds
    // nothing.
    form::Builder f;
    f.panel("pnExpense", "Expense");
    f.date("dbexpensedate", "Date", "DATE").key();
    f.text("dbexpenseodometer", "Odometer", "ODOMETER");
    f.text("dbexpensename", "Name", "NAME").key();
    f.lookup("dbexpensepaidto", "Paid to", "PAIDTO").offers(offers::partners()).plus("btnadd59");
    f.lookup("dbexpensedriver", "Driver", "DRIVER")
        .offers(offers::people(offers::Driver))
        .plus("btnadd60");
    f.column();
    f.text("dbexpensenet", "Net", "NET");
    f.beside().check("dbexpensetaxable1", "taxable", "TAXABLE1");
    f.text("dbexpensediscount", "Discount", "DISCOUNT");
    f.beside().check("dbexpensetaxable2", "taxable", "TAXABLE2");
    f.text("dbexpensetax", "Tax", "TAX");
    f.text("dbexpensecost", "Total", "TOTAL").key();
    f.beside().button("btncalcexpensecost", "=").hint("Tax and total");
    f.beside().exchange("btnexchange1", "dbexpensecost").hint("Currency exchange");
    f.column();
    f.lookup("dbexpensetype", "Type", "TYPE").offers(offers::list(9)).plus("btnadd12");
    f.text("dbexpensereference", "Reference", "REFERENCE");
    f.date("dbexpensereminder", "Reminder", "REMINDER");
    f.lookup("dbexpenseaccount", "Account", "ACCOUNT").offers(offers::list(44)).plus("btnadd97");
    f.check("dbexpensebusiness", "Business", "BUSINESS");
    f.beside().check("dbexpensebusiness1", "Unplanned", "UNPLANNED");
    f.beside().check("dbexpenseclosed", "Closed", "CLOSED");
    f.column();
    f.memo("dbexpensenote", "Note", "NOTE", 5);
    return f.form();
}

} // namespace

ExpensePage::ExpensePage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    // The form comes first: button() below looks up a control that buildPage() creates.
    buildPage(expenseForm());
    for (const char* field : {"ODOMETER", "NET", "TAX", "DISCOUNT", "TOTAL"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
    connect(button(QStringLiteral("btncalcexpensecost")), &QPushButton::clicked, this,
            &ExpensePage::btncalcexpensecostClick);
}

void ExpensePage::DBGrid10CellClick() {
    gridCellClick();
}

void ExpensePage::LoadExpenseLists() {
    guardedRun(QStringLiteral("LoadExpenseLists"), [this] { loadLists(); });
}

// Works out the origin from the row's MID, ID, SOURCE and SID together with the source name of its
// module, then overwrites SOURCE and SID. Values already in these two columns therefore survive
// only if originOnSave() returns them.
void ExpensePage::beforePost() {
    Dataset& ds = dataset();
    const Value mid = ds.value(u"MID");
    const costorigin::Origin origin =
        costorigin::originOnSave(mid, ds.value(u"ID"), ds.value(u"SOURCE"), ds.value(u"SID"),
                                 costorigin::moduleSource(app_.db.connection(), mid));
    ds.setValue(u"SOURCE", origin.source);
    ds.setValue(u"SID", origin.sid);
}

// A new own expense has its ID only now; its SID is stored in the same
// commit.
void ExpensePage::afterCommit() {
    const Dataset& ds = dataset();
    const std::int64_t id = ds.value(u"ID").toInt64(0);
    // Example: a new own expense gets ID 57 while its SID is still 0, so 57 is stored as its SID.
    // When a later save finds SID 57, the test fails and nothing more is written. Rows with
    // another MID are left alone, as their SID does not refer to themselves.
    if (id > 0 && ds.value(u"MID").toInt64(0) == costorigin::OwnExpense &&
        ds.value(u"SID").toInt64(0) != id)
        costorigin::storeOwnSid(app_.db.connection(), id);
}

// ---- the calculator -------------------------------------------------------

void ExpensePage::btncalcexpensecostClick() {
    guardedRun(QStringLiteral("btncalcexpensecostClick"), [this] { calculate(); });
}

// A computed value is an edit of the row like a typed one: Cancel, and Save
// for a stored expense, become available.
void ExpensePage::setField(const char* control, const char* field, double value) {
    Dataset& ds = dataset();
    // Only a row that is merely shown is switched to editing; one already being edited or inserted
    // keeps its state and its earlier changes.
    if (!ds.isEditing())
        ds.edit();
    ds.setValue(QString::fromLatin1(field), Value(value));
    button(QStringLiteral("btnCancelExpense"))->setEnabled(true);
    // A new row has no ID above 0 yet; its Save button is left as it is.
    if (ds.value(u"ID").toInt64(0) > 0)
        button(QStringLiteral("btnSaveExpense"))->setEnabled(true);
    // The text is written with the same formats that calculate() reads with, so a second click on
    // "=" can read the result back.
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(control)))
        edit->setText(FloatToStr(value, app_.formats));
}

void ExpensePage::calculate() {
    Dataset& ds = dataset();
    // An empty dataset is accepted while it is editing: that is the first expense being entered,
    // which has no stored row yet.
    if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
        return;
    const auto text = [this](const char* control) {
        return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)));
    };
    const auto ticked = [this](const char* control) {
        const auto* box = findChild<QCheckBox*>(QString::fromLatin1(control));
        // A box that is not found counts as not ticked.
        return box && box->isChecked();
    };
    // Every amount is read before anything is written: a text that is no
    // number is refused naming its field, and the record stays as it was.
    const auto amount = [&](const char* caption, const char* control) {
        return typed::amount(QString::fromUtf8(caption), text(control), app_.formats);
    };
    costcalc::ExpenseInput input;
    input.net = amount("Net", "dbexpensenet");
    input.discount = amount("Discount", "dbexpensediscount");
    input.netTaxable = ticked("dbexpensetaxable1");
    input.discountTaxable = ticked("dbexpensetaxable2");
    // The tax is kept as an optional to tell an empty field from a typed 0. Both calculate as 0,
    // but only the empty field gets a 0 written into it, and this happens before the question
    // below, so it stays even if the answer is No.
    const std::optional<double> shownTax = amount("Tax", "dbexpensetax");
    input.tax = shownTax.value_or(0.0);
    if (!shownTax)
        setField("dbexpensetax", "TAX", 0.0);
    // The percentages come from the settings at each click, so a changed setting counts from the
    // next calculation on.
    const costcalc::ExpenseResult result = costcalc::calculateExpense(
        input, {app_.ini.getFloat(keys::CompanyExpenseTax, app_.formats),
                app_.ini.getFloat(keys::CompanyDiscountTax, app_.formats)});
    // Starts from the tax on the form and changes only on Yes. Example: with 10 typed and 19
    // computed, Yes stores 19 and totals with 19; any other answer keeps 10 and totals with 10.
    double tax = input.tax;
    if (result.askToReplaceTax &&
        app_.dialogs().showMessage(app_.texts, "msg_256", "msg_258", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) == Dialogs::Yes) {
        tax = result.computedTax;
        setField("dbexpensetax", "TAX", tax);
    }
    // Written whatever the answer was, so the total always fits the tax that is now in the field.
    setField("dbexpensecost", "TOTAL", result.total(tax));
}
