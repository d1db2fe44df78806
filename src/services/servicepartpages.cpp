#include "services/servicepartpages.h"

#include "services/materialpage.h"
#include "services/partsusedpage.h"

std::vector<PageRegistration> servicePartPages() {
    return {
        {.page = QStringLiteral("tb30"),
         .homeButtons = {QStringLiteral("btnHome24"), QStringLiteral("btnHome51")},
         .create = makePage<PartsUsedPage>(),
         .routines = {pageRoutine("DBGrid35", &PartsUsedPage::DBGrid35CellClick)},
         .onEnter = {},
         .onShow = {}},
        {.page = QStringLiteral("tab31"),
         .homeButtons = {QStringLiteral("btnHome27")},
         .create = makePage<MaterialPage>(),
         .routines = {},
         .onEnter = {},
         .onShow = {}},
    };
}
