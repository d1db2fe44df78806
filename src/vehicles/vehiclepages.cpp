#include "vehicles/vehiclepages.h"

#include "ui/recordpage.h"
#include "vehicles/odometerpage.h"
#include "vehicles/vehicleentry.h"
#include "vehicles/vehiclegrids.h"
#include "vehicles/vehiclepage.h"

using namespace moduledef;

std::vector<PageRegistration> vehiclePages() {
    HomeHandler vehicleHome =
        recordHome("btnHome1Click", "btnHome1", "btnSaveVehicle", "tblVehicle",
                   {"btnCancelVehicle", "btnCancelReminder", "btnCancelLicense"});
    vehicleHome.afterLeave = {{LeaveStep::Kind::Grid, "DBGrid8"}};
    HomeHandler odometerHome = leaveOnlyHome("btnHome11Click", {"btnHome11"});
    odometerHome.tests = {{LeaveTest::Kind::Changes, "tblOdo", {}}};
    return {
        {.page = QStringLiteral("tab1"),
         .homeButtons = {QStringLiteral("btnHome1")},
         .create = makePage<VehiclePage>(),
         .routines = {pageRoutine("DBGrid3", &VehiclePage::DBGrid3CellClick),
                      pageRoutine("LoadVehicleLists", &VehiclePage::LoadVehicleLists)},
         .onEnter = vehicleEntry,
         .onShow = {},
         .switches = {{.button = "mbtn30",
                       .page = "tab1",
                       .pageIndex = 1,
                       .key = "vehicle",
                       .newButton = "btnNewVehicle",
                       .newDataset = "tblVehicle",
                       .special = SwitchSpecial::OnEnter}},
         .pageKeys = {{"vehicle", "btnHome1", "Vehicle"}},
         .homeHandlers = {vehicleHome},
         // The Vehicle page's list and those of the vehicle's records.
         .gridSorts = {&kVehicleSort},
         .gridColours = {&kVehicleColours, &kPaymentColours, &kAccessoryColours, &kPictureColours,
                         &kInsuranceColours, &kLicenseColours, &kWarrantyColours,
                         &kSpecificationColours, &kEmissionColours}},
        // The readings shown are always those of the Main page's vehicle.
        {.page = QStringLiteral("tab14"),
         .homeButtons = {QStringLiteral("btnHome11")},
         .create = makePage<OdometerPage>(),
         .routines = {},
         .onEnter = {},
         .onShow =
             [](QWidget& page, PageShell& /*shell*/) {
                 static_cast<OdometerPage&>(page).openForWorkingVehicle();
             },
         .switches = {{.button = "mbtn43",
                       .page = "tab14",
                       .pageIndex = 14,
                       .key = "odometer",
                       .vehicleBound = true,
                       .steps = {reload("ODOREADING", "tblOdo"), page()}}},
         .pageKeys = {{"odometer", "btnHome11", "Odometer"}},
         .homeHandlers = {odometerHome},
         .gridSorts = {&kOdometerSort},
         .gridColours = {&kOdometerColours}},
    };
}
