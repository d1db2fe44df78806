#include "masterdata/masterdatapages.h"

#include "masterdata/partnerpage.h"
#include "masterdata/peoplepage.h"
#include "masterdata/variablespage.h"

std::vector<PageRegistration> masterdataPages() {
    return {
        {.page = QStringLiteral("tab12"),
         .homeButtons = {QStringLiteral("btnHome9")},
         .create = makePage<PeoplePage>(),
         .routines = {pageRoutine("LoadPeopleLists", &PeoplePage::LoadLists),
                      pageRoutine("LoadTrainingLists", &PeoplePage::LoadTrainingLists),
                      pageRoutine("LoadPenaltyLists", &PeoplePage::LoadPenaltyLists),
                      pageRoutine("DBGrid12", &PeoplePage::gridCellClick)},
         .onEnter = {},
         .onShow = {}},
        {.page = QStringLiteral("tab21"),
         .homeButtons = {QStringLiteral("btnHome16")},
         .create = makePage<PartnerPage>(),
         .routines = {pageRoutine("LoadContactLists", &PartnerPage::LoadLists)},
         .onEnter = {},
         .onShow = {}},
        {.page = QStringLiteral("tab23"),
         .homeButtons = {QStringLiteral("btnHome18")},
         .create = makePage<VariablesPage>(),
         .routines = {pageRoutine("btnLoadListItemClick", &VariablesPage::btnLoadListItemClick)},
         .onEnter = {},
         .onShow = {}},
    };
}
