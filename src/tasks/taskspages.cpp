/*
 * Describes the two task pages to the page registry: their place, dataset, factory, ribbon button,
 * the steps run when switching to them, and what going home has to undo. The parts find each other
 * by strings. A ribbon button's name comes back in its switch, a switch's key in pageKeys, and the
 * grid names match those in the sort and colour rules, so a rename has to reach all these places.
 */
#include "tasks/taskspages.h"

#include "tasks/recurringtaskpage.h"
#include "tasks/taskcatalogpage.h"
#include "tasks/taskgrids.h"
#include "tasks/tasksdatasets.h"

using namespace moduledef;

namespace {

// Leaving the task list hides its service panels and frees its grid, also
// after an error.
void taskCatalogHome(HomeHandler& h) {
    using S = LeaveStep::Kind;
    // The list is assigned, not appended to, so it replaces steps already set in the handler. The
    // panels come first and the grid is enabled last.
    h.closing = {{S::Hide, "pnMakeService2"}, {S::Hide, "pnMakeService1"}, {S::Enable, "DBGrid34"}};
    // After an error only the grid is enabled; this list does not hide the panels.
    h.onError = {{S::Enable, "DBGrid34"}};
}

// Leaving the recurring tasks hides their service panel and frees their grid.
void recurringTaskHome(HomeHandler& h) {
    using S = LeaveStep::Kind;
    h.closing = {{S::Hide, "pnMakeService"}, {S::Enable, "DBGrid38"}};
    h.onError = {{S::Enable, "DBGrid38"}};
}

} // namespace

std::vector<PageRegistration> taskPages() {
    // Both buttons share one ribbon pane, at slots 1 and 2. The order of the steps matters for the
    // recurring tasks: the dataset is reloaded before the grid's cell click handler runs, and
    // page() comes last. Only the catalogue's switch names a button and a dataset for new records.
    return {
        {.place = {29, "Tasks"},
         .declaration = &TaskCatalogPage::pageDeclaration,
         .datasets = {&tasks::tblServiceItem},
         .create = makePage<TaskCatalogPage>(),
         .ribbon = {{.button = "mbtn19",
                     .pane = "spkpanel19",
                     .slot = 1,
                     .caption = "Tasks",
                     .textId = "mbtn19_1",
                     .enabled = true}},
         .switches = {{.button = "mbtn19",
                       .module = 19,
                       .key = "serviceitem",
                       .steps = {run<&TaskCatalogPage::LoadServiceItemLists>(), check("all11"),
                                 page()},
                       .newButton = "btnNewServiceItem",
                       .newDataset = &tasks::tblServiceItem}},
         .pageKeys = {{.key = "serviceitem"}},
         .homeExtras = taskCatalogHome},
        {.place = {28, "Recurring Tasks"},
         .declaration = &RecurringTaskPage::pageDeclaration,
         .datasets = {&tasks::tblMaintenance},
         .create = makePage<RecurringTaskPage>(),
         .ribbon = {{.button = "mbtn39",
                     .pane = "spkpanel19",
                     .slot = 2,
                     .caption = "Recurring Tasks",
                     .textId = "mbtn39_1",
                     .enabled = true}},
         .switches = {{.button = "mbtn39",
                       .module = 39,
                       .key = "serviceplan",
                       .vehicleBound = true,
                       .steps = {check("all12"), reload(tasks::tblMaintenance),
                                 run<&RecurringTaskPage::DBGrid38CellClick>(), page()}}},
         .pageKeys = {{.key = "serviceplan"}},
         .homeExtras = recurringTaskHome},
    };
}
