// The Service page: construction, row selection, the cost comparison with
// the lines, the tax calculator and the service documents. The controls are
// in servicepage_widgets.cpp.
#include "services/servicepage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "services/servicecost.h"
#include "services/servicegrids.h"
#include "services/servicelinespage.h"
#include "services/servicesdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/waitcursor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

RecordPage::Declaration ServicePage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab9");
    d.dataset = &services::tblService;
    d.firstButton = QStringLiteral("btnFirst");
    d.lastButton = QStringLiteral("btnLast");
    d.exportButton = QStringLiteral("btnExport");
    d.record = QStringLiteral("Service");
    d.grid = QStringLiteral("DBGrid9");
    d.list = recordlist::kMainRecords;
    d.sortRule = &kServiceSort;
    d.colourRule = &kServiceColours;
    for (const char* column :
         {"ID", "SICODE", "SINAME", "DATE", "ODOMETER", "NAME", "TECHNICIAN", "GARAGE", "TOTALCOST",
          "DUEDATE", "DUEODOMETER", "PMCODE", "PMNAME", "WOID", "WONAME", "CLOSED", "GROUP"})
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles = {
        {"ID", "title_9_0"},         {"SICODE", "title_9_1"},       {"SINAME", "title_9_2"},
        {"DATE", "title_9_3"},       {"ODOMETER", "title_9_4"},     {"NAME", "title_9_5"},
        {"TECHNICIAN", "title_9_6"}, {"GARAGE", "title_9_7"},       {"TOTALCOST", "title_9_8"},
        {"DUEDATE", "title_9_9"},    {"DUEODOMETER", "title_9_10"}, {"PMCODE", "title_9_11"},
        {"PMNAME", "title_9_12"},    {"WOID", "title_9_13"},        {"WONAME", "title_9_14"},
        {"CLOSED", "title_9_15"}};
    d.editHandler = QStringLiteral("dbservicedateChange");
    d.gridHandler = QStringLiteral("DBGrid9CellClick");
    d.homeButton = QStringLiteral("btnHome6");
    d.listLoader = QStringLiteral("LoadServiceLists");
    d.subTabs = QStringLiteral("PageControl9");
    d.filter = RecordDeclaration::numberedFilter(13, "CLOSED", FilterScope::Vehicle);
    d.keyControls = {QStringLiteral("dbservicename"), QStringLiteral("dbservicedate"),
                     QStringLiteral("dbserviceodometer")};
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.vehicleChecks = vehiclechecks::kFirst;
    // RecordPage is told here to refuse Save and Delete on closed services, while the lines pages
    // look up CLOSED of their service themselves in refusedAsClosed.
    d.closedRows = RecordPage::ClosedRows::SaveAndDeleteRefused;
    d.odometerFields = {{QStringLiteral("ODOMETER"), "msg_61"}};
    d.quantityFields = {QStringLiteral("DUEODOMETER")};
    d.defaults = {{QStringLiteral("NAME"), Value(QString())}};
    return d;
}

namespace {

// The calculator's amounts and their "taxable" boxes, in the calculator's
// order.
constexpr const char* kAmountControls[] = {"dbservicepartcost", "dbservicematerialcost",
                                           "dbservicelaborcost", "dbserviceothercost",
                                           "dbservicediscountcost"};
// Entry n belongs to entry n of kAmountControls, as calculateCost walks both with one index: index
// 2 pairs dbservicelaborcost with dbservicetaxable3. Reordering one array alone would apply a
// "taxable" box to the wrong amount.
constexpr const char* kTaxableControls[] = {"dbservicetaxable1", "dbservicetaxable2",
                                            "dbservicetaxable3", "dbservicetaxable4",
                                            "dbservicetaxable5"};

// The SID alone does not tell which module's record a document hangs on, so MID has to match as
// well.
bool isServiceDocument(const Row& row, std::int64_t service) {
    return row.value(u"MID").toInt64(0) == servicelines::kServiceDocumentModule &&
           row.value(u"SID").toInt64(0) == service;
}

} // namespace

// partLines_ and laborLines_ come from the same declarations the lines pages name as their
// datasets, so a filter set here narrows the lists shown there. stock_ and tasks_ are queries this
// page owns.
ServicePage::ServicePage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent),
      stock_(app.db.ownQuery(QStringLiteral("qryAdHoc"))),
      tasks_(app.db.ownQuery(QStringLiteral("qryAdHoc2"))),
      partLines_(app.db.dataset(services::qryServicePart)),
      laborLines_(app.db.dataset(services::qryServiceLabor)),
      documents_(app.db.dataset(services::qryServiceDocuments)) {
    // connectControls uses the button pointers without a null check, so the widgets have to be
    // built before it runs.
    buildWidgets();
    connectControls();
    for (const char* field : {"ODOMETER", "TOTALCOST", "DUEODOMETER"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
}

// The available lists' models follow the page's own queries: they go first.
ServicePage::~ServicePage() {
    // C++ destroys the members right after this body, while Qt deletes the remaining child widgets
    // later, in the base class destructor. Left to that order, the two grids would outlive stock_
    // and tasks_, which their models still follow.
    delete DBGrid36;
    delete DBGrid67;
}

void ServicePage::connectControls() {
    connect(&binder(), &FieldBinder::edited, this, &ServicePage::controlEdited);
    const std::pair<QPushButton*, void (ServicePage::*)()> buttons[] = {
        {btnCostUpdate4_, &ServicePage::btnCostUpdate4Click},
        {btnCostUpdate5_, &ServicePage::btnCostUpdate5Click},
        {button(QStringLiteral("btncalcservicecost")), &ServicePage::btncalcservicecostClick},
        {btnAddServiceDocument_, &ServicePage::btnAddServiceDocumentClick},
        {btnOpenDocument1_, &ServicePage::btnOpenDocument1Click},
    };
    for (const auto& [b, slot] : buttons)
        connect(b, &QPushButton::clicked, this, slot);
    connect(DBGrid75, &QTableView::clicked, this, &ServicePage::DBGrid75CellClick);
    // Rereading the lines can change their sums, so it is handled like a click on the service's
    // row.
    for (ServiceLinesPage* lines : {partLines, laborLines})
        connect(lines, &ServiceLinesPage::linesReread, this, &ServicePage::DBGrid9CellClick);
}

void ServicePage::controlEdited(const QString& control) {
    if (control == u"dbserviceinwarranty")
        dbserviceinwarrantyChange();
}

QString ServicePage::controlText(const char* control) const {
    return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)));
}

bool ServicePage::checked(const char* control) const {
    const auto* box = findChild<QCheckBox*>(QString::fromLatin1(control));
    return box && box->isChecked();
}

// 0 stands for no service, as with a closed or empty dataset. Callers test for an ID below 1
// before they touch stored rows.
std::int64_t ServicePage::serviceId() const {
    const Dataset& ds = dataset();
    if (!ds.isOpen() || ds.isEmpty())
        return 0;
    return ds.value(u"ID").toInt64(0);
}

// A computed value is an edit of the row like a typed one: Cancel, and Save
// for a stored service, become available.
void ServicePage::setField(const char* control, const char* field, const Value& value,
                           const QString& text) {
    Dataset& ds = dataset();
    // A row that is only being looked at is put into edit mode first, so the computed value
    // becomes part of an edit that Cancel can take back.
    if (!ds.isEditing())
        ds.edit();
    ds.setValue(QString::fromLatin1(field), value);
    button(QStringLiteral("btnCancelService"))->setEnabled(true);
    if (ds.value(u"ID").toInt64(0) > 0)
        button(QStringLiteral("btnSaveService"))->setEnabled(true);
    // The field was written directly above and the editor merely follows, whereas
    // ServiceLinesPage::typeInto goes through the editor. Value and text arrive separately, so
    // callers must make both from the same number.
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(control)))
        edit->setText(text);
}

// ---- lists and row selection ---------------------------------------------

void ServicePage::LoadServiceLists() {
    guardedRun(QStringLiteral("LoadServiceLists"), [this] { loadLists(); });
}

void ServicePage::DBGrid9CellClick() {
    gridCellClick();
}

// Without a stored service the lines show nothing and nothing can be
// compared.
void ServicePage::selectRow() {
    RecordPage::selectRow();
    // Whatever rests on a stored service is reset together, so no lamp, sum or enabled button of
    // the service selected before stays on view.
    if (serviceId() < 1) {
        showLinesOf(std::nullopt);
        for (QLabel* lamp : {costproblem4_, costproblem5_})
            lamp->hide();
        for (QPushButton* b : {btnCostUpdate4_, btnCostUpdate5_, btnOpenDocument1_,
                               btnAddServiceParts_, btnAddLaborTask_})
            b->setEnabled(false);
        totalcost4_->clear();
        totalcost6_->clear();
    }
}

// Unsaved edits of another service's lines are dropped only when the user
// agrees; otherwise the list goes back to that service.
void ServicePage::onRowSelected() {
    const std::int64_t id = serviceId();
    // linesOf_ holds the service whose lines are on view. The question has to come before the
    // filters change, as the pending edits belong to rows of the old filter. With linesOf_ at 12
    // and a click on 15, a user who keeps the edits is taken back to 12, and linesOf_ and the
    // filters stay untouched.
    if (id != linesOf_ && childPagesPending()) {
        if (!app_.dropEditsConfirmed()) {
            dataset().locate(u"ID", Value(linesOf_));
            showData();
            return;
        }
        for (ServiceLinesPage* lines : {partLines, laborLines}) {
            if (lines->hasPendingEdits())
                lines->btnCancelClick();
        }
    }
    linesOf_ = id;
    showLinesOf(id);
    btnAddServiceParts_->setEnabled(false);
    // A document picked for the former selection no longer counts, so Open waits for a new click
    // in the document list.
    btnOpenDocument1_->setEnabled(false);
    compareCosts(id);
    // Applies the rule of inWarrantyChanged to the row's own flag: the total of a service in
    // warranty cannot be typed.
    if (auto* total = findChild<QLineEdit*>(QStringLiteral("dbservicetotalcost")))
        total->setEnabled(!dataset().value(u"INWARRANTY").isTrue());
}

void ServicePage::showLinesOf(std::optional<std::int64_t> service) {
    Connection& db = app_.db.connection();
    Dataset& parts = partLines_;
    Dataset& labor = laborLines_;
    Dataset& documents = documents_;
    // The documents are listed without their content; it is read when a
    // document is opened.
    const QString documentsSql = documentfile::listSql();
    // The statement is replaced only when it differs, and only after closing the dataset. Later
    // selections find it open with the right statement and change nothing but the filters.
    if (documents.sql() != documentsSql) {
        documents.close();
        documents.setSql(documentsSql);
    }
    for (Dataset* ds : {&parts, &labor, &documents}) {
        if (!ds->isOpen())
            ds->open(db);
    }
    const std::int64_t id = service.value_or(0);
    const QString sid = QString::number(id);
    // For a selected service the predicate and the text beside it state the same condition and
    // have to be changed together. Fill-ups are left out as in servicelines::sums, so the list and
    // its total cover the same kind of rows. The lambda takes id by value because the filter
    // outlives this call.
    parts.setFilter(
        [id](const Row& row) {
            return !row.value(u"FUEL").isTrue() && row.value(u"SID").toInt64(0) == id;
        },
        QStringLiteral("not FUEL and SID=") + (service ? sid : QStringLiteral("9999999999")));
    labor.setFilter([id](const Row& row) { return row.value(u"SID").toInt64(0) == id; },
                    QStringLiteral("SID=") + (service ? sid : QStringLiteral("9999999999")));
    documents.setFilter([id](const Row& row) { return isServiceDocument(row, id); },
                        QStringLiteral("MID = 21 and SID=") +
                            (service ? sid : QStringLiteral("9999999999")));
}

// The part and labor sums beside the stored costs: a lamp and the update
// button show where they disagree (with TotalCostControl on; with it off a
// disagreement leaves both as they were).
void ServicePage::compareCosts(std::int64_t service) {
    // Only lines of the working vehicle are summed. updateWithSum uses the same restriction, so
    // the sum shown and the sum stored follow one rule.
    const servicelines::LineSums sums =
        servicelines::sums(app_.db.connection(), service, app_.session.working.vehicle);
    const QString pattern = app_.ini.get(keys::DefaultDecimal);
    const auto shown = [&](const std::optional<double>& sum) {
        // No lines shows as a plain 0 in the box, yet showLamp is still given the empty optional,
        // so storedCostDisagrees can tell "no lines" from a sum of 0.
        return sum ? FormatFloat(pattern, *sum, app_.formats) : QStringLiteral("0");
    };
    totalcost4_->setText(shown(sums.parts));
    totalcost6_->setText(shown(sums.labor));
    showLamp(costproblem4_, btnCostUpdate4_, QStringLiteral("PARTCOST"), sums.parts);
    showLamp(costproblem5_, btnCostUpdate5_, QStringLiteral("LABORCOST"), sums.labor);
}

void ServicePage::showLamp(QLabel* lamp, QPushButton* update, const QString& costField,
                           const std::optional<double>& sum) {
    const std::optional<double> stored = dataset().value(costField).number();
    const bool disagrees = servicecost::storedCostDisagrees(
        stored, sum, app_.ini.get(keys::DefaultDecimal), app_.formats);
    // Agreement puts out the lamp and the button whatever the setting; only lighting them depends
    // on TotalCostControl.
    if (!disagrees) {
        lamp->hide();
        update->setEnabled(false);
    } else if (app_.ini.get(keys::TotalCostControl)) {
        lamp->show();
        update->setEnabled(true);
    }
}

void ServicePage::showEvent(QShowEvent* event) {
    // The setting is read at each showing, so a change to it takes effect the next time the page
    // is shown.
    pnPObottom1_->setVisible(app_.ini.get(keys::ServiceSubModule));
    RecordPage::showEvent(event);
}

// ---- Update with SUM -------------------------------------------------------

void ServicePage::btnCostUpdate4Click() {
    guardedRun(QStringLiteral("btnCostUpdate4Click"),
               [this] { updateWithSum(servicelines::CostColumn::Parts); });
}

void ServicePage::btnCostUpdate5Click() {
    guardedRun(QStringLiteral("btnCostUpdate5Click"),
               [this] { updateWithSum(servicelines::CostColumn::Labor); });
}

// The sum is read again at the click, and written only into a stored,
// open service the user may save; edits not yet saved are dropped first
// (after asking), as the service is read again afterwards.
void ServicePage::updateWithSum(servicelines::CostColumn column) {
    const std::int64_t id = serviceId();
    if (id < 1)
        return;
    if (!app_.rightGranted('S', "msg_26"))
        return;
    Dataset& ds = dataset();
    if (app_.session.ClosedFrozen && ds.value(u"CLOSED").isTrue()) {
        app_.dialogs().showMessage(app_.texts, "msg_24", "msg_16", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    }
    const bool parts = column == servicelines::CostColumn::Parts;
    const servicelines::LineSums sums =
        servicelines::sums(app_.db.connection(), id, app_.session.working.vehicle);
    const std::optional<double> sum = parts ? sums.parts : sums.labor;
    const std::optional<double> stored = ds.value(parts ? u"PARTCOST" : u"LABORCOST").number();
    const QString pattern = app_.ini.get(keys::DefaultDecimal);
    // A cost that holds no number goes on to the write even when there are no lines, and is then
    // stored as 0. A cost that has a number is compared with the sum, "no lines" counting as 0,
    // and without a difference nothing is asked or written.
    if (stored && !servicecost::amountsDiffer(*stored, sum.value_or(0.0), pattern, app_.formats))
        return;
    if (hasPendingEdits() && !app_.dropEditsConfirmed())
        return;
    // Both questions come before the write, so a No here leaves the stored cost and the unsaved
    // edits as they are, even if the user has already agreed to drop them.
    if (app_.dialogs().showMessage(app_.texts, "msg_77", "msg_75", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    servicelines::storeSummedCost(app_.db.connection(), id, column, sum.value_or(0.0),
                                  app_.session.StatusUser, app_.clock().now());
    // The sum went past the dataset straight into the table. The dataset therefore has to give up
    // its own edits and read the rows again, or it would go on showing the old cost.
    if (ds.isEditing() || ds.changeCount() > 0)
        ds.cancelUpdates();
    ds.refresh();
    ds.locate(u"ID", Value(id));
    setButtons(true, false, true, false, true);
    showData();
    // Compares the costs anew, now with the stored sum. As long as linesOf_ already holds this ID,
    // the question about unsaved line edits does not come up.
    onRowSelected();
}

// ---- in warranty and the calculator --------------------------------------

void ServicePage::dbserviceinwarrantyChange() {
    guardedRun(QStringLiteral("dbserviceinwarrantyChange"), [this] { inWarrantyChanged(); });
}

// Ticking writes 0 and locks the total, while unticking only unlocks it. The former total does not
// come back: the 0 stays until the user types another or runs the calculator.
void ServicePage::inWarrantyChanged() {
    auto* total = findChild<QLineEdit*>(QStringLiteral("dbservicetotalcost"));
    if (checked("dbserviceinwarranty")) {
        setField("dbservicetotalcost", "TOTALCOST", Value(0.0), QStringLiteral("0"));
        total->setEnabled(false);
    } else {
        total->setEnabled(true);
    }
}

void ServicePage::btncalcservicecostClick() {
    guardedRun(QStringLiteral("btncalcservicecostClick"), [this] { calculateCost(); });
}

void ServicePage::calculateCost() {
    if (!dataset().isOpen() || (dataset().isEmpty() && !dataset().isEditing()))
        return;
    // In warranty the amounts and the tax are not even read, so a text in them that is no number
    // cannot keep the total from becoming 0.
    if (checked("dbserviceinwarranty")) {
        setField("dbservicetotalcost", "TOTALCOST", Value(0.0), QStringLiteral("0"));
        return;
    }
    // Every amount is read before anything is written: a text that is no
    // number is refused naming its field, and the service stays as it was.
    std::array<QString, servicecost::AmountCount> texts;
    std::array<bool, servicecost::AmountCount> taxable{};
    for (std::size_t a = 0; a < texts.size(); ++a) {
        texts[a] = controlText(kAmountControls[a]);
        taxable[a] = checked(kTaxableControls[a]);
    }
    const QString shownTax = controlText("dbservicetax");
    const servicecost::CostInput input =
        servicecost::readInput(texts, taxable, shownTax, false, app_.formats);
    // Comes after readInput, so a refused text leaves TAX unwritten. An empty tax box is turned
    // into an explicit 0, in the field as well as on the form.
    if (shownTax.trimmed().isEmpty())
        setField("dbservicetax", "TAX", Value(0.0), QStringLiteral("0"));
    // The percentages are given by position: part, material, labor, other, discount, the same
    // order as kAmountControls.
    const servicecost::TaxPercents percents{
        app_.ini.getFloat(keys::CompanyPartTax, app_.formats),
        app_.ini.getFloat(keys::CompanyMaterialTax, app_.formats),
        app_.ini.getFloat(keys::CompanyLaborTax, app_.formats),
        app_.ini.getFloat(keys::CompanyOtherTax, app_.formats),
        app_.ini.getFloat(keys::CompanyDiscountTax, app_.formats)};
    const servicecost::CostResult result = servicecost::calculate(input, percents);
    // The tax on the form stands unless the user agrees to replace it. With 10 entered and 12
    // computed, No gives total(10) and leaves TAX alone, while Yes writes 12 to TAX and gives
    // total(12). computedTax is read without a check, so calculate must set it whenever
    // askToReplaceTax is true.
    double tax = input.tax;
    if (result.askToReplaceTax &&
        app_.dialogs().showMessage(app_.texts, "msg_256", "msg_258", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) == Dialogs::Yes) {
        tax = *result.computedTax;
        setField("dbservicetax", "TAX", Value(tax), FloatToStr(tax, app_.formats));
    }
    const double total = result.total(tax);
    setField("dbservicetotalcost", "TOTALCOST", Value(total), FloatToStr(total, app_.formats));
}

// ---- deletion --------------------------------------------------------------

// A service whose lines would stay behind without it is deleted only after
// the user was told that the part stock then needs correcting.
void ServicePage::btnDeleteClick() {
    // Starts as true because the early return below means that no question is needed and the
    // deletion takes RecordPage's usual course. Once the question is asked, any answer but Yes
    // stops it.
    bool go = true;
    guardedRun(QStringLiteral("btnDeleteServiceClick"), [this, &go] {
        const std::int64_t id = serviceId();
        // HasRight is asked without a message key, unlike rightGranted elsewhere, so a user
        // without the right is simply not asked about the lines.
        if (id < 1 || !app_.session.HasRight('D') ||
            !servicelines::hasLines(app_.db.connection(), id))
            return;
        go = app_.dialogs().showMessage(app_.texts, "msg_15", "msg_84", Dialogs::Kind::Warning,
                                        Dialogs::Yes | Dialogs::No) == Dialogs::Yes;
    });
    if (go)
        RecordPage::btnDeleteClick();
}

// ---- documents -------------------------------------------------------------

void ServicePage::btnAddServiceDocumentClick() {
    guardedRun(QStringLiteral("btnAddServiceDocumentClick"), [this] { attachDocument(); });
}

void ServicePage::DBGrid75CellClick() {
    guardedRun(QStringLiteral("DBGrid75CellClick"), [this] {
        Dataset& documents = documents_;
        const QModelIndex at = DBGrid75->currentIndex();
        // The row is held against recordCount before use, so an index beyond the dataset's rows
        // turns the button off instead of moving the record.
        if (!documents.isOpen() || !at.isValid() || at.row() >= documents.recordCount()) {
            btnOpenDocument1_->setEnabled(false);
            return;
        }
        // Model rows count from 0 and record numbers from 1: row 0 is record 1, row 3 is record 4.
        documents.setRecNo(at.row() + 1);
        const std::int64_t id = documents.value(u"ID").toInt64(0);
        // The list is read without the content, so the stored size is asked for separately, and a
        // document with no content cannot be opened.
        btnOpenDocument1_->setEnabled(id > 0 &&
                                      documentfile::storedSize(app_.db.connection(), id) > 0);
    });
}

void ServicePage::btnOpenDocument1Click() {
    guardedRun(QStringLiteral("btnOpenDocument1Click"), [this] { openDocument(); });
}

// The file goes into the database as a new document of the service, whole
// or not at all; the service's list then shows it.
void ServicePage::attachDocument() {
    const std::int64_t id = serviceId();
    if (id < 1)
        return;
    // The service and the right are settled before the file dialog, so the user does not choose a
    // file in vain.
    if (!app_.rightGranted('S', "msg_26"))
        return;
    Dialogs::FileChoice choice;
    choice.initialDir = app_.ini.get(keys::AttachmentFolderName, app_.programFolder());
    const std::optional<QString> file = app_.dialogs().openFile(choice);
    if (!file)
        return;
    WaitCursor wait;
    // The setting is widened to 64 bits before it is multiplied: 5 gives 5242880 bytes, and 2048
    // gives 2147483648, which a 32-bit int could not hold.
    const std::int64_t limit = std::int64_t{app_.ini.get(keys::AttachmentSizeLimit)} * 1024 * 1024;
    const std::int64_t document = documentfile::attachServiceDocument(
        app_.db.connection(),
        {id, dataset().value(u"NAME").toString(), app_.session.working.vehicle}, *file, limit,
        app_.session.StatusUser, app_.clock().now());
    Dataset& documents = documents_;
    // The document was stored through the connection and not through this dataset, so the rows
    // have to be read again before locate can find the new ID.
    documents.refresh();
    documents.locate(u"ID", Value(document));
    // The wait cursor is given back before the message, or it would still show while the dialog
    // waits for the user.
    wait.release();
    app_.dialogs().showText(app_.texts.text("msg_255"));
}

// A private copy of the stored content goes to the system's viewer; the
// file at the stored path is never opened, and content that would run is
// not handed over at all.
void ServicePage::openDocument() {
    // Switched off before any of the returns below, so each opening needs a new click on the
    // document, which also checks its stored size again.
    btnOpenDocument1_->setEnabled(false);
    Dataset& documents = documents_;
    if (!documents.isOpen() || documents.isEmpty())
        return;
    const std::int64_t id = documents.value(u"ID").toInt64(0);
    const QString path = documents.value(u"PATH").toString();
    const QByteArray content = documentfile::readContent(app_.db.connection(), id);
    // Has to stand before copies_.write, so that empty or runnable content is not written out as a
    // file either.
    if (content.isEmpty() || storedfile::isRunnable(storedfile::fileNamePart(path), content))
        return;
    app_.platform.opener.openFile(copies_.write(content, path));
}
