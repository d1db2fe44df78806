#include "tasks/taskspages.h"

#include "tasks/recurringtaskpage.h"
#include "tasks/taskcatalogpage.h"
#include "tasks/taskgrids.h"

using namespace moduledef;

namespace {

// Leaving the task list hides its service panels and frees its grid, also
// after an error.
HomeHandler taskCatalogHome() {
    using S = LeaveStep::Kind;
    HomeHandler h = recordHome("btnHome23Click", "btnHome23", "btnSaveServiceItem",
                               "tblServiceItem", {"btnCancelServiceItem"});
    h.closing = {{S::Hide, "pnMakeService2"}, {S::Hide, "pnMakeService1"}, {S::Enable, "DBGrid34"}};
    h.onError = {{S::Enable, "DBGrid34"}};
    return h;
}

// Leaving the recurring tasks hides their service panel and frees their grid.
HomeHandler recurringTaskHome() {
    using S = LeaveStep::Kind;
    HomeHandler h = recordHome("btnHome25Click", "btnHome25", "btnSaveMaintenance",
                               "tblMaintenance", {"btnCancelMaintenance"});
    h.closing = {{S::Hide, "pnMakeService"}, {S::Enable, "DBGrid38"}};
    h.onError = {{S::Enable, "DBGrid38"}};
    return h;
}

} // namespace

std::vector<PageRegistration> taskPages() {
    return {
        {.page = QStringLiteral("tab29"),
         .homeButtons = {QStringLiteral("btnHome23")},
         .create = makePage<TaskCatalogPage>(),
         .routines = {pageRoutine("DBGrid34", &TaskCatalogPage::DBGrid34CellClick),
                      pageRoutine("LoadServiceItemLists", &TaskCatalogPage::LoadServiceItemLists)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "mbtn19",
                       .page = "tab29",
                       .pageIndex = 29,
                       .key = "serviceitem",
                       .steps = {run("LoadServiceItemLists"), check("all11"), page()},
                       .newButton = "btnNewServiceItem",
                       .newDataset = "tblServiceItem"}},
         .pageKeys = {{"serviceitem", "btnHome23", "Tasks"}},
         .homeHandlers = {taskCatalogHome()},
         .gridSorts = {&kTaskSort},
         .gridColours = {&kTaskColours}},
        {.page = QStringLiteral("tab28"),
         .homeButtons = {QStringLiteral("btnHome25")},
         .create = makePage<RecurringTaskPage>(),
         .routines = {pageRoutine("DBGrid38", &RecurringTaskPage::DBGrid38CellClick)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "mbtn39",
                       .page = "tab28",
                       .pageIndex = 28,
                       .key = "serviceplan",
                       .vehicleBound = true,
                       .steps = {check("all12"), reload("MAINTENANCE", "tblMaintenance"),
                                 grid("DBGrid38"), page()}}},
         .pageKeys = {{"serviceplan", "btnHome25", "Recurring Tasks"}},
         .homeHandlers = {recurringTaskHome()},
         .gridSorts = {&kRecurringTaskSort},
         .gridColours = {&kRecurringTaskColours}},
    };
}
