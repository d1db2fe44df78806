#include "parts/partspages.h"

#include "parts/partgrids.h"
#include "parts/partpage.h"

using namespace moduledef;

std::vector<PageRegistration> partPages() {
    return {
        {.page = QStringLiteral("tab13"),
         .homeButtons = {QStringLiteral("btnHome10")},
         .create = makePage<PartPage>(),
         .routines = {pageRoutine("DBGrid13", &PartPage::DBGrid13CellClick),
                      pageRoutine("DBGrid58", &PartPage::DBGrid58CellClick),
                      pageRoutine("LoadPartLists", &PartPage::LoadPartLists)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "mbtn16",
                       .page = "tab13",
                       .pageIndex = 13,
                       .key = "partlist",
                       .steps = {run("LoadPartLists"),
                                 page(),
                                 {SwitchStepKind::Grid, "DBGrid58", nullptr,
                                  SwitchStepTime::AfterKey}},
                       .newButton = "btnNewPart",
                       .newDataset = "tblPart"}},
         .pageKeys = {{"partlist", "btnHome10", "Part"}},
         .homeHandlers = {recordHome("btnHome10Click", "btnHome10", "btnSavePart", "tblPart",
                                     {"btnCancelPart"})},
         .gridSorts = {&kPartSort},
         .gridColours = {&kPartColours}},
    };
}
