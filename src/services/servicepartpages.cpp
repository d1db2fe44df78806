#include "services/servicepartpages.h"

#include "services/materialpage.h"
#include "services/partsusedpage.h"
#include "services/servicegrids.h"

using namespace moduledef;

namespace {

// Parts used has two Home buttons; leaving empties the recurring parts'
// list, also after an error.
HomeHandler partsUsedHome() {
    using S = LeaveStep::Kind;
    HomeHandler h = recordHome("btnHome24Click", "btnHome24", "btnSavePartUsed", "tblPartUsed",
                               {"btnCancelPartUsed"});
    h.buttons.push_back("btnHome51");
    h.closing = {{S::Run, "CloseRecurringParts"}};
    h.onError = {{S::Run, "CloseRecurringParts"}};
    return h;
}

} // namespace

std::vector<PageRegistration> servicePartPages() {
    return {
        {.page = QStringLiteral("tb30"),
         .homeButtons = {QStringLiteral("btnHome24"), QStringLiteral("btnHome51")},
         .create = makePage<PartsUsedPage>(),
         .routines = {pageRoutine("DBGrid35", &PartsUsedPage::DBGrid35CellClick),
                      pageRoutine("CloseRecurringParts", &PartsUsedPage::CloseRecurringParts)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "mbtn40",
                       .page = "tb30",
                       .pageIndex = 30,
                       .key = "partsused",
                       .vehicleBound = true,
                       .steps = {check("partusedfilter"),
                                 reload("PARTUSED", "tblPartUsed"),
                                 grid("DBGrid35"),
                                 page(),
                                 {SwitchStepKind::Run, "CloseRecurringParts", nullptr,
                                  SwitchStepTime::EvenWithoutVehicle}}}},
         .pageKeys = {{"partsused", "btnHome24", "Parts Used"}},
         .homeHandlers = {partsUsedHome()},
         .gridSorts = {&kPartsUsedSort},
         .gridColours = {&kPartsUsedColours}},
        {.page = QStringLiteral("tab31"),
         .homeButtons = {QStringLiteral("btnHome27")},
         .create = makePage<MaterialPage>(),
         .routines = {pageRoutine("CloseMaterialList", &MaterialPage::CloseMaterialList)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "mbtn42",
                       .page = "tab31",
                       .pageIndex = 31,
                       .key = "material",
                       .vehicleBound = true,
                       .steps = {run("CloseMaterialList"), page()}}},
         .pageKeys = {{"material", "btnHome27", "Material"}},
         .homeHandlers = {leaveOnlyHome("btnHome27Click", {"btnHome27"})},
         .gridColours = {&kMaterialColours}},
    };
}
