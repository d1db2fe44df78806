#include "consumptions/consumptionspages.h"

#include "consumptions/consumptionspage.h"

using namespace moduledef;

std::vector<PageRegistration> consumptionPages() {
    return {
        {.declaration = &ConsumptionsPage::pageDeclaration,
         .create = makePage<ConsumptionsPage>(),
         .routines = {pageRoutine("DBGrid74", &ConsumptionsPage::DBGrid74CellClick),
                      pageRoutine("LoadConsumptionLists", &ConsumptionsPage::LoadConsumptionLists),
                      pageRoutine("SelectFirstConsumptionType",
                                  &ConsumptionsPage::SelectFirstConsumptionType)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "btnConsumptions",
                       .pageIndex = 47,
                       .key = "consumptions",
                       .vehicleBound = false,
                       .steps = {run("LoadConsumptionLists"), run("SelectFirstConsumptionType"),
                                 page()}}},
         .pageKeys = {{.key = "consumptions", .pageCaption = "Consumptions"}},
         .homeHandlers = {leaveOnlyHome()}}};
}
