/*
 * Builds the registrations of two vehicle-bound pages, each tying a page factory to a ribbon
 * button, a switch with ordered steps and a page key. Parts Used points at the declaration
 * function of its page class and adds its own Home handling through homeExtras, while Material
 * names its page directly and takes the leave-only Home handler. The button name stands in both
 * ribbon and switch, and the key in both switch and pageKeys, so a rename has to touch both
 * places.
 */
#include "services/servicepartpages.h"

#include "services/materialpage.h"
#include "services/partsusedpage.h"
#include "services/servicegrids.h"
#include "services/servicesdatasets.h"

using namespace moduledef;

namespace {

// Parts used has two Home buttons; leaving empties the recurring parts'
// list, also after an error.
void partsUsedHome(HomeHandler& h) {
    using S = LeaveStep::Kind;
    h.buttons.push_back("btnHome51");
    const LeaveStep emptyList{.kind = S::Run,
                              .routine = routine<&PartsUsedPage::CloseRecurringParts>()};
    // Both assignments replace the steps held so far, whereas the button above is appended. The
    // same step serves both paths, so a change to it alters the normal leave and the error case
    // together.
    h.closing = {emptyList};
    h.onError = {emptyList};
}

} // namespace

std::vector<PageRegistration> servicePartPages() {
    // The order of the steps matters: Parts Used reloads tblPartUsed before the cell-click routine
    // runs, and Material closes its list before its page step. CloseRecurringParts is the one step
    // marked to run even without a vehicle.
    return {
        {.place = {30, "Parts Used"},
         .homeButtons = {QStringLiteral("btnHome51")},
         .declaration = &PartsUsedPage::pageDeclaration,
         .datasets = {&services::tblPartUsed},
         .create = makePage<PartsUsedPage>(),
         .ribbon = {{.button = "mbtn40",
                     .pane = "spkpanel13",
                     .slot = 4,
                     .caption = "Parts used",
                     .textId = "mbtn40_1"}},
         .switches = {{.button = "mbtn40",
                       .module = 40,
                       .key = "partsused",
                       .vehicleBound = true,
                       .steps = {check("partusedfilter"), reload(services::tblPartUsed),
                                 run<&PartsUsedPage::DBGrid35CellClick>(), page(),
                                 run<&PartsUsedPage::CloseRecurringParts>(
                                     SwitchStepTime::EvenWithoutVehicle)}}},
         .pageKeys = {{.key = "partsused"}},
         .homeExtras = partsUsedHome},
        {.page = QStringLiteral("tab31"),
         .place = {31, "Material"},
         .homeButtons = {QStringLiteral("btnHome27")},
         .create = makePage<MaterialPage>(),
         .ribbon = {{.button = "mbtn42",
                     .pane = "spkpanel13",
                     .slot = 5,
                     .caption = "Material",
                     .textId = "mbtn42_1"}},
         .switches = {{.button = "mbtn42",
                       .module = 42,
                       .key = "material",
                       .vehicleBound = true,
                       .steps = {run<&MaterialPage::CloseMaterialList>(), page()}}},
         .pageKeys = {{.key = "material"}},
         .homeHandlers = {leaveOnlyHome()},
         .gridColours = {&kMaterialColours}},
    };
}
