#include "parts/partspages.h"

#include "parts/partpage.h"

std::vector<PageRegistration> partPages() {
    return {
        {.page = QStringLiteral("tab13"),
         .homeButtons = {QStringLiteral("btnHome10")},
         .create = makePage<PartPage>(),
         .routines = {pageRoutine("DBGrid13", &PartPage::DBGrid13CellClick),
                      pageRoutine("DBGrid58", &PartPage::DBGrid58CellClick),
                      pageRoutine("LoadPartLists", &PartPage::LoadPartLists)},
         .onEnter = {},
         .onShow = {}},
    };
}
