#include "tires/tirespages.h"

#include "tires/tirepage.h"
#include "tires/tirespage.h"

using namespace moduledef;

namespace {

// A routine of the inventory, which the Tires page holds.
PageRoutine inventoryRoutine(const char* name, void (TireInventoryPage::*method)()) {
    return {QString::fromLatin1(name),
            [method](QWidget& page) { (static_cast<TiresPage&>(page).inventory()->*method)(); }};
}

} // namespace

std::vector<PageRegistration> tirePages() {
    return {
        {.page = QStringLiteral("tab40"),
         .homeButtons = {QStringLiteral("btnHome43")},
         .create = makePage<TiresPage>(),
         .routines = {inventoryRoutine("DBGrid57", &TireInventoryPage::DBGrid57CellClick),
                      inventoryRoutine("LoadTiresLists", &TireInventoryPage::LoadTiresLists)},
         .onEnter = {},
         .onShow = [](QWidget& page,
                      PageShell& /*shell*/) { static_cast<TiresPage&>(page).wheels()->prepare(); },
         .switches = {{.button = "mbtn33",
                       .page = "tab40",
                       .pageIndex = 40,
                       .key = "tires",
                       .vehicleBound = true,
                       .special = SwitchSpecial::Tires}},
         .pageKeys = {{"tires", "btnHome43", "Tires"}},
         .homeHandlers = {recordHome("btnHome43Click", "btnHome43", "btnSaveTires", "tblTires",
                                     {"btnCancelTires"})},
         .gridColours = {&TireInventoryPage::colourRule(),
                         &TireInventoryPage::historyColourRule()}},
        {.page = QStringLiteral("tab16"),
         .homeButtons = {QStringLiteral("btnHome13")},
         .create = makePage<TirePage>(),
         .routines = {pageRoutine("DBGrid16", &TirePage::DBGrid16CellClick),
                      pageRoutine("LoadTireLists", &TirePage::LoadTireLists)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "btnOldTireModule",
                       .captionButton = "mbtn33",
                       .page = "tab16",
                       .pageIndex = 16,
                       .key = "tire",
                       .vehicleBound = true,
                       .steps = {check("all4"), reload("TIRE", "tblTire"), grid("DBGrid16"),
                                 run("LoadTireLists"), page()},
                       .newButton = "btnNewTire",
                       .newDataset = "tblTire"}},
         .pageKeys = {{"tire", "btnHome13", "Tire"}},
         .homeHandlers = {recordHome("btnHome13Click", "btnHome13", "btnSaveTire", "tblTire",
                                     {"btnCancelTire"})},
         .gridSorts = {&TirePage::sortRule()},
         .gridColours = {&TirePage::colourRule(), &TirePage::costColourRule()}},
    };
}
