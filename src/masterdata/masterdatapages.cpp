/*
 * Builds the registrations of the People, Partner and Variables pages, tying each page's
 * declaration, datasets and creator to its ribbon button and the steps that open it. The steps
 * load the lists first and, for People and Partner, check a filter radio before page(). People and
 * Variables also carry home handlers that name the cancel buttons for their pending edits;
 * Partner's entry has none.
 */
#include "masterdata/masterdatapages.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "masterdata/masterdatagrids.h"
#include "masterdata/masterdatasets.h"
#include "masterdata/partnerpage.h"
#include "masterdata/peoplepage.h"
#include "masterdata/variablespage.h"

using namespace moduledef;
using T = LeaveTest::Kind;

namespace {

// Every Save and every query of the People page cancels all three records.
HomeHandler peopleHome() {
    // Shared by all six tests below, so whichever one applies names the same three buttons. A
    // further record on this page needs its cancel button here, its own pair of tests and a place
    // in final.
    const std::vector<const char*> people = {"btnCancelPeople", "btnCancelTraining",
                                             "btnCancelPenalty"};
    HomeHandler h{.full = true};
    h.tests = {
        {T::SaveEnabled, "btnSavePeople", people},   changes(masterdata::tblPeople, people),
        {T::SaveEnabled, "btnSaveTraining", people}, changes(masterdata::tblTraining, people),
        {T::SaveEnabled, "btnSavePenalty", people},  changes(masterdata::tblPenalty, people)};
    h.final = cancels({"btnCancelPeople", "btnCancelTraining", "btnCancelPenalty"});
    return h;
}

} // namespace

std::vector<PageRegistration> masterdataPages() {
    // Starts from the leave-only handler and replaces just its final step; this has to be done
    // before the registration list below copies it.
    HomeHandler variablesHome = leaveOnlyHome();
    // The page also shows tblExchange, although its registration lists only tblList, so the
    // exchange's cancel button is named beside the list item's.
    variablesHome.final = cancels({"btnCancelListItem", "btnCancelExchange"});
    // liftSiteNarrowing is a member of RecordPage, so its pointer alone cannot say which page is
    // meant; the second template argument names the page class. The radios all2 and all7 carry the
    // numbers that the People and Partner declarations pass to numberedFilter, so a number changes
    // in both places.
    return {
        {.place = {12, "People"},
         .declaration = &PeoplePage::pageDeclaration,
         .datasets = {&masterdata::tblPeople, &masterdata::tblTraining, &masterdata::tblPenalty},
         .create = makePage<PeoplePage>(),
         .ribbon = {{.button = "mbtn10",
                     .pane = "spkpanel6",
                     .slot = 1,
                     .caption = "People",
                     .textId = "mbtn10_1",
                     .enabled = true}},
         .onSiteReset = routine<&RecordPage::liftSiteNarrowing, PeoplePage>(),
         .switches = {{.button = "mbtn10",
                       .module = 10,
                       .key = "people",
                       .steps = {run<&PeoplePage::LoadLists, PeoplePage>(),
                                 run<&PeoplePage::LoadTrainingLists>(),
                                 run<&PeoplePage::LoadPenaltyLists>(), check("all2"), page(),
                                 run<&PeoplePage::gridCellClick, PeoplePage>()},
                       .newButton = "btnNewPeople",
                       .newDataset = &masterdata::tblPeople}},
         .pageKeys = {{.key = "people"}},
         .homeHandlers = {peopleHome()},
         .gridColours = {&kTrainingColours, &kPenaltyColours}},
        {.place = {21, "Partner"},
         .declaration = &PartnerPage::pageDeclaration,
         .datasets = {&masterdata::tblPartner},
         .create = makePage<PartnerPage>(),
         .ribbon = {{.button = "mbtn11",
                     .pane = "spkpanel6",
                     .slot = 2,
                     .caption = "Partners",
                     .textId = "mbtn11_1"}},
         .onSiteReset = routine<&RecordPage::liftSiteNarrowing, PartnerPage>(),
         .switches = {{.button = "mbtn11",
                       .module = 11,
                       .key = "partners",
                       .steps = {run<&PartnerPage::LoadLists, PartnerPage>(), check("all7"),
                                 page()},
                       .newButton = "btnNewContact",
                       .newDataset = &masterdata::tblPartner}},
         .pageKeys = {{.key = "partners"}}},
        {.place = {23, "Variables"},
         .declaration = &VariablesPage::pageDeclaration,
         .datasets = {&masterdata::tblList},
         .create = makePage<VariablesPage>(),
         .ribbon = {{.button = "mbtn13",
                     .pane = "spkpanel2",
                     .slot = 4,
                     .caption = "Variables",
                     .textId = "mbtn13_1"}},
         .switches = {{.button = "mbtn13",
                       .module = 13,
                       .key = "variables",
                       .steps = {run<&VariablesPage::btnLoadListItemClick>(), page()}}},
         .pageKeys = {{.key = "variables"}},
         .homeHandlers = {variablesHome},
         .gridColours = {&kExchangeColours}},
    };
}
