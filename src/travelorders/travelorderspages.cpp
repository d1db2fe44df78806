/*
 * Tells the page registry where the travel order page belongs, how it is created and which steps
 * open it. Its declaration and its sort and colour rules come from TravelOrderPage itself, so the
 * page and its registration cannot disagree about them.
 */
#include "travelorders/travelorderspages.h"

#include "travelorders/travelorderpage.h"
#include "travelorders/travelordersdatasets.h"

using namespace moduledef;

// The steps are listed in working order: the dataset is reloaded first, so that the row click acts
// on fresh rows, then the lists are loaded, and page() comes last.
std::vector<PageRegistration> travelOrderPages() {
    return {
        {.place = {45, "Travel Order"},
         .declaration = &TravelOrderPage::pageDeclaration,
         .datasets = {&travelorders::tblTravelOrder},
         .create = makePage<TravelOrderPage>(),
         .ribbon = {{.button = "btnTravelOrder",
                     .pane = "spkpanel10",
                     .slot = 11,
                     .caption = "Travel Order",
                     .enabled = true}},
         .switches = {{.button = "btnTravelOrder",
                       .module = 50,
                       .key = "travelorder",
                       .vehicleBound = true,
                       .steps = {reload(travelorders::tblTravelOrder),
                                 run<&TravelOrderPage::DBGrid73CellClick>(),
                                 run<&TravelOrderPage::LoadTravelOrderLists>(), page()}}},
         .pageKeys = {{.key = "travelorder"}},
         // btnHome47 leaves the page as its own Home button does: pending
         // edits are dropped only after the user agreed; the handler keeps
         // that button's name.
         .homeExtras =
             [](HomeHandler& h) {
                 h.handler = "btnHome47Click";
                 // Both buttons share the one handler; btnHome49 is the home button named in
                 // pageDeclaration.
                 h.buttons = {"btnHome47", "btnHome49"};
             },
         .gridSorts = {&TravelOrderPage::sortRule()},
         .gridColours = {&TravelOrderPage::colourRule()}},
    };
}
