#include "masterdata/masterdatapages.h"

#include "masterdata/partnerpage.h"
#include "masterdata/peoplepage.h"
#include "masterdata/variablespage.h"

std::vector<PageRegistration> masterdataPages() {
    return {
        {.page = QStringLiteral("tab12"),
         .homeButtons = {QStringLiteral("btnHome9")},
         .create = makePage<PeoplePage>(),
         .routines = {pageRoutine("LoadPeopleLists", &PeoplePage::LoadPeopleLists),
                      pageRoutine("LoadTrainingLists", &PeoplePage::LoadTrainingLists),
                      pageRoutine("LoadPenaltyLists", &PeoplePage::LoadPenaltyLists),
                      pageRoutine("DBGrid12", &PeoplePage::DBGrid12CellClick)},
         .onEnter = {},
         .onShow = {}},
        {.page = QStringLiteral("tab21"),
         .homeButtons = {QStringLiteral("btnHome16")},
         .create = makePage<PartnerPage>(),
         .routines = {pageRoutine("LoadContactLists", &PartnerPage::LoadContactLists)},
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
