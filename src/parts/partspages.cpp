/*
 * Describes the Part page to the page registry in one entry: how it is created, which datasets it
 * uses and what its ribbon button runs. The names mbtn16 and partlist recur within the entry and
 * must stay the same in each place.
 */
#include "parts/partspages.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "parts/partgrids.h"
#include "parts/partpage.h"
#include "parts/partsdatasets.h"

using namespace moduledef;

std::vector<PageRegistration> partPages() {
    // In the switch steps the lists load before the page step, and the kit grid's click routine is
    // set to run after the key.
    return {
        {.place = {13, "Part"},
         .declaration = &PartPage::pageDeclaration,
         .datasets = {&parts::tblPart, &parts::tblPartKit, &parts::tblPartKitItem},
         .create = makePage<PartPage>(),
         .ribbon = {{.button = "mbtn16",
                     .pane = "spkpanel13",
                     .slot = 2,
                     .caption = "Partlist",
                     .textId = "mbtn16_1"}},
         .onSiteReset = routine<&PartPage::liftSiteNarrowing>(),
         .switches = {{.button = "mbtn16",
                       .module = 16,
                       .key = "partlist",
                       .steps = {run<&PartPage::LoadPartLists>(), page(),
                                 run<&PartPage::DBGrid58CellClick>(SwitchStepTime::AfterKey)},
                       .newButton = "btnNewPart",
                       .newDataset = &parts::tblPart}},
         .pageKeys = {{.key = "partlist"}}},
    };
}
