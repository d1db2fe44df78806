#include "consumptions/consumptionspages.h"

#include "consumptions/consumptionspage.h"

using namespace moduledef;

std::vector<PageRegistration> consumptionPages() {
    return {
        {.declaration = &ConsumptionsPage::pageDeclaration,
         .create = makePage<ConsumptionsPage>(),
         .switches = {{.button = "btnConsumptions",
                       .module = 52,
                       .key = "consumptions",
                       .vehicleBound = false,
                       .steps = {run<&ConsumptionsPage::LoadConsumptionLists>(),
                                 run<&ConsumptionsPage::SelectFirstConsumptionType>(), page()}}},
         .pageKeys = {{.key = "consumptions"}},
         .homeHandlers = {leaveOnlyHome()}}};
}
