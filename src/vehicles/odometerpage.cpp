/*
 * Shows the odometer readings of one vehicle and handles deleting, adding, sorting, exporting and
 * moving through them. The dataset's current record and the grid's highlighted row are two
 * separate positions that must agree: a row change in the grid moves the dataset, and showData
 * moves the grid back to the dataset's record. Handlers therefore do their work first, mostly
 * inside guarded, and call showData afterwards. The vehicle comes from the session's working
 * vehicle, which the delete-all, add and sort handlers read anew on each click.
 */
#include "vehicles/odometerpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/odometer.h"
#include "base/settingskeys.h"
#include "base/typedprompt.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "ui/columnfit.h"
#include "ui/datasetmodel.h"
#include "ui/gridsort.h"
#include "ui/gridstyle.h"
#include "ui/listfilters.h"
#include "ui/recordpage.h"
#include "ui/spreadsheetexport.h"
#include "ui/waitcursor.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "vehicles/vehiclegrids.h"
#include "vehicles/vehiclesdatasets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {} // namespace

OdometerPage::OdometerPage(AppContext& app, PageShell& /*shell*/, QWidget* parent)
    : QWidget(parent), app_(app), dataset_(app.db.dataset(vehicles::tblOdo)) {
    setObjectName(QStringLiteral("tab14"));
    buildWidgets();
    model_ = new DatasetModel(dataset_, app_.formats, DBGrid14);
    model_->setColumns(app_.texts, {{"ID", "title_14_0"},
                                    {"DATE", "title_14_1"},
                                    {"ODOMETER", "title_14_2"},
                                    {"SOURCE", "title_14_3"}});
    model_->setNumberFormat(QStringLiteral("ODOMETER"), QStringLiteral("0.####"));
    DBGrid14->setModel(model_);
    // The working odometer is passed as a function, so it can be read when needed instead of being
    // fixed at construction.
    styleGrid(
        *DBGrid14, *model_, app_, [this] { return app_.session.working.odometer(); },
        &kOdometerColours);
    // Has to follow setModel: the view gets its selection model there, and connectControls
    // connects to it.
    connectControls();
    setRowButtons(false);
}

void OdometerPage::buildWidgets() {
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    btnRefreshOdo_ = namedButton(this, "btnRefreshOdo", "Refresh");
    btnDeleteOdo_ = namedButton(this, "btnDeleteOdo", "Delete");
    btnDeleteAllOdo_ = namedButton(this, "btnDeleteAllOdo", "Delete All");
    top->addWidget(btnRefreshOdo_);
    top->addWidget(btnDeleteOdo_);
    top->addWidget(btnDeleteAllOdo_);
    top->addWidget(namedButton(this, "btnAddOdometer", "Add Manually"));
    top->addSpacing(16);
    top->addWidget(namedButton(this, "btnExport7", "Export"));
    top->addWidget(namedButton(this, "btnFirst6", "First"));
    top->addWidget(namedButton(this, "btnLast6", "Last"));
    top->addStretch();
    // The window leaves the page through its Home button.
    top->addWidget(namedButton(this, "btnHome11", "Main"));
    page->addLayout(top);

    DBGrid14 = new GridView(this);
    DBGrid14->setObjectName(QStringLiteral("DBGrid14"));
    DBGrid14->verticalHeader()->hide();
    DBGrid14->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid14->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid14->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pagelayout::addGrid(page, DBGrid14);
}

void OdometerPage::connectControls() {
    const auto onClick = [this](const char* name, void (OdometerPage::*slot)()) {
        // Buttons are looked up by object name, so each name below must match one given in
        // buildWidgets; findChild returns null for an unknown name.
        connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, slot);
    };
    onClick("btnRefreshOdo", &OdometerPage::btnRefreshOdoClick);
    onClick("btnDeleteOdo", &OdometerPage::btnDeleteOdoClick);
    onClick("btnDeleteAllOdo", &OdometerPage::btnDeleteAllOdoClick);
    onClick("btnAddOdometer", &OdometerPage::btnAddOdometerClick);
    onClick("btnExport7", &OdometerPage::btnExport7Click);
    onClick("btnFirst6", &OdometerPage::btnFirst6Click);
    onClick("btnLast6", &OdometerPage::btnLast6Click);
    connect(DBGrid14, &QTableView::clicked, this, &OdometerPage::DBGrid14CellClick);
    connect(DBGrid14->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &OdometerPage::DBGrid14TitleClick);
    // The highlighted row is the current reading, also when moved to by keys.
    connect(DBGrid14->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const int row = current.row();
                // Grid rows count from 0 and records from 1, so row 4 is record 5. A model reset
                // can leave no current row, which arrives as -1 and is ignored. Comparing the
                // numbers first also stops the echo when syncGrid has just highlighted the
                // dataset's own record.
                if (dataset_.isOpen() && row >= 0 && row < dataset_.recordCount() &&
                    dataset_.recNo() != row + 1)
                    guarded(app_.report, "DBGrid14CellClick", [&] { dataset_.setRecNo(row + 1); });
            });
}

QPushButton* OdometerPage::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

// The handlers write readings to the database themselves, so no save button is ever reported as
// enabled.
bool OdometerPage::saveEnabled(const QString& /*saveButton*/) const {
    return false;
}

void OdometerPage::cancel(const QString& /*cancelButton*/) {}

void OdometerPage::openForWorkingVehicle() {
    openForVehicle(app_.session.working.vehicle);
}

void OdometerPage::openForVehicle(const QString& vehicle) {
    // Closed before the query changes, then opened again with the vehicle bound as a parameter, so
    // quotes in its name cannot break the SQL. There is no guarded here: a failure reaches the
    // caller.
    dataset_.close();
    dataset_.setSql(QStringLiteral("SELECT * FROM ODOREADING WHERE VEHICLEID = :vehicle"),
                    {{QStringLiteral(":vehicle"), Value(vehicle)}});
    dataset_.open(app_.db.connection());
    // The row buttons stay off until a click on a stored reading turns them on.
    setRowButtons(false);
    showData();
    fitColumns();
}

void OdometerPage::showData() {
    // Resetting the model clears the view's current row and selection, so syncGrid must come
    // second to restore the highlight.
    model_->reset();
    syncGrid();
}

void OdometerPage::syncGrid() {
    if (!dataset_.isOpen() || dataset_.recNo() < 1)
        return;
    // Record 3 is highlighted as row 2. The flags drop the former selection and select the whole
    // row.
    DBGrid14->selectionModel()->setCurrentIndex(model_->index(dataset_.recNo() - 1, 0),
                                                QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
}

// Measured on a few rows at either end and around the current one, so a
// vehicle's years of readings cost no more than a few, and its newest,
// longest odometers show whole.
void OdometerPage::fitColumns() {
    fitListColumns(*DBGrid14);
}

void OdometerPage::setRowButtons(bool on) {
    btnRefreshOdo_->setEnabled(on);
    btnDeleteOdo_->setEnabled(on);
    btnDeleteAllOdo_->setEnabled(on);
}

// ---- handlers ---------------------------------------------------------------

// A stored reading enables the buttons that act on readings; anywhere else
// they go off and unsaved changes of the list are dropped.
void OdometerPage::DBGrid14CellClick() {
    bool dropped = false;
    guarded(app_.report, "DBGrid14CellClick", [&] {
        const QModelIndex current = DBGrid14->currentIndex();
        // The dataset is moved first, because the check below reads the ID of its current record.
        if (dataset_.isOpen() && current.isValid() && current.row() < dataset_.recordCount())
            dataset_.setRecNo(current.row() + 1);
        // A missing ID reads as 0 and so counts as not stored.
        const bool stored =
            dataset_.isOpen() && !dataset_.isEmpty() && dataset_.value(u"ID").toInt64(0) > 0;
        setRowButtons(stored);
        if (!stored && dataset_.isOpen()) {
            dataset_.cancelUpdates();
            // Set only once cancelUpdates has returned, so the grid is redrawn only when changes
            // were really dropped.
            dropped = true;
        }
    });
    if (dropped)
        showData();
}

void OdometerPage::DBGrid14TitleClick(int column) {
    guarded(app_.report, "DBGrid14TitleClick", [&] {
        const QString field = model_->fieldAt(column);
        // A column without a field leaves the sorting as it is.
        if (field.isEmpty())
            return;
        titleClick(app_.db, kOdometerSort, field, app_.session.working.vehicle);
    });
    showData();
}

void OdometerPage::btnRefreshOdoClick() {
    guarded(app_.report, "btnRefreshOdoClick", [this] { refresh(); });
    // Kept outside refresh, which has several early returns; the highlight is restored whichever
    // one is taken.
    showData();
}

// Notes the current position, asks about pending changes if the settings want that, reloads, and
// then goes back to the noted position.
void OdometerPage::refresh() {
    WaitCursor wait;

    const bool open = dataset_.isOpen();
    // Read before the reload, which replaces the rows. The ID is only tested for being empty; the
    // way back goes by record number.
    const QString keptId = open ? dataset_.value(u"ID").toString() : QString();
    const int keptRecNo = open ? dataset_.recNo() : 0;
    // Either an edit in progress or changes not yet applied count as pending.
    const bool pending = open && (dataset_.isEditing() || dataset_.changeCount() > 0);
    if (pending && app_.ini.get(keys::ConfirmNoSave)) {
        // The wait cursor is lifted while the question is open and put back for the reload.
        // Declining leaves the list and its pending changes alone.
        wait.release();
        if (!app_.dropEditsConfirmed())
            return;
        wait.hold();
    }
    app_.db.RefreshAll();
    setRowButtons(false);
    model_->reset();
    fitColumns();

    // Back to the row number the user was on. An emptied list has no row to
    // return to; a shorter one has lost the row from view.
    if (keptId.isEmpty() || keptRecNo < 1 || !dataset_.isOpen() || dataset_.isEmpty())
        return;
    // From record 7, a reload that yields 9 rows returns to record 7, even if another reading now
    // stands there. With 5 rows left, 7 is out of range and the message below appears instead.
    if (keptRecNo <= dataset_.recordCount()) {
        dataset_.setRecNo(keptRecNo);
        return;
    }
    wait.release();
    app_.dialogs().showMessage(app_.texts, "msg_122", "msg_228", Dialogs::Kind::Warning,
                               Dialogs::Ok);
}

void OdometerPage::btnDeleteOdoClick() {
    guarded(app_.report, "btnDeleteOdoClick", [this] {
        // The right is checked before anything is asked. Each return leaves only the lambda, so
        // showData still runs.
        if (!app_.rightGranted('D', "msg_27"))
            return;
        if (!dataset_.isOpen() || dataset_.isEmpty())
            return;
        if (app_.dialogs().showMessage(app_.texts, "msg_15", "msg_19", Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        // Removes the dataset's current record, which is the highlighted one as long as grid and
        // dataset agree; applyUpdates then carries the deletion to the database.
        dataset_.deleteRecord();
        dataset_.applyUpdates(app_.db.connection());
        setRowButtons(false);
        model_->reset();
        fitColumns();
    });
    showData();
}

// Removes the readings of the page's vehicle; other vehicles keep theirs.
void OdometerPage::btnDeleteAllOdoClick() {
    bool deleted = false;
    guarded(app_.report, "btnDeleteAllOdoClick", [&] {
        if (!app_.rightGranted('D', "msg_27"))
            return;
        if (app_.dialogs().showMessage(app_.texts, "msg_15", "msg_19", Dialogs::Kind::Confirmation,
                                       Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        // Works on the database directly, past the dataset, so the list still holds the old rows
        // until it is refreshed.
        odoregister::deleteVehicleReadings(app_.db.connection(), app_.session.working.vehicle);
        deleted = true;
    });
    // The refresh click reloads the list and calls showData itself. If the list is then empty,
    // refresh ends without the message about a lost row. After a refusal or an error only the
    // highlight is restored.
    if (deleted)
        btnRefreshOdoClick();
    else
        showData();
}

// A reading typed by hand is stored as typed, also below the current
// odometer; it needs the save right and a selected vehicle.
void OdometerPage::btnAddOdometerClick() {
    guarded(app_.report, "btnAddOdometerClick", [this] {
        if (!app_.rightGranted('S', "msg_26"))
            return;
        const QString vehicle = app_.session.working.vehicle;
        // Checked before the prompt, so the user does not type a value that has no vehicle to
        // belong to.
        if (vehicle.isEmpty()) {
            app_.dialogs().showMessage(app_.texts, "msg_24", "msg_36", Dialogs::Kind::Warning,
                                       Dialogs::Ok);
            return;
        }
        const prompt::Answer<double> typed = prompt::askOdometer(app_, {"msg_91", "msg_92"});
        // Both a dismissed prompt and an answer without a number end here, with nothing stored.
        if (!typed.given() || !typed.value)
            return;
        const double value = *typed.value;
        odoregister::appendReading(app_.db.connection(),
                                   {vehicle, value, app_.texts.text("msg_93")},
                                   {app_.session.StatusUser, app_.clock().now()});
        // An open list keeps its query and is only refreshed; a closed one is opened for the
        // vehicle that got the reading.
        if (dataset_.isOpen())
            dataset_.refresh();
        else
            openForVehicle(vehicle);
        // Runs last, when the new reading is already stored.
        odoregister::CalcOdo(app_);
    });
    showData();
}

void OdometerPage::btnExport7Click() {
    // Not wrapped in guarded: the exporter receives the report object and the handler's name
    // itself.
    SpreadsheetExport(app_.texts, app_.formats, app_.platform, app_.report)
        .run("btnExport7Click", dataset_);
    showData();
}

void OdometerPage::btnFirst6Click() {
    // navigate moves only the dataset, and showData brings the highlight along. Among 200
    // readings, First ends on row 0 and Last, below, on row 199.
    guarded(app_.report, "btnFirst6Click", [this] { navigate(dataset_, NavigationMove::First); });
    showData();
}

void OdometerPage::btnLast6Click() {
    guarded(app_.report, "btnLast6Click", [this] { navigate(dataset_, NavigationMove::Last); });
    showData();
}
