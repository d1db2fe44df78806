#include "depreciation/depreciationpages.h"

#include "depreciation/depreciationdatasets.h"
#include "depreciation/depreciationpage.h"

using namespace moduledef;

namespace {

// The page shows itself with both model lists filled.
void depreciationEntry(PageEntry& entry) {
    entry.showPage();
    entry.runRoutine(routine<&DepreciationPage::LoadDepreciationModels>());
    entry.setActiveModule();
}

// Rates edited and not saved are the user's who typed them: leaving the
// page (a module switch, logout, exit) asks when so configured and drops them.
HomeHandler depreciationHome() {
    HomeHandler h = leaveOnlyHome();
    h.tests = {moduledef::changes(depreciation::tblDepreciation)};
    h.final = cancels({"btnCancelDepreciation"});
    return h;
}

} // namespace

std::vector<PageRegistration> depreciationPages() {
    return {{.page = QStringLiteral("tab34"),
             .place = {34, "Depreciation"},
             .homeButtons = {QStringLiteral("btnHome34")},
             .datasets = {&depreciation::tblDepreciation},
             .create = makePage<DepreciationPage>(),
             .ribbon = {{.button = "mbtn22",
                         .pane = "spkpanel15",
                         .slot = 2,
                         .caption = "Depreciation",
                         .textId = "mbtn22_1"}},
             .onEnter = depreciationEntry,
             .switches =
                 {{.button = "mbtn22", .module = 22, .key = "depreciation", .vehicleBound = false}},
             .pageKeys = {{.key = "depreciation"}},
             .homeHandlers = {depreciationHome()}}};
}
