#include "consumptions/consumptionspages.h"

#include "consumptions/consumptionspage.h"

using namespace moduledef;

std::vector<PageRegistration> consumptionPages() {
    return {
        {.page = QStringLiteral("TabSheet81"),
         .homeButtons = {QStringLiteral("btnHome50")},
         .create = makePage<ConsumptionsPage>(),
         .routines = {pageRoutine("DBGrid74", &ConsumptionsPage::DBGrid74CellClick),
                      pageRoutine("LoadConsumptionLists", &ConsumptionsPage::LoadConsumptionLists),
                      pageRoutine("SelectFirstConsumptionType",
                                  &ConsumptionsPage::SelectFirstConsumptionType)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "btnConsumptions",
                       .page = "TabSheet81",
                       .pageIndex = 47,
                       .key = "consumptions",
                       .vehicleBound = false,
                       .steps = {run("LoadConsumptionLists"), run("SelectFirstConsumptionType"),
                                 page()}}},
         .pageKeys = {{"consumptions", "btnHome50", "Consumptions"}},
         .homeHandlers = {leaveOnlyHome("btnHome50Click", {"btnHome50"})},
         .gridSorts = {&kConsumptionSort}}};
}
