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
         .declaration = &TireInventoryPage::pageDeclaration,
         .create = makePage<TiresPage>(),
         .routines = {inventoryRoutine("DBGrid57", &TireInventoryPage::DBGrid57CellClick),
                      inventoryRoutine("LoadTiresLists", &TireInventoryPage::LoadTiresLists)},
         .onEnter = {},
         .onShow = [](QWidget& page,
                      PageShell& /*shell*/) { static_cast<TiresPage&>(page).wheels()->prepare(); },
         .switches = {{.button = "mbtn33",
                       .pageIndex = 40,
                       .key = "tires",
                       .vehicleBound = true,
                       .special = SwitchSpecial::Tires}},
         .pageKeys = {{.key = "tires", .pageCaption = "Tires"}},
         .gridColours = {&TireInventoryPage::colourRule(),
                         &TireInventoryPage::historyColourRule()}},
        {.declaration = &TirePage::pageDeclaration,
         .create = makePage<TirePage>(),
         .routines = {pageRoutine("DBGrid16", &TirePage::DBGrid16CellClick),
                      pageRoutine("LoadTireLists", &TirePage::LoadTireLists)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "btnOldTireModule",
                       .captionButton = "mbtn33",
                       .pageIndex = 16,
                       .key = "tire",
                       .vehicleBound = true,
                       .steps = {check("all4"), reload("TIRE", "tblTire"), grid("DBGrid16"),
                                 run("LoadTireLists"), page()},
                       .newButton = "btnNewTire",
                       .newDataset = "tblTire"}},
         .pageKeys = {{.key = "tire", .pageCaption = "Tire"}},
         .gridSorts = {&TirePage::sortRule()},
         .gridColours = {&TirePage::colourRule(), &TirePage::costColourRule()}},
    };
}
