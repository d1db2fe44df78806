#include "sites/sitespages.h"

#include "sites/movementpage.h"
#include "sites/sitegrids.h"
#include "sites/sitepage.h"

using namespace moduledef;

std::vector<PageRegistration> sitePages() {
    return {{.page = QStringLiteral("tab38"),
             .homeButtons = {QStringLiteral("btnHome40")},
             .create = makePage<SitePage>(),
             .routines = {pageRoutine("DBGrid54", &SitePage::DBGrid54CellClick),
                          pageRoutine("LoadSiteLists", &SitePage::LoadSiteLists)},
             .onEnter = {},
             .onShow = {},
             .switches = {{.button = "mbtn47",
                           .page = "tab38",
                           .pageIndex = 38,
                           .key = "site",
                           .vehicleBound = false,
                           .steps = {run("LoadSiteLists"), page()},
                           .newButton = "btnNewSite",
                           .newDataset = "tblSite"}},
             .pageKeys = {{"site", "btnHome40", "Sites"}},
             .homeHandlers = {recordHome("btnHome40Click", "btnHome40", "btnSaveSite", "tblSite",
                                         {"btnCancelSite"})},
             .gridColours = {&kSiteColours}},
            {.page = QStringLiteral("tab39"),
             .homeButtons = {QStringLiteral("btnHome41")},
             .create = makePage<MovementPage>(),
             .routines = {pageRoutine("DBGrid55", &MovementPage::DBGrid55CellClick),
                          pageRoutine("LoadTransactionLists", &MovementPage::LoadTransactionLists)},
             .onEnter = {},
             .onShow = {},
             .switches = {{.button = "mbtn48",
                           .page = "tab39",
                           .pageIndex = 39,
                           .key = "transaction",
                           .vehicleBound = false,
                           .steps = {run("LoadTransactionLists"), page()},
                           .newButton = "btnNewMovement",
                           .newDataset = "tblMovement"}},
             .pageKeys = {{"transaction", "btnHome41", "Movement"}},
             .homeHandlers = {recordHome("btnHome41Click", "btnHome41", "btnSaveMovement",
                                         "tblMovement", {"btnCancelMovement"})},
             .gridColours = {&kMovementColours}}};
}
