/*
 * Builds the page for the task catalogue, works out a task's labor cost and starts two actions
 * from the selected task: performing it, or scheduling it as a recurring task. selectRow() decides
 * whether the actions are offered; their buttons open one of two panels over the grid, and the OK
 * slots lead to performTask() or createRecurringTask(). Both read the task again from the database
 * by its ID and close the panels when they are done. The slots run inside guardedRun, so a refusal
 * thrown on the way skips the remaining steps and leaves the panel open.
 */
#include "tasks/taskcatalogpage.h"

#include "base/appcontext.h"
#include "base/settingskeys.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "core/plausiblevalues.h"
#include "core/typedinput.h"
#include "data/dataset.h"
#include "tasks/taskgrids.h"
#include "tasks/taskpanels.h"
#include "tasks/taskrecords.h"
#include "tasks/tasksdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/fieldcaption.h"
#include "ui/formtable.h"
#include "ui/widgets/dateedit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

RecordPage::Declaration TaskCatalogPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab29");
    d.dataset = &tasks::tblServiceItem;
    d.firstButton = QStringLiteral("btnFirst18");
    d.lastButton = QStringLiteral("btnLast18");
    d.exportButton = QStringLiteral("btnExport19");
    // The code below looks up btnRefreshServiceItem, btnCancelServiceItem and btnSaveServiceItem,
    // names that end in this word, so they have to change together.
    d.record = QStringLiteral("ServiceItem");
    d.grid = QStringLiteral("DBGrid34");
    d.sortRule = &kTaskSort;
    d.colourRule = &kTaskColours;
    // TASKTYPE is not a column, but selectRow() needs it from the dataset. GROUP is a column
    // without an entry in the titles below.
    for (const char* column : {"ID", "CODE", "CATEGORY", "SUBJECT", "NAME", "STDHOUR",
                               "STDLABRPRICE", "TOTALLABPRICE", "ACTIVE", "GROUP"})
        d.gridColumns << QString::fromLatin1(column);
    d.columnTitles = {
        {"ID", "title_34_0"},           {"CODE", "title_34_1"},          {"CATEGORY", "title_34_2"},
        {"SUBJECT", "title_34_3"},      {"NAME", "title_34_4"},          {"STDHOUR", "title_34_5"},
        {"STDLABRPRICE", "title_34_6"}, {"TOTALLABPRICE", "title_34_7"}, {"ACTIVE", "title_34_8"}};
    d.editHandler = QStringLiteral("dbserviceitemcodeChange");
    d.gridHandler = QStringLiteral("DBGrid34CellClick");
    d.homeButton = QStringLiteral("btnHome23");
    d.listLoader = QStringLiteral("LoadServiceItemLists");
    // No vehicle scope, unlike the recurring tasks: the catalogue is the same for all vehicles.
    d.filter = RecordDeclaration::numberedFilter(11, "ACTIVE", FilterScope::None);
    // These are control names, not columns; they must match the names given in taskForm().
    d.required = {{QStringLiteral("dbserviceitemname")}, {QStringLiteral("dbserviceitemcode")}};
    d.recordCode = RecordPage::RecordCode{QStringLiteral("CODE"), &keys::SIPrefix};
    d.defaults = {{QStringLiteral("NAME"), Value(QString())}};
    return d;
}

namespace {

// Left: what the task is; middle: its time and price; right: its type, the
// note and whether it is offered.
form::Form taskForm() {
    form::Builder f;
    f.panel("pnServiceItem", "Task");
    f.text("dbserviceitemcode", "Code", "CODE").key();
    f.lookup("dbserviceitemcategory", "Category", "CATEGORY")
        .offers(offers::list(28))
        .plus("btnadd35");
    f.lookup("dbserviceitemgroup", "Task group", "GROUP").offers(offers::list(45)).plus("btnadd99");
    f.text("dbserviceitemsubject", "Subject", "SUBJECT");
    f.text("dbserviceitemname", "Name", "NAME").key();
    f.column();
    // calculateCost() finds this field and the next two by control name and repeats the captions
    // of worktime and hourly price in its messages. Rename them in both places.
    f.text("dbserviceitemworktime", "Average worktime (hrs)", "STDHOUR");
    f.text("dbserviceitemlabcost", "Standard laborcost per hour", "STDLABRPRICE");
    f.text("dbserviceitemtotallabcost", "Total laborcost", "TOTALLABPRICE");
    f.beside().button("btncalcserviceitemcost", "=").hint("Total laborcost");
    // The third choice, labor, is a valid type for a task but not one that can be performed or
    // scheduled, so selectRow() leaves both action buttons off for it.
    f.radios("lbtttype", "Task Type", "TASKTYPE", {"service/maintenance", "expense", "labor"});
    f.column();
    f.memo("dbserviceitemnote", "Note", "NOTE", 4);
    f.check("dbserviceitemactive", "Active", "ACTIVE");
    return f.form();
}

// The fields are bound to no column; performTask() reads them by control name. The two radio
// buttons carry the type from selectRow() to performTask().
form::Form performPanel() {
    form::Builder f;
    f.panel("pnMakeService1", "Perform Task");
    f.text("edMakeServiceOdometer1", "Odometer", nullptr);
    f.date("edMakeServiceDate1", "Date", nullptr);
    f.check("ecbMakeServiceClosed1", "Closed Task", nullptr);
    f.column();
    f.group("Task Type", "lbtttype1");
    f.radio("tt3", "service / maintenance");
    f.radio("tt4", "expense");
    f.column();
    f.button("btnCreateServiceOK1", "OK");
    f.button("btnCreateServiceCancel1", "Cancel");
    return f.form();
}

// Also without columns: createRecurringTask() reads the two frequencies and the check box by name.
form::Form recurringPanel() {
    form::Builder f;
    f.panel("pnMakeService2", "Create Recurring Task");
    f.text("edMakePMDay", "Frequency day", nullptr);
    f.text("edMakePMOdometer", "Frequency odometer", nullptr);
    f.check("ecbMakePMActive", "Recurring task is active", nullptr);
    f.column();
    f.button("btnCreateServiceOK2", "OK");
    f.button("btnCreateServiceCancel2", "Cancel");
    return f.form();
}

// A frequency given must be above 0: a task due every 0 days or 0 km would
// be due at once, again and again.
std::optional<int> daysOf(const QLineEdit* edit, const AppContext& app) {
    // No value is allowed and passes unchecked, since a task may be scheduled by distance alone.
    // The result of typed::above is not used, so a refusal has to leave by an exception: 0 is
    // refused, 1 is returned.
    const std::optional<int> days = typed::wholeNumber(fieldCaption(edit), edit->text());
    if (days)
        typed::above(fieldCaption(edit), *days, 0, app.formats);
    return days;
}

std::optional<double> distanceOf(const QLineEdit* edit, const AppContext& app) {
    // Read the way an odometer is, so fractions are possible: 0.5 is above 0 and passes, 0 is
    // refused.
    const std::optional<double> distance = taskpanels::odometerOf(edit, app);
    if (distance)
        typed::above(fieldCaption(edit), *distance, 0, app.formats);
    return distance;
}

} // namespace

TaskCatalogPage::TaskCatalogPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    buildPage(taskForm());
    for (const char* field : {"STDHOUR", "STDLABRPRICE", "TOTALLABPRICE"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
    btnCreateService_ = taskpanels::addBarButton(*this, QStringLiteral("btnRefreshServiceItem"),
                                                 "btnCreateService", "Perform Task");
    // Placed by the name of the button added just before, so that one has to come first.
    btnCreateMaintenance_ = taskpanels::addBarButton(
        *this, QStringLiteral("btnCreateService"), "btnCreateMaintenance", "Create Recurring Task");
    // Must run before the table below, which looks up the panels' OK and Cancel buttons by name,
    // and after buildPage(), as the panels are placed over the grid.
    buildPanels();
    const std::pair<QPushButton*, void (TaskCatalogPage::*)()> buttons[] = {
        {button(QStringLiteral("btncalcserviceitemcost")),
         &TaskCatalogPage::btncalcserviceitemcostClick},
        {btnCreateService_, &TaskCatalogPage::btnCreateServiceClick},
        {btnCreateMaintenance_, &TaskCatalogPage::btnCreateMaintenanceClick},
        {button(QStringLiteral("btnCreateServiceOK1")), &TaskCatalogPage::btnCreateServiceOK1Click},
        {button(QStringLiteral("btnCreateServiceCancel1")),
         &TaskCatalogPage::btnCreateServiceCancel1Click},
        {button(QStringLiteral("btnCreateServiceOK2")), &TaskCatalogPage::btnCreateServiceOK2Click},
        {button(QStringLiteral("btnCreateServiceCancel2")),
         &TaskCatalogPage::btnCreateServiceCancel2Click},
    };
    for (const auto& [b, slot] : buttons)
        connect(b, &QPushButton::clicked, this, slot);
}

void TaskCatalogPage::buildPanels() {
    pnMakeService1_ = form::build(performPanel(), this, app_.formats, app_.texts);
    pnMakeService2_ = form::build(recurringPanel(), this, app_.formats, app_.texts);
    // Both panels take the same place over the grid, which is why showPanel() hides one before it
    // shows the other.
    for (QWidget* panel : {pnMakeService1_, pnMakeService2_})
        taskpanels::placeOverGrid(*this, grid(), panel);
    tt3_ = findChild<QRadioButton*>(QStringLiteral("tt3"));
    tt4_ = findChild<QRadioButton*>(QStringLiteral("tt4"));
    // The type is the task's: shown, not chosen.
    if (auto* group = findChild<QWidget*>(QStringLiteral("lbtttype1")))
        group->setEnabled(false);
}

void TaskCatalogPage::DBGrid34CellClick() {
    gridCellClick();
}

void TaskCatalogPage::LoadServiceItemLists() {
    guardedRun(QStringLiteral("LoadServiceItemLists"), [this] { loadLists(); });
}

// 0 means that there is no stored task: the dataset is closed or empty, or the row has no usable
// ID.
std::int64_t TaskCatalogPage::taskId() const {
    const Dataset& ds = dataset();
    if (!ds.isOpen() || ds.isEmpty())
        return 0;
    return ds.value(u"ID").toInt64(0);
}

// Only an active task of type service/maintenance (or none) or expense can
// be performed or scheduled; the panel's type follows the task's.
void TaskCatalogPage::selectRow() {
    RecordPage::selectRow();
    // Qt keeps one button of an exclusive set checked, so the exclusivity is lifted while both are
    // cleared. performTask() takes its target from these buttons, so a type left over from another
    // row would count.
    for (QRadioButton* radio : {tt3_, tt4_}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    // During creation the buttons stay as btnNewClick() set them.
    if (creating())
        return;
    // Off first, then on at the very end: each return in between leaves a task that cannot be used
    // without its actions.
    btnCreateService_->setEnabled(false);
    btnCreateMaintenance_->setEnabled(false);
    if (taskId() < 1)
        return;
    const Dataset& ds = dataset();
    if (!ds.value(u"ACTIVE").isTrue())
        return;
    // TASKTYPE comes as a floating number and is cut to a whole one for targetOf, 2.0 becoming 2.
    // A missing type is passed on as missing and not as 0, because a task without a type may still
    // be performed.
    const std::optional<double> type = ds.value(u"TASKTYPE").number();
    const std::optional<taskrecords::Target> target = taskrecords::targetOf(
        type ? std::optional<std::int64_t>(static_cast<std::int64_t>(*type)) : std::nullopt);
    if (!target)
        return;
    btnCreateService_->setEnabled(true);
    btnCreateMaintenance_->setEnabled(true);
    (*target == taskrecords::Target::Service ? tt3_ : tt4_)->setChecked(true);
}

// A task being created is no task to perform or schedule yet.
void TaskCatalogPage::btnNewClick() {
    // The base may come back without having started a new record; then the buttons keep the state
    // of the selected row. When it has started one, they are switched off here because selectRow()
    // returns early while creating.
    RecordPage::btnNewClick();
    if (creating()) {
        btnCreateService_->setEnabled(false);
        btnCreateMaintenance_->setEnabled(false);
    }
}

// ---- the cost button ------------------------------------------------------

void TaskCatalogPage::btncalcserviceitemcostClick() {
    guardedRun(QStringLiteral("btncalcserviceitemcostClick"), [this] { calculateCost(); });
}

// Takes hours and rate from the controls and not from the dataset, so text just typed counts even
// if it has not reached the record yet.
void TaskCatalogPage::calculateCost() {
    Dataset& ds = dataset();
    // An empty dataset is accepted while it is being edited: that is the first task of an empty
    // catalogue, not stored yet.
    if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
        return;
    const auto text = [this](const char* control) {
        return FieldBinder::controlText(findChild<QWidget*>(QString::fromLatin1(control)))
            .trimmed();
    };
    // Both read before anything is written; a text that is no number is
    // told naming its field.
    // Each within what it can be, so their product is a number.
    const auto read = [this](const QString& caption, const QString& typed, double most) {
        // A field without a value gives an empty optional and skips the range check; a value
        // outside 0 to `most` is refused by name.
        std::optional<double> value = typed::amount(caption, typed, app_.formats);
        if (value)
            typed::within(caption, *value, 0, most, app_.formats);
        return value;
    };
    const std::optional<double> hours = read(QStringLiteral("Average worktime (hrs)"),
                                             text("dbserviceitemworktime"), plausible::kMostWorkHours);
    const std::optional<double> rate = read(QStringLiteral("Standard laborcost per hour"),
                                            text("dbserviceitemlabcost"), plausible::kMostMoney);
    // With one factor missing there is no product, and a total already entered stays untouched.
    if (!hours || !rate)
        return;
    // The total is rounded by formatting it and reading the text back, so the stored value is the
    // one shown. With a format of two decimals, 1.25 hours at 33.33 give 41.6625, shown as 41.66
    // and stored as 41.66. Both directions need the same app_.formats, or the decimal separator
    // would not be understood.
    const QString total =
        FormatFloat(app_.ini.get(keys::DefaultDecimal), *hours * *rate, app_.formats);
    // A record already being edited or created keeps its state and its other changes.
    if (!ds.isEditing())
        ds.edit();
    ds.setValue(u"TOTALLABPRICE", Value(StrToFloat(total, app_.formats)));
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("dbserviceitemtotallabcost")))
        edit->setText(total);
    // The record now has a change to undo. Save is switched on here just for a stored record, one
    // with an ID above 0; for a new one its state is left alone.
    button(QStringLiteral("btnCancelServiceItem"))->setEnabled(true);
    if (ds.value(u"ID").toInt64(0) > 0)
        button(QStringLiteral("btnSaveServiceItem"))->setEnabled(true);
}

// ---- the panels -----------------------------------------------------------

void TaskCatalogPage::showPanel(QWidget* panel) {
    (panel == pnMakeService1_ ? pnMakeService2_ : pnMakeService1_)->hide();
    // The other panel is hidden by now, so one at most is open. The disabled grid keeps a click
    // from selecting another task while the panel is filled in.
    panel->show();
    grid()->setEnabled(false);
}

// Hides both without asking which one is open, so both Cancel buttons and both actions can share
// it.
void TaskCatalogPage::closePanels() {
    pnMakeService1_->hide();
    pnMakeService2_->hide();
    grid()->setEnabled(true);
}

// Presets the working odometer reading and today's date at every opening; the user may change both
// before OK.
void TaskCatalogPage::btnCreateServiceClick() {
    guardedRun(QStringLiteral("btnCreateServiceClick"), [this] {
        findChild<QLineEdit*>(QStringLiteral("edMakeServiceOdometer1"))
            ->setText(app_.session.working.odometer());
        findChild<DateEdit*>(QStringLiteral("edMakeServiceDate1"))->showDate(app_.clock().today());
        showPanel(pnMakeService1_);
    });
}

// The frequencies start empty so that those of the task scheduled before are not taken over
// unnoticed.
void TaskCatalogPage::btnCreateMaintenanceClick() {
    guardedRun(QStringLiteral("btnCreateMaintenanceClick"), [this] {
        findChild<QLineEdit*>(QStringLiteral("edMakePMDay"))->clear();
        findChild<QLineEdit*>(QStringLiteral("edMakePMOdometer"))->clear();
        findChild<QCheckBox*>(QStringLiteral("ecbMakePMActive"))->setChecked(true);
        showPanel(pnMakeService2_);
    });
}

void TaskCatalogPage::btnCreateServiceCancel1Click() {
    guardedRun(QStringLiteral("btnCreateServiceCancel1Click"), [this] { closePanels(); });
}

void TaskCatalogPage::btnCreateServiceCancel2Click() {
    guardedRun(QStringLiteral("btnCreateServiceCancel2Click"), [this] { closePanels(); });
}

void TaskCatalogPage::btnCreateServiceOK1Click() {
    guardedRun(QStringLiteral("btnCreateServiceOK1Click"), [this] { performTask(); });
}

void TaskCatalogPage::btnCreateServiceOK2Click() {
    guardedRun(QStringLiteral("btnCreateServiceOK2Click"), [this] { createRecurringTask(); });
}

// The service or expense, its odometer reading and nothing else, in one
// commit; the panel stays open when anything is refused or fails.
void TaskCatalogPage::performTask() {
    const taskpanels::PanelFields fields{"edMakeServiceOdometer1", "edMakeServiceDate1",
                                         "ecbMakeServiceClosed1"};
    // One right is enough here: a record is added, while the catalogue task stays as it is.
    if (!app_.rightGranted('N', "msg_25"))
        return;
    if (!taskpanels::panelFilled(*this, app_, fields))
        return;
    // Reads the stored task, so edits still pending on the page play no part. ACTIVE is tested
    // again because the button's state comes from the row as it was loaded and the task may have
    // changed or gone since.
    const std::optional<taskrecords::Task> task =
        taskrecords::readTask(app_.db.connection(), taskId());
    if (!task || !task->active)
        return;
    // Follows the radio button set by selectRow(); with neither checked there is no target and
    // nothing is written.
    std::optional<taskrecords::Target> target;
    if (tt3_->isChecked())
        target = taskrecords::Target::Service;
    else if (tt4_->isChecked())
        target = taskrecords::Target::Expense;
    else
        return;
    const taskrecords::Performance performance = taskpanels::performanceOf(*this, app_, fields);
    taskrecords::performTask(app_.db.connection(), *task, *target, taskpanels::vehicleOf(app_),
                             performance, app_.clock().today(), taskpanels::stampOf(app_));
    // Switched off after success so that a second click does not write the same service or expense
    // again.
    btnCreateService_->setEnabled(false);
    closePanels();
    app_.dialogs().showMessage(app_.texts, "msg_85", "msg_87", Dialogs::Kind::Information,
                               Dialogs::Ok);
}

void TaskCatalogPage::createRecurringTask() {
    if (!app_.rightGranted('N', "msg_25"))
        return;
    // Has to come before the working vehicle is read below: a recurring task belongs to one
    // vehicle, and the catalogue task names none.
    if (!taskpanels::vehiclePicked(app_))
        return;
    const QString vehicle = app_.session.working.vehicle;
    const std::optional<taskrecords::Task> task =
        taskrecords::readTask(app_.db.connection(), taskId());
    if (!task || !task->active)
        return;
    // Either part may stay without a value. A value that is refused ends the action here, before
    // anything is written, and the panel stays open with what was typed.
    taskschedule::Frequency frequency;
    frequency.days = daysOf(findChild<QLineEdit*>(QStringLiteral("edMakePMDay")), app_);
    frequency.distance =
        distanceOf(findChild<QLineEdit*>(QStringLiteral("edMakePMOdometer")), app_);
    const taskrecords::Created made = taskrecords::createRecurringTask(
        app_.db.connection(), *task, vehicle, frequency,
        findChild<QCheckBox*>(QStringLiteral("ecbMakePMActive"))->isChecked(), app_.clock().today(),
        taskpanels::vehicleOf(app_).currentOdometer, taskpanels::stampOf(app_));
    // Duplicate and NoFrequency return before closePanels(), so the user can correct the entry and
    // press OK again or cancel. Created alone goes on to the closing steps; a new outcome needs
    // its own case here, or it would fall through to the success message.
    switch (made.outcome) {
    case taskrecords::CreateOutcome::Duplicate:
        app_.dialogs().showMessage(app_.texts, "msg_85", "msg_158", Dialogs::Kind::Warning,
                                   Dialogs::Ok);
        return;
    case taskrecords::CreateOutcome::NoFrequency:
        app_.dialogs().showMessage(app_.texts, "msg_85", "msg_37", Dialogs::Kind::Error,
                                   Dialogs::Ok);
        return;
    case taskrecords::CreateOutcome::Created:
        break;
    }
    btnCreateMaintenance_->setEnabled(false);
    closePanels();
    app_.dialogs().showMessage(app_.texts, "msg_85", "msg_90", Dialogs::Kind::Information,
                               Dialogs::Ok);
}
