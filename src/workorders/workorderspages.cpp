/*
 * Describes the Work Order page as one registration entry: its place, datasets, factory, ribbon
 * button and the steps for switching to it. The ribbon entry and the switch share the button name
 * mbtn41, so a change to one must be made in the other.
 */
#include "workorders/workorderspages.h"

#include "workorders/workordergrids.h"
#include "workorders/workorderpage.h"
#include "workorders/workordersdatasets.h"

using namespace moduledef;

// In the list of steps the check precedes the reload of tblWorkOrder, and DBGrid42CellClick
// follows that reload; the tasks' list is emptied before page().
std::vector<PageRegistration> workOrderPages() {
    return {
        {.place = {24, "Work Order"},
         .declaration = &WorkOrderPage::pageDeclaration,
         .datasets = {&workorders::tblWorkOrder, &workorders::qryWorkorder,
                      &workorders::qryQuickCheck},
         .create = makePage<WorkOrderPage>(),
         .ribbon = {{.button = "mbtn41",
                     .pane = "spkpanel14",
                     .slot = 2,
                     .caption = "Workorder",
                     .textId = "mbtn41_1"}},
         .switches = {{.button = "mbtn41",
                       .module = 41,
                       .key = "workorder",
                       .vehicleBound = true,
                       .steps = {check("all14"), reload(workorders::tblWorkOrder),
                                 run<&WorkOrderPage::DBGrid42CellClick>(),
                                 run<&WorkOrderPage::CloseWorkOrderTasks>(), page()},
                       .newButton = "btnNewWorkorder",
                       .newDataset = &workorders::tblWorkOrder}},
         .pageKeys = {{.key = "workorder"}},
         // The tasks to put on an order and its items.
         .gridColours = {&kWorkOrderTaskColours, &kWorkOrderItemColours}},
    };
}
