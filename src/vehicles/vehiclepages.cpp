#include "vehicles/vehiclepages.h"

#include "ui/recordpage.h"
#include "vehicles/odometerpage.h"
#include "vehicles/vehicleentry.h"
#include "vehicles/vehiclepage.h"

std::vector<PageRegistration> vehiclePages() {
    return {
        {.page = QStringLiteral("tab1"),
         .homeButtons = {QStringLiteral("btnHome1")},
         .create = makePage<VehiclePage>(),
         .routines = {pageRoutine("DBGrid3", &VehiclePage::DBGrid3CellClick),
                      pageRoutine("LoadVehicleLists", &VehiclePage::LoadVehicleLists)},
         .onEnter = vehicleEntry,
         .onShow = {}},
        // The readings shown are always those of the Main page's vehicle.
        {.page = QStringLiteral("tab14"),
         .homeButtons = {QStringLiteral("btnHome11")},
         .create = makePage<OdometerPage>(),
         .routines = {},
         .onEnter = {},
         .onShow =
             [](QWidget& page, PageShell& shell) {
                 static_cast<OdometerPage&>(page).openForVehicle(shell.currentVehicle());
             }},
    };
}
