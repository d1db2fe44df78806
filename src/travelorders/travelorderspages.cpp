#include "travelorders/travelorderspages.h"

#include "travelorders/travelorderpage.h"

using namespace moduledef;

std::vector<PageRegistration> travelOrderPages() {
    // Both Home buttons of the page leave it as a record page's does: pending
    // edits are dropped only after the user agreed.
    HomeHandler home = recordHome("btnHome47Click", "btnHome49", "btnSaveTravelOrder",
                                  "tblTravelOrder", {"btnCancelTravelOrder"});
    home.buttons = {"btnHome47", "btnHome49"};
    return {
        {.page = QStringLiteral("tab45"),
         .homeButtons = {QStringLiteral("btnHome49")},
         .create = makePage<TravelOrderPage>(),
         .routines = {pageRoutine("DBGrid73", &TravelOrderPage::DBGrid73CellClick),
                      pageRoutine("LoadTravelOrderLists", &TravelOrderPage::LoadTravelOrderLists)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "btnTravelOrder",
                       .page = "tab45",
                       .pageIndex = 45,
                       .key = "travelorder",
                       .vehicleBound = true,
                       .steps = {reload("TRAVELORDER", "tblTravelOrder"), grid("DBGrid73"),
                                 run("LoadTravelOrderLists"), page()}}},
         .pageKeys = {{"travelorder", "btnHome47", "Travel Order"}},
         .homeHandlers = {home},
         .gridSorts = {&TravelOrderPage::sortRule()},
         .gridColours = {&TravelOrderPage::colourRule()}},
    };
}
