#include "parts/partspages.h"

#include "parts/partgrids.h"
#include "parts/partpage.h"

using namespace moduledef;

std::vector<PageRegistration> partPages() {
    return {
        {.declaration = &PartPage::pageDeclaration,
         .create = makePage<PartPage>(),
         .routines = {pageRoutine("DBGrid13", &PartPage::DBGrid13CellClick),
                      pageRoutine("DBGrid58", &PartPage::DBGrid58CellClick),
                      pageRoutine("LoadPartLists", &PartPage::LoadPartLists)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "mbtn16",
                       .pageIndex = 13,
                       .key = "partlist",
                       .steps = {run("LoadPartLists"),
                                 page(),
                                 {SwitchStepKind::Grid, "DBGrid58", nullptr,
                                  SwitchStepTime::AfterKey}},
                       .newButton = "btnNewPart",
                       .newDataset = "tblPart"}},
         .pageKeys = {{.key = "partlist", .pageCaption = "Part"}}},
    };
}
