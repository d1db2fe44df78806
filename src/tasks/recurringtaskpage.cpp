/*
 * Builds the page for the recurring tasks and turns the selected one into a service or an expense,
 * or skips it. The button slots run inside guardedRun and hand the work to perform() or skip(),
 * which check rights, the ACTIVE flag and pending edits before taskrecords writes anything. After
 * a write, reread() loads the rows again and returns to the same task. selectRow() sets the
 * panel's type and the two task buttons from the current row. While the panel is open the grid is
 * disabled, so a click there cannot move to another task; closePanel() undoes both.
 */
#include "tasks/recurringtaskpage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "tasks/taskgrids.h"
#include "tasks/taskpanels.h"
#include "tasks/taskrecords.h"
#include "tasks/tasksdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/widgets/dateedit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

// Static because the constructor passes the result to RecordPage before any page object is
// complete.
RecordPage::Declaration RecurringTaskPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab28");
    d.dataset = &tasks::tblMaintenance;
    d.firstButton = QStringLiteral("btnFirst17");
    d.lastButton = QStringLiteral("btnLast17");
    d.exportButton = QStringLiteral("btnExport18");
    d.record = QStringLiteral("Maintenance");
    d.buttons = RecordPage::ButtonNames{
        QString(), QStringLiteral("btnSaveMaintenance"), QStringLiteral("btnDeleteMaintenance"),
        QStringLiteral("btnCancelMaintenance"), QStringLiteral("btnRefreshMaintenance")};
    d.grid = QStringLiteral("DBGrid38");
    d.sortRule = &kRecurringTaskSort;
    d.colourRule = &kRecurringTaskColours;
    // ACTIVE and TASKTYPE are not shown as columns, yet selectRow() reads both, so the dataset has
    // to deliver them all the same. GROUP is a column without an entry in the titles below.
    for (const char* column : {"ID", "SICODE", "SINAME", "NAME", "FREQDAY", "FREQODO", "NEXTDATE",
                               "NEXTODO", "LASTDATE", "LASTODO", "GROUP"})
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles = {{"ID", "title_38_0"},       {"SICODE", "title_38_1"},
                      {"SINAME", "title_38_2"},   {"NAME", "title_38_3"},
                      {"FREQDAY", "title_38_4"},  {"FREQODO", "title_38_5"},
                      {"NEXTDATE", "title_38_6"}, {"NEXTODO", "title_38_7"},
                      {"LASTDATE", "title_38_8"}, {"LASTODO", "title_38_9"}};
    d.editHandler = QStringLiteral("dbmaintenancenameChange");
    d.gridHandler = QStringLiteral("DBGrid38CellClick");
    d.homeButton = QStringLiteral("btnHome25");
    d.filter = RecordDeclaration::numberedFilter(12, "ACTIVE", FilterScope::Vehicle);
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.vehicleChecks = vehiclechecks::kFirst;
    return d;
}

namespace {

// Left: the name and the intervals; middle: when it is due and when it was
// done; right: its type, note and whether it is active.
form::Form recurringForm() {
    form::Builder f;
    f.panel("pnMaintenance", "Recurring Task");
    f.text("dbmaintenancename", "Name", "NAME").key();
    f.text("dbmaintenancefreqday", "Frequency day", "FREQDAY");
    f.text("dbmaintenancefreqodo", "Frequency odometer", "FREQODO");
    f.column();
    f.date("dbmaintenancenextdate", "Next date", "NEXTDATE");
    f.text("dbmaintenancenextodo", "Next odometer", "NEXTODO");
    f.date("dbmaintenancelastdate", "Last date", "LASTDATE");
    f.text("dbmaintenancelastodo", "Last odometer", "LASTODO");
    f.column();
    // The order of the choices has to agree with selectRow(), which takes TASKTYPE 1 as
    // service/maintenance and 2 as expense.
    f.radios("lbtttype2", "Task Type", "TASKTYPE", {"service/maintenance", "expense"});
    f.check("dbmaintenanceactive", "Active", "ACTIVE");
    f.column();
    f.memo("dbmaintenancenote", "Note", "NOTE", 4);
    return f.form();
}

// The input fields have nullptr for a column: what is typed here never edits the recurring task
// itself. perform() picks the values up by control name, so a name changed here must change there
// and in btnCreateService1Click() too.
form::Form performPanel() {
    form::Builder f;
    f.panel("pnMakeService", "Perform Recurring Task");
    f.text("edMakeServiceOdometer", "Odometer", nullptr);
    f.date("edMakeServiceDate", "Date", nullptr);
    f.check("ecbMakeServiceClosed", "Task is closed", nullptr);
    f.column();
    f.group("Task Type", "lbtttype3");
    f.radio("tt7", "service / maintenance");
    f.radio("tt8", "expense");
    f.column();
    f.button("btnCreateServiceOK", "OK");
    f.button("btnCreateServiceCancel", "Cancel");
    return f.form();
}

} // namespace

RecurringTaskPage::RecurringTaskPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    buildPage(recurringForm());
    // At most four decimals and no trailing zeros: 12500.50 shows as 12500.5, and 12500 without
    // decimals.
    for (const char* field : {"FREQODO", "NEXTODO", "LASTODO"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
    btnCreateService1_ = taskpanels::addBarButton(*this, QStringLiteral("btnRefreshMaintenance"),
                                                  "btnCreateService1", "Perform Recurring Task");
    // Placed by the name of the button added just before, so the two calls cannot change places.
    btnSkipService_ = taskpanels::addBarButton(*this, QStringLiteral("btnCreateService1"),
                                               "btnSkipService", "Skip Task");
    pnMakeService_ = form::build(performPanel(), this, app_.formats, app_.texts);
    taskpanels::placeOverGrid(*this, grid(), pnMakeService_);
    // findChild searches the children of this page, so the panel must be built with the page as
    // its parent before its controls can be looked up.
    tt7_ = findChild<QRadioButton*>(QStringLiteral("tt7"));
    tt8_ = findChild<QRadioButton*>(QStringLiteral("tt8"));
    // The type is the recurring task's: shown, not chosen.
    findChild<QWidget*>(QStringLiteral("lbtttype3"))->setEnabled(false);
    // The panel's OK and Cancel are found by name, which again needs the panel to exist. A new
    // button takes one more row here and a slot without arguments.
    const std::pair<QPushButton*, void (RecurringTaskPage::*)()> buttons[] = {
        {btnCreateService1_, &RecurringTaskPage::btnCreateService1Click},
        {btnSkipService_, &RecurringTaskPage::btnSkipServiceClick},
        {button(QStringLiteral("btnCreateServiceOK")), &RecurringTaskPage::btnCreateServiceOKClick},
        {button(QStringLiteral("btnCreateServiceCancel")),
         &RecurringTaskPage::btnCreateServiceCancelClick},
    };
    for (const auto& [b, slot] : buttons)
        connect(b, &QPushButton::clicked, this, slot);
}

void RecurringTaskPage::DBGrid38CellClick() {
    gridCellClick();
}

// 0 means that there is no stored task: the dataset is closed or empty, or the row has no usable
// ID. Callers test for that before they use the number.
std::int64_t RecurringTaskPage::recurringId() const {
    const Dataset& ds = dataset();
    if (!ds.isOpen() || ds.isEmpty())
        return 0;
    return ds.value(u"ID").toInt64(0);
}

void RecurringTaskPage::selectRow() {
    RecordPage::selectRow();
    // Qt does not let the checked button of an exclusive set be unchecked, so the exclusivity is
    // lifted for a moment. Without this the type of the row before would stay on for a row that
    // has none.
    for (QRadioButton* radio : {tt7_, tt8_}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    const bool stored = recurringId() > 0;
    const Dataset& ds = dataset();
    if (stored) {
        // A task without a type counts as service/maintenance, the same as 1; 2 is an expense.
        // With another number, such as 3, neither button is checked.
        const std::optional<double> type = ds.value(u"TASKTYPE").number();
        if (!type || *type == 1)
            tt7_->setChecked(true);
        else if (*type == 2)
            tt8_->setChecked(true);
    }
    // `stored` comes first so that ACTIVE is not read when there is no row.
    const bool active = stored && ds.value(u"ACTIVE").isTrue();
    btnCreateService1_->setEnabled(active);
    btnSkipService_->setEnabled(active);
}

void RecurringTaskPage::closePanel() {
    pnMakeService_->hide();
    grid()->setEnabled(true);
}

// save() gives no result here, so its success is read from whether edits are still pending
// afterwards.
bool RecurringTaskPage::editsStored() {
    if (!hasPendingEdits())
        return true;
    save();
    return !hasPendingEdits();
}

// The refresh may leave the dataset on another row, hence the search by ID. The buttons are set
// after it because two of them depend on whether a stored task is then current; with an empty list
// they stay off.
void RecurringTaskPage::reread(std::int64_t id) {
    Dataset& ds = dataset();
    ds.refresh();
    ds.locate(u"ID", Value(id));
    setButtons(false, false, recurringId() > 0, false, recurringId() > 0);
    showData();
}

// Odometer and date are preset at every opening, so values typed for an earlier task do not carry
// over.
void RecurringTaskPage::btnCreateService1Click() {
    guardedRun(QStringLiteral("btnCreateService1Click"), [this] {
        findChild<QLineEdit*>(QStringLiteral("edMakeServiceOdometer"))
            ->setText(app_.session.working.odometer());
        findChild<DateEdit*>(QStringLiteral("edMakeServiceDate"))->showDate(app_.clock().today());
        pnMakeService_->show();
        grid()->setEnabled(false);
    });
}

void RecurringTaskPage::btnCreateServiceCancelClick() {
    guardedRun(QStringLiteral("btnCreateServiceCancelClick"), [this] { closePanel(); });
}

void RecurringTaskPage::btnCreateServiceOKClick() {
    guardedRun(QStringLiteral("btnCreateServiceOKClick"), [this] { perform(); });
}

void RecurringTaskPage::btnSkipServiceClick() {
    guardedRun(QStringLiteral("btnSkipServiceClick"), [this] { skip(); });
}

// The service or expense, its odometer reading and the recurring task's new
// values: one commit. The panel stays open when anything is refused or
// fails.
void RecurringTaskPage::perform() {
    const taskpanels::PanelFields fields{"edMakeServiceOdometer", "edMakeServiceDate",
                                         "ecbMakeServiceClosed"};
    // Both rights are needed, as this writes a new record and also changes the recurring task.
    // skip() asks for 'S' alone and the Tasks page's performTask() for 'N' alone.
    if (!app_.rightGranted('N', "msg_25") || !app_.rightGranted('S', "msg_26"))
        return;
    if (!taskpanels::panelFilled(*this, app_, fields))
        return;
    // editsStored() stands last because it writes: a row that is missing or not active is turned
    // down before anything is saved. The save itself is needed since performRecurringTask gets the
    // task's ID and not the values on the screen.
    const std::int64_t id = recurringId();
    if (id < 1 || !dataset().value(u"ACTIVE").isTrue() || !editsStored())
        return;
    const taskrecords::Performance performance = taskpanels::performanceOf(*this, app_, fields);
    const taskrecords::Performed done = taskrecords::performRecurringTask(
        app_.db.connection(), id, taskpanels::vehicleOf(app_), performance, app_.clock().today(),
        taskpanels::stampOf(app_));
    if (done.outcome != taskrecords::PerformOutcome::Performed)
        return;
    reread(id);
    // Follows reread(), which shows the row anew, so the button ends up off whatever that did to
    // it. Another performance has to start from a new selection.
    btnCreateService1_->setEnabled(false);
    closePanel();
    app_.dialogs().showMessage(app_.texts, "msg_85", "msg_87", Dialogs::Kind::Information,
                               Dialogs::Ok);
}

// Works without the panel: there is nothing to type, just a question to confirm.
void RecurringTaskPage::skip() {
    const std::int64_t id = recurringId();
    if (id < 1 || !dataset().value(u"ACTIVE").isTrue())
        return;
    if (!app_.rightGranted('S', "msg_26"))
        return;
    if (app_.dialogs().showMessage(app_.texts, "msg_85", "msg_96", Dialogs::Kind::Confirmation,
                                   Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    // Asked after the confirmation, so that a No leaves the user's edits pending and unsaved.
    if (!editsStored())
        return;
    // On false nothing is reread and no success is told; the page stays as it was.
    if (!taskrecords::skipRecurringTask(app_.db.connection(), id, taskpanels::stampOf(app_)))
        return;
    reread(id);
    btnCreateService1_->setEnabled(false);
    btnSkipService_->setEnabled(false);
    app_.dialogs().showMessage(app_.texts, "msg_85", "msg_95", Dialogs::Kind::Information,
                               Dialogs::Ok);
}
