/*
 * Describes the income page as data, builds its two-tab form and runs the calculator. One table,
 * kComponents, ties each cost component to its control, column and taxable box; the form and
 * calculate() both loop over it. The calculator combines the amounts on the form with the
 * customer's charges from the database and the company's percentages from the settings. Its
 * results go through setField() into the record and the controls and are stored only when the
 * record is saved.
 */
#include "costs/incomepage.h"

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

// Called in the constructor's initializer list, before the base class exists, and therefore
// static.
RecordPage::Declaration IncomePage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab17");
    d.dataset = &costs::tblIncome;
    d.firstButton = QStringLiteral("btnFirst9");
    d.lastButton = QStringLiteral("btnLast9");
    d.exportButton = QStringLiteral("btnExport10");
    d.record = QStringLiteral("Income");
    d.grid = QStringLiteral("DBGrid17");
    d.sortRule = &kIncomeSort;
    d.colourRule = &kIncomeColours;
    for (const char* column : {"ID", "TYPE", "DESCRIPTION", "CUSTOMER", "STARTDATE", "ENDDATE",
                               "ODOMETERFROM", "ODOMETERTO", "DISTANCE", "COST"})
        d.gridColumns << QString::fromLatin1(column);
    // Looked up by column name; the text ids follow the grid positions from 0 (ID) to 9 (COST), so
    // a new grid column needs a title here.
    d.columnTitles = {{"ID", "title_17_0"},           {"TYPE", "title_17_1"},
                      {"DESCRIPTION", "title_17_2"},  {"CUSTOMER", "title_17_3"},
                      {"STARTDATE", "title_17_4"},    {"ENDDATE", "title_17_5"},
                      {"ODOMETERFROM", "title_17_6"}, {"ODOMETERTO", "title_17_7"},
                      {"DISTANCE", "title_17_8"},     {"COST", "title_17_9"}};
    d.editHandler = QStringLiteral("dbincometypeChange");
    d.gridHandler = QStringLiteral("DBGrid17CellClick");
    d.homeButton = QStringLiteral("btnHome14");
    d.listLoader = QStringLiteral("LoadIncomeLists");
    d.subTabs = QStringLiteral("PageControl21");
    d.filter = RecordDeclaration::numberedFilter(5, "CLOSED", FilterScope::Vehicle);
    // These two controls also carry key() in incomeForm(); keep both places in step.
    d.required = {{QStringLiteral("dbincomecost")}, {QStringLiteral("dbincometype")}};
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.closedRows = RecordPage::ClosedRows::SaveAndDeleteRefused;
    // The start is registered first: the end is then compared with it.
    d.odometerFields = {{QStringLiteral("ODOMETERFROM"), "msg_71"},
                        {QStringLiteral("ODOMETERTO"), "msg_71"}};
    d.defaults = {{QStringLiteral("COST"), Value(0)}};
    // The income row and what is saved with it, such as the two odometer readings above, share
    // this commit setting.
    d.commit = Commit::Whole;
    return d;
}

namespace {

// The components with their "taxable" boxes, in the calculator's order.
constexpr const char* kComponents[costcalc::ComponentCount][5] = {
    {"dbincomepartcost", "Partcost", "PARTCOST", "dbincometaxable1", "TAXABLE1"},
    {"dbincomematerialcost", "Materialcost", "MATERIALCOST", "dbincometaxable2", "TAXABLE2"},
    {"dbincomelaborcost", "Laborcost", "LABORCOST", "dbincometaxable3", "TAXABLE3"},
    {"dbincomeothercost", "Othercost", "OTHER", "dbincometaxable4", "TAXABLE4"},
    {"dbincomediscountcost", "Discount", "DISCOUNT", "dbincometaxable5", "TAXABLE5"},
    {"dbincomefreightcost", "Freight", "FREIGHT", "dbincometaxable6", "TAXABLE6"},
};

form::Form incomeForm() {
    // The name given here is the same as subTabs in the declaration; the two have to agree.
    form::Builder f("PageControl21");
    f.tab("tsIncomeDetails", "Income Details");
    f.lookup("dbincometype", "Type", "TYPE").offers(offers::list(23)).plus("btnadd24").key();
    f.lookup("dbincomecustomer", "Customer", "CUSTOMER")
        .offers(offers::partners(offers::Customer))
        .plus("btnadd70");
    f.text("dbincomedescription", "Description", "DESCRIPTION");
    f.lookup("dbincomeaccount", "Account", "ACCOUNT").offers(offers::list(44)).plus("btnadd98");
    f.check("dbincomeclosed", "Closed", "CLOSED");
    f.column();
    f.date("dbincomedatestart", "Start date", "STARTDATE");
    f.date("dbincomedateend", "End date", "ENDDATE");
    f.text("dbincomeodometerstart", "Odometer from", "ODOMETERFROM");
    f.text("dbincomeodometerend", "Odometer to", "ODOMETERTO");
    f.text("dbincomedistance", "Distance", "DISTANCE");
    f.column();
    f.memo("dbincomenote", "Note", "NOTE", 5);

    f.tab("tsIncomeCosts", "Costs");
    for (int i = 0; i < costcalc::ComponentCount; ++i) {
        // Starts the second column after three components: indexes 0 to 2 (part, material, labor)
        // stand in the first, 3 to 5 (other, discount, freight) in the second.
        if (i == 3)
            f.column();
        const auto& c = kComponents[i];
        f.text(c[0], c[1], c[2]);
        // Each box stands beside its own amount, and calculate() pairs them again by the same
        // table row.
        f.beside().check(c[3], "taxable", c[4]);
    }
    f.column();
    f.text("dbincometax", "Tax", "TAX");
    f.text("dbincomeextra", "Customer Extra Costs", "EXTRACOST");
    f.text("dbincomecost", "Total Cost", "COST").key();
    f.beside().button("btncalcincomecost", "=").hint("Tax, extra costs and total");
    return f.form();
}

} // namespace

IncomePage::IncomePage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    // The button connected below exists only after this call.
    buildPage(incomeForm());
    // These formats apply to the model's columns; the calculator formats the edit fields itself in
    // setField().
    for (const char* field : {"ODOMETERFROM", "ODOMETERTO", "DISTANCE", "COST"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
    connect(button(QStringLiteral("btncalcincomecost")), &QPushButton::clicked, this,
            &IncomePage::btncalcincomecostClick);
}

void IncomePage::DBGrid17CellClick() {
    gridCellClick();
}

void IncomePage::LoadIncomeLists() {
    guardedRun(QStringLiteral("LoadIncomeLists"), [this] { loadLists(); });
}

void IncomePage::btncalcincomecostClick() {
    guardedRun(QStringLiteral("btncalcincomecostClick"), [this] { calculate(); });
}

// A computed value is an edit of the row like a typed one.
void IncomePage::setField(const char* control, const char* field, double value) {
    Dataset& ds = dataset();
    // A row already being edited or inserted is not switched again, so the several calls of one
    // calculation add to the same edit.
    if (!ds.isEditing())
        ds.edit();
    ds.setValue(QString::fromLatin1(field), Value(value));
    button(QStringLiteral("btnCancelIncome"))->setEnabled(true);
    // Save is switched on here only for a stored income; for a new one, whose ID is not above 0,
    // the button keeps its state.
    if (ds.value(u"ID").toInt64(0) > 0)
        button(QStringLiteral("btnSaveIncome"))->setEnabled(true);
    // The control is updated as well as the record, in the formats that calculate() uses for
    // reading, because the next calculation takes its amounts from the controls.
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(control)))
        edit->setText(FloatToStr(value, app_.formats));
}

void IncomePage::calculate() {
    Dataset& ds = dataset();
    // Without a row there is nothing to calculate, but the first income being entered into an
    // empty dataset passes because the dataset is editing.
    if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
        return;
    const auto text = [this](const char* control) {
        return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)));
    };
    // Every amount is read before anything is written: a text that is no
    // number is refused naming its field, and the record stays as it was.
    const auto amount = [&](const char* caption, const char* control) {
        return typed::amount(QString::fromUtf8(caption), text(control), app_.formats);
    };
    costcalc::IncomeInput input;
    for (int i = 0; i < costcalc::ComponentCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Amount and box share one index, which is also the index of the company percentages
        // below. The caption goes along so that a refused text can be named.
        input.amounts[at] = amount(kComponents[i][1], kComponents[i][0]);
        const auto* box = findChild<QCheckBox*>(QString::fromLatin1(kComponents[i][3]));
        input.taxable[at] = box && box->isChecked();
    }
    const std::optional<double> shownTax = amount("Tax", "dbincometax");
    input.tax = shownTax.value_or(0.0);
    // An empty tax field becomes 0 in the record and on the form; a typed 0 is left as it is. All
    // amounts have been read by now, so a refused one can no longer leave this change behind.
    if (!shownTax)
        setField("dbincometax", "TAX", 0.0);
    // Uses the customer as shown in the field, so a customer just picked counts even before the
    // record is saved.
    const costcalc::CustomerCharges customer =
        costcalc::customerCharges(app_.db.connection(), text("dbincomecustomer"));
    // Filled by position: the order must be that of kComponents. Swapping two lines would still
    // compile but tax, for example, labor with the material percentage.
    const costcalc::PerComponent<double> company{
        app_.ini.getFloat(keys::CompanyPartTax, app_.formats),
        app_.ini.getFloat(keys::CompanyMaterialTax, app_.formats),
        app_.ini.getFloat(keys::CompanyLaborTax, app_.formats),
        app_.ini.getFloat(keys::CompanyOtherTax, app_.formats),
        app_.ini.getFloat(keys::CompanyDiscountTax, app_.formats),
        app_.ini.getFloat(keys::CompanyFreightTax, app_.formats)};
    const costcalc::IncomeResult result = costcalc::calculateIncome(input, customer, company);
    double tax = input.tax;
    // The question appears only if the calculator asks for it. Example: with 5 on the form and 8
    // computed, Yes writes 8 and the total uses 8; any other answer leaves 5 and the total uses 5.
    if (result.askToReplaceTax &&
        app_.dialogs().showMessage(app_.texts, "msg_256", "msg_258", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) == Dialogs::Yes) {
        tax = result.computedTax;
        setField("dbincometax", "TAX", tax);
    }
    // Unlike the tax, the extra costs are replaced without a question, so an amount typed there by
    // hand is lost at the next click on "=".
    setField("dbincomeextra", "EXTRACOST", result.extra);
    // Comes last because it depends on the tax chosen above.
    setField("dbincomecost", "COST", result.total(tax));
}
