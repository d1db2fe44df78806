// The part and labor lines of a service: their editors, the "=" buttons
// that work out prices and totals, and the rules Save and Delete add.
#include "services/servicelinespage.h"

#include "base/appcontext.h"
#include "core/numberformat.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "services/servicegrids.h"
#include "services/servicelabor.h"
#include "services/serviceparts.h"
#include "services/servicesdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/wraprow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Fills one declaration for either kind, with a single flag choosing between the two sets of
// names. The grid name has to match the one buildWidgets creates: DBGrid37 for parts, DBGrid68 for
// labor.
RecordPage::Declaration linesDeclaration(ServiceLinesPage::Kind kind) {
    const bool parts = kind == ServiceLinesPage::Kind::Parts;
    RecordPage::Declaration d;
    d.list = recordlist::kDetails;
    d.page = parts ? QStringLiteral("TabSheet12") : QStringLiteral("TabSheet58");
    d.dataset = parts ? &services::qryServicePart : &services::qryServiceLabor;
    d.record = parts ? QStringLiteral("ServicePart") : QStringLiteral("ServiceLabor");
    // The button names are put together from d.record, so that has to be set first; for parts they
    // become btnSaveServicePart, btnDeleteServicePart and so on. The first name stays empty
    // because lines are not made with New.
    d.buttons = RecordPage::ButtonNames{
        QString(), QStringLiteral("btnSave") + d.record, QStringLiteral("btnDelete") + d.record,
        QStringLiteral("btnCancel") + d.record, QStringLiteral("btnRefresh") + d.record};
    d.deleteButton = deletebutton::kLast;
    d.grid = parts ? QStringLiteral("DBGrid37") : QStringLiteral("DBGrid68");
    d.colourRule = parts ? &kServicePartColours : &kServiceLaborColours;
    const std::initializer_list<const char*> partColumns = {
        "ID",       "SID",       "PIID",       "PARTNUMBER",  "SUPPLIERID",  "NAME",
        "QUANTITY", "UNITPRICE", "TOTALPRICE", "WARRANTYDAY", "WARRANTYODO", "PARTKIT"};
    const std::initializer_list<const char*> laborColumns = {
        "ID", "CODE", "CATEGORY", "NAME", "SUBJECT", "STDHOUR", "STDLABRPRICE", "TOTALLABPRICE"};
    for (const char* column : parts ? partColumns : laborColumns)
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles =
        parts ? ColumnTitles{{"ID", "title_37_0"},          {"SID", "title_37_1"},
                             {"PIID", "title_37_2"},        {"PARTNUMBER", "title_37_3"},
                             {"SUPPLIERID", "title_37_4"},  {"NAME", "title_37_5"},
                             {"QUANTITY", "title_37_6"},    {"UNITPRICE", "title_37_7"},
                             {"TOTALPRICE", "title_37_8"},  {"WARRANTYDAY", "title_37_9"},
                             {"WARRANTYODO", "title_37_10"}}
              : ColumnTitles{{"ID", "title_68_0"},           {"CODE", "title_68_1"},
                             {"CATEGORY", "title_68_2"},     {"NAME", "title_68_3"},
                             {"SUBJECT", "title_68_4"},      {"STDHOUR", "title_68_5"},
                             {"STDLABRPRICE", "title_68_6"}, {"TOTALLABPRICE", "title_68_7"}};
    d.editHandler = parts ? QStringLiteral("dbservicepartdefaultpriceChange")
                          : QStringLiteral("dbservicelaborrateChange");
    d.gridHandler =
        parts ? QStringLiteral("DBGrid37CellClick") : QStringLiteral("DBGrid68CellClick");
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.parentDataset = &services::tblService;
    d.list.listsOnRowClick = false;
    // Showing the list selects its line: Delete and Refresh for a stored one.
    d.list.rowHandlerOnShow = true;
    return d;
}

// The first name of each editor is the object name by which text, checked and typeInto find it,
// and the last is the column it edits. Renaming a control means changing those calls too.
form::Form partForm() {
    form::Builder f;
    f.text("dbservicepartdefaultprice", "Default Price", "UNITPRICE");
    f.check("dbserviceparttaxable", "Taxable", "TAXABLE");
    f.text("dbserviceparttaxpercent", "Tax %", "TAXPERCENT");
    f.text("dbservicepartsellingprice", "Selling Price", "SELLINGPRICE");
    f.beside().button("btncalcservicecost2", "=").hint("Selling price");
    f.text("dbserviceparttotalprice", "Total Price", "TOTALPRICE");
    f.beside().button("btncalcservicecost3", "=").hint("Total price");
    f.column();
    f.date("dbservicepartwarrantyday", "Warranty Date", "WARRANTYDAY");
    f.text("dbservicepartwarrantyodometer", "Warranty Odometer", "WARRANTYODO");
    f.check("dbservicepartinwarranty", "in warranty", "INWARRANTY");
    return f.form();
}

// DONEBY decides which names DONEBYNAME offers, and the chosen name brings its rate into
// STDLABRPRICE. The total is worked out from the billable unit (STDHOUR); ACTUALUNIT takes no part
// in it.
form::Form laborForm() {
    form::Builder f;
    f.radios("dbservicelabordoneby", "Done by", "DONEBY", {"Partner", "Employee"});
    f.lookup("dbservicelabordonebyname", "Name", "DONEBYNAME");
    f.text("dbservicelaborrate", "Labor Rate", "STDLABRPRICE");
    f.text("dbserviceactualunit", "Actual Unit", "ACTUALUNIT");
    f.column();
    f.text("dbservicebillableunit", "Billable Unit", "STDHOUR");
    f.text("dbservicetotal", "Total", "TOTALLABPRICE");
    f.beside().button("btncalcservicecost1", "=").hint("Total");
    f.text("dbservicewarrantydays", "Warranty (days)", "WARRANTYDAY");
    f.check("dbservicelaborinwarranty", "in warranty", "INWARRANTY");
    f.memo("dbservicelabornote", "Note", "NOTE", 2);
    return f.form();
}

} // namespace

ServiceLinesPage::ServiceLinesPage(AppContext& app, Kind kind, PageShell& shell, QWidget* parent)
    : RecordPage(app, linesDeclaration(kind), shell, parent), kind_(kind) {
    buildWidgets();
    for (const char* field : {"QUANTITY", "UNITPRICE", "TOTALPRICE", "WARRANTYODO", "STDHOUR",
                              "STDLABRPRICE", "TOTALLABPRICE"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
    connect(&binder(), &FieldBinder::edited, this, &ServiceLinesPage::controlEdited);
    const std::pair<const char*, void (ServiceLinesPage::*)()> buttons[] = {
        {"btncalcservicecost1", &ServiceLinesPage::btncalcservicecost1Click},
        {"btncalcservicecost2", &ServiceLinesPage::btncalcservicecost2Click},
        {"btncalcservicecost3", &ServiceLinesPage::btncalcservicecost3Click},
    };
    // One table serves both kinds: the labor form has only btncalcservicecost1 and the part form
    // only the other two, so the null check skips the buttons that belong to the other kind. The
    // widgets must already be built, or nothing would be found to connect.
    for (const auto& [name, slot] : buttons) {
        if (QPushButton* b = button(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, slot);
    }
}

// The buttons and the sum above, the list on the left, the line's editors
// on the right.
void ServiceLinesPage::buildWidgets() {
    const bool parts = kind_ == Kind::Parts;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->addWidget(buildButtonBar([this, parts](QWidget* bar, WrapRow* row) {
        row->addSpacing(12);
        row->addWidget(new QLabel(QStringLiteral("Total cost"), bar));
        total_ = named<QLineEdit>(bar, parts ? "totalcost4" : "totalcost6");
        total_->setReadOnly(true);
        total_->setMaximumWidth(120);
        row->addWidget(total_);
        update_ = namedButton(bar, parts ? "btnCostUpdate4" : "btnCostUpdate5", "Update with SUM");
        // Starts disabled because no sum has been compared with the service's cost yet.
        update_->setEnabled(false);
        row->addWidget(update_);
    }));
    auto* row = new QHBoxLayout;
    column->addLayout(row, 1);
    auto* grid = named<GridView>(this, parts ? "DBGrid37" : "DBGrid68");
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    row->addWidget(grid, 3);
    const form::Form form = parts ? partForm() : laborForm();
    // The editors scroll in a low panel rather than squeeze.
    row->addWidget(
        new pagelayout::FormScrollArea(form::build(form, this, app_.formats, app_.texts)), 2,
        Qt::AlignTop);
    attach(form::bindings(form));
}

// Answers only the controls whose change affects other editors. The fields typeInto writes are not
// among them, so a computed value cannot set off another calculation through this route.
void ServiceLinesPage::controlEdited(const QString& control) {
    if (control == u"dbservicelabordoneby")
        dbservicelabordonebyChange();
    else if (control == u"dbservicelabordonebyname")
        dbservicelabordonebynameSelect();
    else if (control == u"dbserviceparttaxable")
        dbserviceparttaxableChange();
}

// Trimmed, so a control holding only blanks counts as empty for defaultTaxPercent and the name
// lookup.
QString ServiceLinesPage::text(const char* control) const {
    return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control))).trimmed();
}

bool ServiceLinesPage::checked(const char* control) const {
    const auto* box = findChild<QCheckBox*>(QString::fromLatin1(control));
    return box && box->isChecked();
}

// An empty control has no number; a text that is no number in the format in
// force is refused naming the field by its caption on the form.
std::optional<double> ServiceLinesPage::number(const char* caption, const char* control) const {
    return typed::amount(QString::fromUtf8(caption), text(control), app_.formats);
}

void ServiceLinesPage::typeInto(const char* control, const QString& value) {
    auto* edit = findChild<QLineEdit*>(QString::fromLatin1(control));
    if (!edit)
        return;
    edit->setText(value);
    // In Qt, setText does not emit textEdited, which is kept for typing by the user, so the signal
    // is sent by hand. Without it, whoever listens for typed edits would not hear of the computed
    // value.
    emit edit->textEdited(value);
}

// A line being edited counts even while the dataset is still empty, so the calculators also work
// on the first line before it is stored.
bool ServiceLinesPage::hasLine() const {
    const Dataset& ds = dataset();
    return ds.isOpen() && (!ds.isEmpty() || ds.isEditing());
}

// ---- Save, Delete, Refresh ---------------------------------------------------

bool ServiceLinesPage::refusedAsClosed() {
    // With ClosedFrozen off, or with no line to judge, nothing is refused and the database is not
    // asked.
    if (!app_.session.ClosedFrozen || !hasLine())
        return false;
    // CLOSED is read from the SERVICE row itself, so the stored state decides and not what a page
    // happens to show. Bound parameters count from 1 here, result columns from 0.
    Statement st =
        app_.db.connection().prepare(QStringLiteral("SELECT CLOSED FROM SERVICE WHERE ID = ?"));
    st.bind(1, dataset().value(u"SID"));
    if (!st.step() || !st.value(0).isTrue())
        return false;
    app_.dialogs().showMessage(app_.texts, "msg_24", "msg_16", Dialogs::Kind::Warning, Dialogs::Ok);
    // The edits are dropped after the message, so the user learns why first. Callers must stop on
    // true, as the line they were working on has been reset.
    cancel();
    return true;
}

// Turns the verdict round: true lets the save go on. A refusal has by then shown its message and
// cancelled the edits, so nothing more is left to do here.
bool ServiceLinesPage::validate() {
    return !refusedAsClosed();
}

// ServicePage ties this signal to DBGrid9CellClick, so rereading the lines is followed there by a
// new selection of the service.
void ServiceLinesPage::afterRefresh() {
    emit linesReread();
}

// A stored labor line offers the names of the kind it was done by.
void ServiceLinesPage::onRowSelected() {
    if (kind_ == Kind::Labor)
        fillDoneByNames();
}

// A part line's deletion leaves the stock as it is: the user is told so
// before being asked.
void ServiceLinesPage::btnDeleteClick() {
    const Operation operation(*this);
    guardedRun(handlerName("Delete"), [this] {
        // An ID below 1 means the line is not stored, so there is nothing to delete. The right and
        // the closed service are checked before the stock warning, so the user is not warned about
        // a deletion that is then refused.
        if (!hasLine() || dataset().value(u"ID").toInt64(0) < 1)
            return;
        if (!app_.rightGranted('D', "msg_27") || refusedAsClosed())
            return;
        if (kind_ == Kind::Parts)
            app_.dialogs().showMessage(app_.texts, "msg_77", "msg_84", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
        deleteRecord();
    });
}

// ---- labor -----------------------------------------------------------------

void ServiceLinesPage::dbservicelabordonebyChange() {
    guardedRun(QStringLiteral("dbservicelabordonebyChange"), [this] { fillDoneByNames(); });
}

// Works from the present text of the radio buttons and not from the stored field, so the list
// follows a switch between Partner and Employee at once. Call it for labor lines only, since just
// their form has the combo.
void ServiceLinesPage::fillDoneByNames() {
    if (!dataset().isOpen())
        return;
    auto* names = findChild<LookupCombo*>(QStringLiteral("dbservicelabordonebyname"));
    names->setOffered(servicelabor::doneByNames(
        app_.db.connection(), servicelabor::doneBy(text("dbservicelabordoneby"))));
}

void ServiceLinesPage::dbservicelabordonebynameSelect() {
    guardedRun(QStringLiteral("dbservicelabordonebynameSelect"), [this] { takeRate(); });
}

// The rate is looked up by kind and name together. When none is found, the rate and the total on
// the form stay as they were.
void ServiceLinesPage::takeRate() {
    const std::optional<double> rate = servicelabor::laborRate(
        app_.db.connection(), servicelabor::doneBy(text("dbservicelabordoneby")),
        text("dbservicelabordonebyname"));
    if (!rate)
        return;
    // The rate has to be in its editor before the total is calculated, because calculateLaborTotal
    // reads it back from there. Writing and reading both use app_.formats, so the text is
    // understood the same way.
    typeInto("dbservicelaborrate", FloatToStr(*rate, app_.formats));
    calculateLaborTotal();
}

void ServiceLinesPage::btncalcservicecost1Click() {
    guardedRun(QStringLiteral("btncalcservicecost1Click"), [this] { calculateLaborTotal(); });
}

// The calculators read every amount they use before anything is written: a
// refused text leaves the line as it was.
void ServiceLinesPage::calculateLaborTotal() {
    if (!hasLine())
        return;
    const std::optional<double> rate = number("Labor Rate", "dbservicelaborrate");
    const std::optional<double> units = number("Billable Unit", "dbservicebillableunit");
    const std::optional<double> total =
        servicelabor::lineTotal(rate, units, checked("dbservicelaborinwarranty"));
    // When lineTotal gives nothing, the total already on the form is kept rather than cleared or
    // set to 0.
    if (!total)
        return;
    typeInto("dbservicetotal",
             checked("dbservicelaborinwarranty")
                 ? QStringLiteral("0")
                 : FormatFloat(app_.ini.get(keys::DefaultDecimal), *total, app_.formats));
}

// ---- parts -----------------------------------------------------------------

void ServiceLinesPage::dbserviceparttaxableChange() {
    guardedRun(QStringLiteral("dbserviceparttaxableChange"), [this] { defaultTaxPercent(); });
}

void ServiceLinesPage::defaultTaxPercent() {
    // Only an empty percentage on a line being edited gets the default, so a typed value, 0
    // included, is not overwritten.
    if (!dataset().isEditing() || !text("dbserviceparttaxpercent").isEmpty())
        return;
    typeInto("dbserviceparttaxpercent", app_.ini.get(keys::CompanyPartTax));
}

void ServiceLinesPage::btncalcservicecost2Click() {
    guardedRun(QStringLiteral("btncalcservicecost2Click"), [this] { calculateSellingPrice(); });
}

void ServiceLinesPage::calculateSellingPrice() {
    if (!hasLine())
        return;
    const bool taxable = checked("dbserviceparttaxable");
    // The default price is parsed even when the line is not taxable and its text is only copied,
    // so a text that is no number is refused before it reaches the selling price.
    const std::optional<double> defaultPrice = number("Default Price", "dbservicepartdefaultprice");
    if (!taxable) {
        typeInto("dbservicepartsellingprice", text("dbservicepartdefaultprice"));
        return;
    }
    // The tax percentage is read only on this path, so whatever stands in that editor cannot hold
    // up a line that is not taxable.
    const std::optional<double> price = serviceparts::sellingPrice(
        taxable, defaultPrice, number("Tax %", "dbserviceparttaxpercent"));
    if (price)
        typeInto("dbservicepartsellingprice",
                 FormatFloat(app_.ini.get(keys::DefaultDecimal), *price, app_.formats));
}

void ServiceLinesPage::btncalcservicecost3Click() {
    guardedRun(QStringLiteral("btncalcservicecost3Click"), [this] { calculatePartTotal(); });
}

void ServiceLinesPage::calculatePartTotal() {
    if (!hasLine())
        return;
    // Warranty settles the total at 0 before any price is read, so a price that is no number does
    // not get in the way here.
    if (checked("dbservicepartinwarranty")) {
        typeInto("dbserviceparttotalprice", QStringLiteral("0"));
        return;
    }
    const std::optional<double> defaultPrice = number("Default Price", "dbservicepartdefaultprice");
    const std::optional<double> sellingPrice = number("Selling Price", "dbservicepartsellingprice");
    // The part form has no editor for QUANTITY, so it comes from the dataset's current line, with
    // 0 as the fallback, while both prices are taken as they stand in the editors.
    const std::optional<double> total = serviceparts::lineTotal(
        false, dataset().value(u"QUANTITY").toDouble(0), sellingPrice, defaultPrice);
    if (total)
        typeInto("dbserviceparttotalprice",
                 FormatFloat(app_.ini.get(keys::DefaultDecimal), *total, app_.formats));
}
