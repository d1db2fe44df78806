/*
 * Declares the Trip page to the program: its place, datasets, ribbon button, switch steps, leave
 * tests and grid colours. The entries refer to one another by text, so a renamed button or key has
 * to change in each entry that uses it. For example, "mbtn34" ties the ribbon button to its
 * switch, and "trip" stands both in the switch and in pageKeys.
 */
#include "trips/tripspages.h"

#include "trips/tripgrids.h"
#include "trips/trippage.h"
#include "trips/tripsdatasets.h"

using namespace moduledef;

namespace {

// Trip and stop edits are tested separately because stops have their own dataset and their own
// cancel button, btnTripStopCancel. The trip itself has two tests, one on its save button and one
// on changes in tblTrip.
HomeHandler tripHome() {
    using T = LeaveTest::Kind;
    HomeHandler h{.full = true};
    h.tests = {{T::SaveEnabled, "btnSaveTrip", {"btnCancelTrip"}},
               changes(trips::tblTrip, {"btnCancelTrip"}),
               changes(trips::tblTripStop, {"btnTripStopCancel"})};
    h.final = cancels({"btnCancelTrip"});
    return h;
}

} // namespace

std::vector<PageRegistration> tripPages() {
    return {{.place = {15, "Trip"},
             .declaration = &TripPage::pageDeclaration,
             .datasets = {&trips::tblTrip, &trips::qryCostTrip, &trips::qryTripFuel,
                          &trips::tblTripStop, &trips::qryTripTire},
             .create = makePage<TripPage>(),
             .ribbon = {{.button = "mbtn34",
                         .pane = "spkpanel10",
                         .slot = 4,
                         .caption = "Trip",
                         .textId = "mbtn34_1"}},
             .switches = {{.button = "mbtn34",
                           .module = 34,
                           .key = "trip",
                           .vehicleBound = true,
                           .steps = {{SwitchStepKind::Disable, "btnTransferTripIncome", nullptr,
                                      SwitchStepTime::Start},
                                     check("all3"),
                                     reload(trips::tblTrip),
                                     run<&TripPage::DBGrid15CellClick>(),
                                     run<&TripPage::LoadTripLists>(),
                                     page()},
                           .newButton = "btnNewTrip",
                           .newDataset = &trips::tblTrip}},
             .pageKeys = {{.key = "trip"}},
             .homeHandlers = {tripHome()},
             .gridColours = {&kTripFuelColours, &kTripStopColours, &kTripTireColours,
                             &kTripCostColours}}};
}
