#include "fuel/fuelpages.h"

#include "fuel/fuelentry.h"
#include "fuel/fuelgrids.h"
#include "fuel/fuelpage.h"

using namespace moduledef;

std::vector<PageRegistration> fuelPages() {
    return {{.page = QStringLiteral("tab2"),
             .homeButtons = {QStringLiteral("btnHome2")},
             .create = makePage<FuelPage>(),
             .routines = {pageRoutine("DBGrid2", &FuelPage::DBGrid2CellClick),
                          pageRoutine("LoadFuelLists", &FuelPage::LoadFuelLists),
                          pageRoutine("FuelStat", &FuelPage::FuelStat)},
             .onEnter = fuelEntry,
             .onShow = {},
             .switches = {{.button = "mbtn31",
                           .page = "tab2",
                           .pageIndex = 2,
                           .key = "fuel",
                           .vehicleBound = true,
                           .newButton = "btnNewFuel",
                           .newDataset = "tblFuel",
                           .special = SwitchSpecial::OnEnter}},
             .pageKeys = {{"fuel", "btnHome2", "Fuel"}},
             .homeHandlers = {recordHome("btnHome2Click", "btnHome2", "btnSaveFuel", "tblFuel",
                                         {"btnCancelFuel"})},
             .gridSorts = {&kFuelSort},
             .gridColours = {&kFuelColours}}};
}
