/*
 * Describes the Consumptions page to the page registry as plain data: where it stands, what it
 * shows, how it is made and which ribbon button opens it.
 */
#include "consumptions/consumptionspages.h"

#include "consumptions/consumptionsdatasets.h"
#include "consumptions/consumptionspage.h"

using namespace moduledef;

std::vector<PageRegistration> consumptionPages() {
    // The ribbon button and its switch share a name, as do the switch's key and the page key, so
    // change them in pairs. Keep loading the lists ahead of selecting the first type, which has to
    // find the types there.
    return {
        {.place = {47, "Consumptions"},
         .declaration = &ConsumptionsPage::pageDeclaration,
         .datasets = {&consumptions::tblConsumptions},
         .create = makePage<ConsumptionsPage>(),
         .ribbon = {{.button = "btnConsumptions",
                     .pane = "SpkPane3",
                     .slot = 1,
                     .caption = "Consumptions",
                     .enabled = true}},
         .switches = {{.button = "btnConsumptions",
                       .module = 52,
                       .key = "consumptions",
                       .vehicleBound = false,
                       .steps = {run<&ConsumptionsPage::LoadConsumptionLists>(),
                                 run<&ConsumptionsPage::SelectFirstConsumptionType>(), page()}}},
         .pageKeys = {{.key = "consumptions"}},
         .homeHandlers = {leaveOnlyHome()}}};
}
