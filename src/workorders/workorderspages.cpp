#include "workorders/workorderspages.h"

#include "workorders/workorderpage.h"

std::vector<PageRegistration> workOrderPages() {
    return {
        {.page = QStringLiteral("tab24"),
         .homeButtons = {QStringLiteral("btnHome28")},
         .create = makePage<WorkOrderPage>(),
         .routines = {pageRoutine("DBGrid42", &WorkOrderPage::DBGrid42CellClick),
                      pageRoutine("LoadWorkOrderLists", &WorkOrderPage::LoadWorkOrderLists)},
         .onEnter = {},
         .onShow = {}},
    };
}
