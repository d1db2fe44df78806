#include "tasks/taskspages.h"

#include "tasks/recurringtaskpage.h"
#include "tasks/taskcatalogpage.h"

std::vector<PageRegistration> taskPages() {
    return {
        {.page = QStringLiteral("tab29"),
         .homeButtons = {QStringLiteral("btnHome23")},
         .create = makePage<TaskCatalogPage>(),
         .routines = {pageRoutine("DBGrid34", &TaskCatalogPage::DBGrid34CellClick),
                      pageRoutine("LoadServiceItemLists", &TaskCatalogPage::LoadServiceItemLists)},
         .onEnter = {},
         .onShow = {}},
        {.page = QStringLiteral("tab28"),
         .homeButtons = {QStringLiteral("btnHome25")},
         .create = makePage<RecurringTaskPage>(),
         .routines = {pageRoutine("DBGrid38", &RecurringTaskPage::DBGrid38CellClick)},
         .onEnter = {},
         .onShow = {}},
    };
}
