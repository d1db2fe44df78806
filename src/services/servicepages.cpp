#include "services/servicepages.h"

#include "services/notepage.h"
#include "services/servicepage.h"

std::vector<PageRegistration> servicePages() {
    return {
        {.page = QStringLiteral("tab9"),
         .homeButtons = {QStringLiteral("btnHome6")},
         .create = makePage<ServicePage>(),
         .routines = {pageRoutine("DBGrid9", &ServicePage::DBGrid9CellClick),
                      pageRoutine("LoadServiceLists", &ServicePage::LoadServiceLists)},
         .onEnter = {},
         .onShow = {}},
        {.page = QStringLiteral("tab25"),
         .homeButtons = {QStringLiteral("btnHome20")},
         .create = makePage<NotePage>(),
         .routines = {pageRoutine("DBGrid24", &NotePage::DBGrid24CellClick),
                      pageRoutine("LoadNoteLists", &NotePage::LoadNoteLists)},
         .onEnter = {},
         .onShow = {}},
    };
}
