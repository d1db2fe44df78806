#include "vehicles/vehiclepage.h"

#include "base/appcontext.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "fleet/fleetbooking.h"
#include "ui/formtable.h"
#include "vehicles/vehiclegrids.h"
#include "vehicles/vehiclerecord.h"

#include <QTabWidget>
#include <QTableView>

#include <optional>

namespace {

// The tab of the units, where the fuel types are chosen.
constexpr int kUnitTab = 4;
// The tab New shows.
constexpr int kGeneralTab = 1;

} // namespace

RecordPage::Declaration VehiclePage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab1");
    d.dataset = &moduledata::tblVehicle;
    d.exportButton = QStringLiteral("btnExport22");
    // The columns the export writes, in its order.
    d.exportColumns =
        QStringLiteral(
            "ID PLATE IDNAME YEAR MAKER MODEL ACTIVE VIN TYPE CATEGORY GROUP STATUS LOCATION "
            "RENEWAL "
            "FUELTYPE1 FUELTYPE2 DISTANCEUNIT QUANTITYUNIT1 QUANTITYUNIT2 CONSUMPTION ENGINE "
            "ENGINEID TRANSMISSION COLOR TIRESIZE PURCHASEDATE PURCHASEODOMETER PURCHASEFROM "
            "PURCHASEPRICE PRICEPAID PRICEBALANCE PAYMENTFREQUENCY PAYMENTFROM PAYMENTTO "
            "PAYMENTCOST WARRANTYDATE WARRANTYODOMETER ASSISTANCEDATE WARRANTYBODY ODOMETERTYPE "
            "CURRENTODOMETER DRIVER LEASINGFREQUENCY LEASINGCOST LEASINGFROM LEASINGTO INSURER "
            "INSURANCECOMPANY INSURANCEREFERENCE INSURANCEDATE INSURANCEDUEDATE INSURANCEFREQUENCY "
            "INSURANCECOST INSURANCENOTE LASTINSPECTION NEXTINSPECTION PRIOROWNERNAME "
            "PRIOROWNERADDRESS SOLDTONAME SOLDTOADDRESS SOLDDATE SOLDPRICE DEPRECIATION "
            "ACTUALVALUE "
            "MEASURE1 MEASURE2 ENGINESIZE HP KW FUELTANK SITE")
            .split(QLatin1Char(' '));
    d.record = QStringLiteral("Vehicle");
    d.grid = QStringLiteral("DBGrid3");
    d.list = recordlist::kVehicles;
    d.sortRule = &kVehicleSort;
    d.colourRule = &kVehicleColours;
    d.gridColumns = {QStringLiteral("ID"),    QStringLiteral("PLATE"), QStringLiteral("IDNAME"),
                     QStringLiteral("YEAR"),  QStringLiteral("MAKER"), QStringLiteral("MODEL"),
                     QStringLiteral("ACTIVE")};
    d.columnTitles = {{"ID", "title_3_0"},    {"PLATE", "title_3_1"}, {"IDNAME", "title_3_2"},
                      {"YEAR", "title_3_3"},  {"MAKER", "title_3_4"}, {"MODEL", "title_3_5"},
                      {"ACTIVE", "title_3_6"}};
    d.editHandler = QStringLiteral("dbvehiclenameChange");
    d.gridHandler = QStringLiteral("DBGrid3CellClick");
    d.homeButton = QStringLiteral("btnHome1");
    d.subTabs = QStringLiteral("vehiclepage");
    d.newTab = kGeneralTab;
    d.filter = RecordDeclaration::ListFilter{{QStringLiteral("vehicleall"),
                                              QStringLiteral("vehicleactive"),
                                              QStringLiteral("vehicleinactive")},
                                             QStringLiteral("ACTIVE"),
                                             FilterScope::None};
    d.site = SiteBinding::Current;
    d.keyControls = {QStringLiteral("dbvehiclename")};
    d.keysRequired = true;
    d.odometerFields = {{QStringLiteral("PURCHASEODOMETER"), "msg_59"}};
    d.odometerVehicleField = QStringLiteral("IDNAME");
    d.pictures = {{QStringLiteral("picvehicle"), QStringLiteral("lblchangevehiclepic"),
                   QStringLiteral("lbclearvehiclepic")}};
    // A rename and its fleet bookings are stored together.
    d.commit = Commit::Whole;
    return d;
}

VehiclePage::VehiclePage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    vehiclepage = static_cast<QTabWidget*>(buildPage(vehicleForm()));
    DBGrid3 = grid();
    buildRecordTabs();
    // The payment and accessory tabs are widgets of their own, made after
    // the form was bound: their combo boxes get their buttons now.
    placeQuickAddButtons();
}

VehiclePage::~VehiclePage() = default;

// ---- handlers --------------------------------------------------------------

void VehiclePage::DBGrid3CellClick() {
    gridCellClick();
}

void VehiclePage::LoadVehicleLists() {
    guardedRun(QStringLiteral("LoadVehicleLists"), [this] { loadLists(); });
}

void VehiclePage::loadLists() {
    runListLoader(QStringLiteral("LoadVehicleLists"));
}

void VehiclePage::fillNewRecord() {
    RecordPage::fillNewRecord();
    dataset().setValue(u"IDNAME", Value(QString()));
}

// Every list reads the saved vehicle again (other lists show its name, the
// Main page offers only active vehicles), and its own lists follow it.
void VehiclePage::afterSave() {
    app_.db.RefreshAll();
    Dataset& active = app_.db.dataset(moduledata::tblActiveVehicle);
    if (active.isOpen())
        active.refresh();
    showData();
    selectRow();
    shell_.ShowMainReminder();
}

// The refusals that the required name leaves: a vehicle needs its fuel type
// for the fuel module, and its name must be quotable.
bool VehiclePage::validate() {
    const std::optional<vehiclerecord::SaveRefusal> refusal = vehiclerecord::saveRefusal(
        FieldBinder::controlText(findChild<QWidget*>(QStringLiteral("dbvehiclename"))),
        FieldBinder::controlText(findChild<QWidget*>(QStringLiteral("dbvehiclefueltype1"))));
    if (!refusal)
        return true;
    const vehiclerecord::RefusalMessage message = vehiclerecord::refusalMessage(*refusal);
    app_.dialogs().showMessage(app_.texts, message.captionId, message.textId,
                               *refusal == vehiclerecord::SaveRefusal::IllegalCharacter
                                   ? Dialogs::Kind::Error
                                   : Dialogs::Kind::Warning,
                               Dialogs::Ok);
    if (*refusal == vehiclerecord::SaveRefusal::MissingFuelType) {
        vehiclepage->setCurrentIndex(kUnitTab);
        findChild<QWidget*>(QStringLiteral("dbvehiclefueltype1"))->setFocus();
    }
    return false;
}

// A saved purchase odometer is compared with the saved vehicle's own
// readings, not with the odometer of the vehicle chosen on the Main page. A
// vehicle without readings stands at 0, so its purchase odometer becomes its
// first reading.
// A renamed vehicle takes its fleet bookings along (the database carries
// every other record that names it), in the commit of the vehicle itself.
void VehiclePage::beforePost() {
    const Dataset& ds = dataset();
    renamedFrom_.clear();
    if (ds.state() != Dataset::State::Edit)
        return;
    const QString old = ds.row(ds.recNo() - 1).oldValue(ds.columnIndex(u"IDNAME")).toString();
    if (old != ds.value(u"IDNAME").toString())
        renamedFrom_ = old;
}

void VehiclePage::afterCommit() {
    if (renamedFrom_.isEmpty())
        return;
    fleetbooking::carryVehicleRename(app_.db.connection(), renamedFrom_,
                                     dataset().value(u"IDNAME").toString());
    renamedFrom_.clear();
}

QString VehiclePage::comparisonOdometer() const {
    const std::optional<double> highest =
        vehiclerecord::highestReading(app_.db.connection(), dataset().value(u"IDNAME").toString());
    return FloatToStr(highest.value_or(0.0), app_.formats);
}

// A vehicle goes with its wheel configuration, in one transaction; any other
// record of the vehicle keeps it (the database refuses the delete).
void VehiclePage::storeDeletion() {
    Dataset& ds = dataset();
    if (ds.isEditing())
        ds.cancel();
    if (!ds.isOpen() || ds.isEmpty())
        return;
    const Row row = ds.row(ds.recNo() - 1);
    const Value id = row.oldValue(ds.columnIndex(u"ID"));
    if (id.isNull())
        return;
    vehiclerecord::deleteVehicle(app_.db.connection(), id.toInt64(0),
                                 row.oldValue(ds.columnIndex(u"IDNAME")).toString());
    ds.refresh();
    // The Main page's list at once; the Tires page reads the wheel
    // configuration again when it is next entered.
    Dataset& active = app_.db.dataset(moduledata::tblActiveVehicle);
    if (active.isOpen())
        active.refresh();
}

// Changes cached for another vehicle are dropped; the clicked vehicle's own
// lists are opened.
void VehiclePage::onRowSelected() {
    Dataset& ds = dataset();
    if (ds.changeCount() > 0) {
        ds.cancelUpdates();
        showData();
    }
    openVehicleRecords(ds.value(u"IDNAME").toString());
}
