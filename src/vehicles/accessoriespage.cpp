/*
 * Lists one vehicle's accessories and lets the user add or delete them. The declaration names the
 * dataset, grid and buttons RecordPage works with, and the form builds widgets under those same
 * names, so a name changed in one place must change in the other. openFor binds the vehicle's
 * name, opens the dataset and fills the combo; addAccessory later appends to that same dataset,
 * taking the vehicle from pageVehicle.
 */
#include "vehicles/accessoriespage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"
#include "ui/widgets/lookupcombo.h"
#include "vehicles/vehiclegrids.h"
#include "vehicles/vehiclepayments.h"
#include "vehicles/vehiclesdatasets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shared by the declaration and the form, so that the grid built is the grid the declaration
// refers to.
constexpr char kGrid[] = "DBGrid25";

RecordPage::Declaration accessoriesDeclaration() {
    RecordPage::Declaration d;
    d.list = recordlist::kDetails;
    d.page = QStringLiteral("tsAccessories");
    d.dataset = &vehicles::tblAccessory;
    d.record = QStringLiteral("Accessory");
    // Add takes the place of New and Save: the page has no such buttons.
    d.buttons = RecordPage::Declaration::ButtonNames{
        .newButton = {},
        .saveButton = {},
        .deleteButton = QStringLiteral("btnDeleteAccessory"),
        .cancelButton = QStringLiteral("btnCancelAccessory"),
        .refreshButton = QStringLiteral("btnRefreshAccessory")};
    d.grid = QString::fromLatin1(kGrid);
    d.colourRule = &kAccessoryColours;
    d.gridColumns = {QStringLiteral("ID"), QStringLiteral("ACCESSORY"), QStringLiteral("NOTE"),
                     QStringLiteral("ACTIVE")};
    d.columnTitles = {{"ID", "title_25_0"},
                      {"ACCESSORY", "title_25_1"},
                      {"NOTE", "title_25_2"},
                      {"ACTIVE", "title_25_3"}};
    d.gridHandler = QStringLiteral("DBGrid25CellClick");
    // Must come after kDetails is copied into d.list, because that assignment would overwrite it.
    d.list.stamps = false;
    d.parentDataset = &moduledata::tblVehicle;
    return d;
}

// The combo and the note describe the accessory to add; they are not bound
// to the listed rows.
form::Form accessoriesForm(LookupCombo*& accessory, QLineEdit*& note, QPushButton*& add) {
    form::Builder f;
    f.lookup("dbaccessorylist", "Accessory", nullptr)
        .offers(offers::list(25))
        .plus("btnadd27")
        .plusLeft()
        .to(accessory);
    f.text("dbaccessorynote", "Note", nullptr).to(note);
    f.button("btnAddAccessory", "Add").to(add);
    f.beside().button("btnCancelAccessory", "Cancel");
    f.beside().button("btnRefreshAccessory", "Refresh");
    f.beside().button("btnDeleteAccessory", "Delete");
    f.grid(kGrid);
    return f.form();
}

// An id of 0 or below counts as no stored vehicle.
bool vehicleStored(AppContext& app) {
    return vehiclepayments::pageVehicle(app.db).id > 0;
}

} // namespace

AccessoriesPage::AccessoriesPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, accessoriesDeclaration(), shell, parent) {
    QPushButton* add = nullptr;
    auto* page = new QVBoxLayout(this);
    // The form hands its widgets back through the three references. The add pointer starts as
    // null, so its click can be connected only after this step.
    page->addWidget(form::build(accessoriesForm(dbaccessorylist_, dbaccessorynote_, add), this,
                                app_.formats, app_.texts),
                    1);
    attach({});
    grid()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(add, &QPushButton::clicked, this, &AccessoriesPage::btnAddAccessoryClick);
}

// The vehicle's name is bound, so any IDNAME (O'Neil's van) selects its own rows.
void AccessoriesPage::openFor(const QString& vehicleIdName) {
    guardedRun(QStringLiteral("openFor"), [this, &vehicleIdName] {
        Dataset& ds = dataset();
        ds.close();
        ds.setSql(QStringLiteral("SELECT * FROM ACCESSORY WHERE VEHICLEID = :vehicle"),
                  {{QStringLiteral(":vehicle"), Value(vehicleIdName)}});
        ds.open(app_.db.connection());
        setButtons(true, false, false, false, false);
        showData();
        // Called directly, not through loadVehicleLists, because this code already runs inside
        // guardedRun.
        loadLists();
    });
}

void AccessoriesPage::btnAddAccessoryClick() {
    guardedRun(QStringLiteral("btnAddAccessoryClick"), [this] { addAccessory(); });
}

void AccessoriesPage::addAccessory() {
    if (!app_.rightGranted('S', "msg_26"))
        return;
    const vehiclepayments::PageVehicle vehicle = vehiclepayments::pageVehicle(app_.db);
    const QString accessory = dbaccessorylist_->currentText();
    // Without a stored vehicle or an accessory text the click ends here, before pending changes
    // are touched.
    if (vehicle.id <= 0 || accessory.isEmpty())
        return;
    Dataset& ds = dataset();
    // Only the new row is written: whatever an earlier failed operation left
    // pending goes first, and a row the database refuses does not stay behind.
    ds.cancel();
    ds.cancelUpdates();
    ds.append();
    // The row is keyed by the vehicle's name, the value openFor filters on; the numeric id only
    // serves for the check above.
    ds.setValue(u"VEHICLEID", Value(vehicle.idName));
    ds.setValue(u"ACCESSORY", Value(accessory));
    ds.setValue(u"NOTE", Value(dbaccessorynote_->text()));
    ds.setValue(u"ACTIVE", Value(true));
    ds.post();
    try {
        ds.applyUpdates(app_.db.connection());
    } catch (...) {
        ds.cancelUpdates();
        // Passed on so that guardedRun in btnAddAccessoryClick ends the operation; the refresh and
        // redisplay below are then skipped.
        throw;
    }
    setButtons(true, false, false, false, false);
    ds.refresh();
    showData();
}

void AccessoriesPage::loadVehicleLists() {
    guardedRun(QStringLiteral("LoadVehicleLists"), [this] { loadLists(); });
}

void AccessoriesPage::loadLists() {
    runListLoader(QStringLiteral("LoadVehicleLists"));
}

// Moves the dataset to the grid's current row, if there is one, before setting the buttons. The
// last three flags depend on the vehicle: with id 12 they are on, with id 0 the call equals the
// one made after opening.
void AccessoriesPage::selectRow() {
    if (grid()->currentIndex().isValid())
        moveToGridRow(grid()->currentIndex().row());
    const bool on = vehicleStored(app_);
    setButtons(true, false, on, on, on);
}
