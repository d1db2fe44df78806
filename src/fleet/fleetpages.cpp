#include "fleet/fleetpages.h"

#include "fleet/fleetdatasets.h"
#include "fleet/fleetentry.h"
#include "fleet/fleetpage.h"

using namespace moduledef;

namespace {

// Leaving the page drops a pending booking without asking.
HomeHandler fleetHome() {
    using T = LeaveTest::Kind;
    HomeHandler h = leaveOnlyHome();
    h.tests = {changes(fleet::tblFleet), {T::SaveEnabled, "btnSaveFleetBook", {}}};
    h.final = cancels({"btnCancelFleetBook"});
    return h;
}

} // namespace

// The Fleet button opens the page only while FleetManagement is on and
// reads the user's approval flag before the first row is selected (the
// window's Fleet switch).
std::vector<PageRegistration> fleetPages() {
    return {{.place = {44, "Fleet"},
             .declaration = &FleetPage::pageDeclaration,
             .datasets = {&fleet::tblFleet},
             .create = makePage<FleetPage>(),
             .ribbon = {{.button = "btnFleet",
                         .pane = "spkpanel10",
                         .slot = 10,
                         .caption = "Fleet",
                         .enabled = true}},
             .onEnter = fleetEntry,
             .switches = {{.button = "btnFleet",
                           .module = 49,
                           .key = "fleet",
                           .vehicleBound = true,
                           .fleetManagement = true}},
             .pageKeys = {{.key = "fleet"}},
             .homeHandlers = {fleetHome()}}};
}
