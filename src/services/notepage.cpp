/*
 * Shows the notes of the current vehicle as a record page and turns a note into a service or a
 * work order. The declaration and the form describe grid, filter and fields as data for the
 * RecordPage base; the constructor then adds a button and a context menu. The button creates a
 * service directly through the connection after asking for odometer and date. The menu items save
 * the note and hand its values to the shell, which opens the other page on a new record. Selecting
 * a row sets what is enabled, and the actions check the note again before they act.
 */
#include "services/notepage.h"

#include "base/appcontext.h"
#include "base/typedprompt.h"
#include "core/dateformat.h"
#include "data/dataset.h"
#include "services/notetoservice.h"
#include "services/servicegrids.h"
#include "services/servicesdatasets.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/widgets/wraprow.h"
#include "workorders/workorders.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

// The result is an argument of the base constructor, so this runs before the page's own members
// exist and must not use them; it works from constants only.
RecordPage::Declaration NotePage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab25");
    d.dataset = &services::tblNote;
    d.firstButton = QStringLiteral("btnFirst14");
    d.lastButton = QStringLiteral("btnLast14");
    d.exportButton = QStringLiteral("btnExport15");
    d.record = QStringLiteral("Note");
    d.grid = QStringLiteral("DBGrid24");
    d.colourRule = &kNoteColours;
    for (const char* column : {"ID", "NAME", "DATE", "ODOMETER", "REPORTEDBY", "REMINDER",
                               "CRITICAL", "CLOSED", "CLOSEDON"})
        d.gridColumns << QString::fromLatin1(column);
    // Titles are keyed by column name, so a column added to the grid list above needs its entry
    // here as well.
    d.columnTitles = {
        {"ID", "title_24_0"},       {"NAME", "title_24_1"},       {"DATE", "title_24_2"},
        {"ODOMETER", "title_24_3"}, {"REPORTEDBY", "title_24_4"}, {"REMINDER", "title_24_5"},
        {"CRITICAL", "title_24_6"}, {"CLOSED", "title_24_7"},     {"CLOSEDON", "title_24_8"}};
    d.editHandler = QStringLiteral("dbnoteChange");
    d.gridHandler = QStringLiteral("DBGrid24CellClick");
    d.homeButton = QStringLiteral("btnHome20");
    d.listLoader = QStringLiteral("LoadNoteLists");
    d.filter = RecordDeclaration::numberedFilter(9, "CLOSED", FilterScope::Vehicle);
    // These are control names, not field names, and must match the ones given in noteForm.
    d.keyControls = {QStringLiteral("dbnotename"), QStringLiteral("dbnotedate")};
    d.keysRequired = true;
    d.vehicle = RecordPage::VehicleBinding::Current;
    d.closedRows = RecordPage::ClosedRows::SaveAndDeleteRefused;
    d.odometerFields = {{QStringLiteral("ODOMETER"), "msg_70"}};
    d.defaults = {{QStringLiteral("NAME"), Value(QString())},
                  {QStringLiteral("NOTE"), Value(QStringLiteral("  "))}};
    return d;
}

namespace {

// What was noticed, when and by whom; how it stands.
form::Form noteForm() {
    form::Builder f;
    f.panel(nullptr, "Note");
    f.text("dbnotename", "Name", "NAME");
    f.date("dbnotedate", "Date", "DATE");
    f.text("dbnoteodometer", "Odometer", "ODOMETER");
    f.lookup("dbnotereportedby", "Reported by", "REPORTEDBY")
        .offers(offers::people())
        .sorted()
        .plus("btnadd76");
    f.date("dbnotereminder", "Reminder", "REMINDER");
    f.check("dbnotecritical", "Critical issue", "CRITICAL");
    // column() divides the form into three parts: the note's data, how it stands, and its text.
    f.column();
    f.radios("gbnoteresult", "Result", "RESULT",
             {"acknowledged", "not acknowledged", "in progress"});
    f.check("dbnoteclosed", "Closed", "CLOSED");
    // CONFIRMED and CLOSED steer different actions: the two menu items need CONFIRMED, while
    // Create Service is refused once CLOSED is set.
    f.beside().check("dbnoteclosed1", "Confirmed", "CONFIRMED");
    f.date("dbnoteclosedon", "Closed on", "CLOSEDON");
    f.column();
    f.memo("dbnote", "Note", "NOTE", 5);
    return f.form();
}

} // namespace

NotePage::NotePage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    // This comes before the rest because the lines below ask for the page's buttons, model and
    // grid.
    buildPage(noteForm());
    // "Create Service" sits in the button bar, after the record buttons.
    auto* bar = button(QStringLiteral("btnRefreshNote"))->parentWidget();
    btnCreateService2_ = new QPushButton(QStringLiteral("Create Service"), bar);
    btnCreateService2_->setObjectName(QStringLiteral("btnCreateService2"));
    // The button starts disabled and is switched on by the selection of a row that is not closed.
    btnCreateService2_->setEnabled(false);
    // The new button goes one place after Refresh. With a layout of another type it would remain a
    // child of the bar but get no place in the layout.
    if (auto* row = dynamic_cast<WrapRow*>(bar->layout()))
        row->insertWidget(row->indexOf(button(QStringLiteral("btnRefreshNote"))) + 1,
                          btnCreateService2_);
    connect(btnCreateService2_, &QPushButton::clicked, this, &NotePage::btnCreateService2Click);
    model()->setNumberFormat(QStringLiteral("ODOMETER"), QStringLiteral("0.####"));
    buildMenu();
}

void NotePage::buildMenu() {
    confirmnote = new QMenu(this);
    confirmnote->setObjectName(QStringLiteral("confirmnote"));
    noteworkorder = confirmnote->addAction(QStringLiteral("Create Workorder"));
    noteworkorder->setObjectName(QStringLiteral("noteworkorder"));
    connect(noteworkorder, &QAction::triggered, this, &NotePage::noteworkorderClick);
    notemaintenance = confirmnote->addAction(QStringLiteral("Create Maintenance"));
    notemaintenance->setObjectName(QStringLiteral("notemaintenance"));
    connect(notemaintenance, &QAction::triggered, this, &NotePage::notemaintenanceClick);
    // With this policy Qt emits customContextMenuRequested and leaves showing a menu to the
    // handler below.
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The items are set again just before the menu opens, because CONFIRMED may have changed
        // since the row was selected.
        confirmnotePopup();
        // For a scrolling view such as a table, Qt gives the position in viewport coordinates, so
        // it is mapped from the viewport and not from the grid, whose header would shift the menu.
        confirmnote->popup(grid()->viewport()->mapToGlobal(at));
    });
    // Gives both items a correct state before any row has been selected.
    confirmnotePopup();
}

// pageDeclaration names this method as its list loader, so the two names must be changed together.
void NotePage::LoadNoteLists() {
    guardedRun(QStringLiteral("LoadNoteLists"), [this] { loadLists(); });
}

void NotePage::DBGrid24CellClick() {
    gridCellClick();
}

// Looks at CLOSED alone; whether there is a stored note at all is settled in selectRow.
void NotePage::onRowSelected() {
    btnCreateService2_->setEnabled(!dataset().value(u"CLOSED").isTrue());
}

// The base runs first so that the check after it has the last word on the button, even if the
// selection has just enabled it.
void NotePage::selectRow() {
    RecordPage::selectRow();
    const Dataset& ds = dataset();
    // The order matters: the ID is read only from an open dataset with a row. A null ID counts as
    // 0, so a record not yet stored fails the test just as an empty list does.
    if (!ds.isOpen() || ds.isEmpty() || ds.value(u"ID").toInt64(0) < 1)
        btnCreateService2_->setEnabled(false);
    confirmnotePopup();
}

// Both items need a stored, confirmed note.
void NotePage::confirmnotePopup() {
    const Dataset& ds = dataset();
    const bool confirmed = ds.isOpen() && !ds.isEmpty() && ds.value(u"ID").toInt64(0) > 0 &&
                           ds.value(u"CONFIRMED").isTrue();
    // makeMaintenance and makeWorkOrder read this enabled state as their own precondition, so
    // loosening the rule here also loosens what they accept.
    notemaintenance->setEnabled(confirmed);
    noteworkorder->setEnabled(confirmed);
}

// ---- Create Service --------------------------------------------------------

void NotePage::btnCreateService2Click() {
    guardedRun(QStringLiteral("btnCreateService2Click"), [this] { createService(); });
}

// Runs as a chain of conditions: a stored open note, the right, an odometer, a date. Leaving at
// any of them means the service is never requested, since the call that creates it comes after the
// last one.
void NotePage::createService() {
    const Dataset& ds = dataset();
    // The note is tested again because the button's state dates from the last selection, and
    // CLOSED may have been set since.
    if (!ds.isOpen() || ds.isEmpty() || ds.value(u"ID").toInt64(0) < 1 ||
        ds.value(u"CLOSED").isTrue())
        return;
    // The right is checked before the prompts, so a user without it is not asked for values that
    // could not be used.
    if (!app_.rightGranted('N', "msg_25"))
        return;
    const prompt::Answer<double> odometer =
        prompt::askOdometer(app_, {"msg_85", "msg_86", app_.session.working.odometer()});
    if (!odometer.given())
        return;
    const prompt::Answer<QDate> date =
        prompt::askDate(app_, {"msg_85", "msg_94", DateToStr(app_.clock().today(), app_.formats)});
    if (!date.given())
        return;
    const notetoservice::NoteRef note{ds.value(u"ID").toInt64(0), ds.value(u"NAME").toString(),
                                      ds.value(u"ODOMETER").number()};
    // The odometer and date just entered travel separately from the note's own odometer. The
    // current day and time come from the application's clock, as the date prompt's did.
    const std::optional<std::int64_t> service = notetoservice::createService(
        app_.db.connection(), note, app_.session.working.vehicle, {odometer.value, date.value},
        app_.clock().today(), app_.session.StatusUser, app_.clock().now());
    // An empty result means no service was created; the error is shown and the button stays
    // enabled, so the user can try again.
    if (!service) {
        app_.dialogs().showMessage(app_.texts, "msg_85", "msg_37", Dialogs::Kind::Error,
                                   Dialogs::Ok);
        return;
    }
    // Switched off after success, so that a second click on the same selection does not create
    // another service from this note.
    btnCreateService2_->setEnabled(false);
    app_.dialogs().showMessage(app_.texts, "msg_85", "msg_87", Dialogs::Kind::Information,
                               Dialogs::Ok);
}

// ---- Create Maintenance ----------------------------------------------------

void NotePage::notemaintenanceClick() {
    guardedRun(QStringLiteral("notemaintenanceClick"), [this] { makeMaintenance(); });
}

// The note is saved first (whatever its Save decides, the steps go on); the
// Service module is then opened and its page begins a new service with the
// note's values, for the user to complete and save. When the Service page is
// not opened, or begins no new record, nothing is written into any service.
void NotePage::makeMaintenance() {
    // Brings the item's state up to date with the note before relying on it, as the menu may have
    // been filled earlier.
    confirmnotePopup();
    if (!notemaintenance->isEnabled())
        return;
    const Dataset& ds = dataset();
    // The values are copied before the save. ds is a reference to the live dataset, so reading it
    // afterwards would depend on what the save did to the current row.
    const notetoservice::NoteRef note{ds.value(u"ID").toInt64(0), ds.value(u"NAME").toString(),
                                      ds.value(u"ODOMETER").number()};
    btnSaveClick();
    // The names select the module button and the page to open; the values for the new record are
    // worked out from the copied note before the shell is called.
    shell_.openAndBegin(
        {QStringLiteral("mbtn38"), QStringLiteral("tab9"),
         notetoservice::maintenanceValues(note, app_.texts.text("msg_70"), app_.clock().today()),
         QStringLiteral("notemaintenanceClick"), true});
}

// ---- Create Workorder ------------------------------------------------------

void NotePage::noteworkorderClick() {
    guardedRun(QStringLiteral("noteworkorderClick"), [this] { makeWorkOrder(); });
}

// As Create Maintenance, with the Work Order page beginning a new order.
void NotePage::makeWorkOrder() {
    // The same refresh and test as in makeMaintenance, here for the work order item.
    confirmnotePopup();
    if (!noteworkorder->isEnabled())
        return;
    const Dataset& ds = dataset();
    // Only ID and name are taken along, without the odometer that a service gets. They are copied
    // before the save for the same reason as in makeMaintenance.
    const workorders::NoteRef note{ds.value(u"ID").toInt64(0), ds.value(u"NAME").toString()};
    btnSaveClick();
    shell_.openAndBegin(
        {QStringLiteral("mbtn41"), QStringLiteral("tab24"),
         workorders::noteValues(note, app_.texts.text("msg_70"), app_.clock().today()),
         QStringLiteral("noteworkorderClick"), true});
}
