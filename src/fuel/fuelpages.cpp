#include "fuel/fuelpages.h"

#include "fuel/fuelentry.h"
#include "fuel/fuelgrids.h"
#include "fuel/fuelpage.h"
#include "fuel/fuelpricepage.h"
#include "fuel/tankcontentpage.h"

using namespace moduledef;

namespace {

// The price date shows today and the list is empty until Run.
void fuelPriceEntry(PageEntry& entry) {
    entry.runRoutine(QStringLiteral("PrepareFuelPrice"));
    entry.showPage();
    entry.setActiveModule();
}

} // namespace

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
             .gridColours = {&kFuelColours}},
            {.page = QStringLiteral("tab37"),
             .homeButtons = {QStringLiteral("btnHome39")},
             .create = makePage<FuelPricePage>(),
             .routines = {pageRoutine("PrepareFuelPrice", &FuelPricePage::PrepareFuelPrice)},
             .onEnter = fuelPriceEntry,
             .onShow = {},
             .switches = {{.button = "mbtn24",
                           .page = "tab37",
                           .pageIndex = 37,
                           .key = "fuelprice",
                           .vehicleBound = false,
                           .special = SwitchSpecial::OnEnter}},
             // btnHome39 shares the Calculator's Home handler.
             .pageKeys = {{"fuelprice", "btnHome39", "Fuel Price"}}},
            {.page = QStringLiteral("tab46"),
             .homeButtons = {QStringLiteral("btnHome48")},
             .create = makePage<TankContentPage>(),
             .routines = {},
             .onEnter = {},
             .onShow = {},
             .switches = {{.button = "btnReports",
                           .page = "tab46",
                           .pageIndex = 46,
                           .key = "fuelreporting",
                           .vehicleBound = true,
                           .steps = {page()}}},
             .pageKeys = {{"fuelreporting", "btnHome48", "Fuel Content"}},
             .homeHandlers = {leaveOnlyHome("btnHome48Click", {"btnHome48"})}}};
}
