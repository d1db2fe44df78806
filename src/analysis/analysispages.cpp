#include "analysis/analysispages.h"

#include "analysis/comparisonpage.h"
#include "analysis/reliabilitypage.h"

using namespace moduledef;

std::vector<PageRegistration> analysisPages() {
    return {
        // Its Home handler is shared with the Loan page and stays with the
        // module table.
        {.page = QStringLiteral("tab35"),
         .place = {35, "Reliability Index"},
         .homeButtons = {QStringLiteral("btnHome35")},
         .create = makePage<ReliabilityPage>(),
         .buttons = {pageButton("mbtn76", &ReliabilityPage::mbtn76Click, 76)},
         .switches = {{.button = "mbtn46",
                       .module = 46,
                       .key = "reliability",
                       .vehicleBound = false,
                       .steps = {page()}}},
         .pageKeys = {{.key = "reliability"}}},
        {.page = QStringLiteral("tab43"),
         .place = {43, "Comparison"},
         .homeButtons = {QStringLiteral("btnHome45")},
         .create = makePage<ComparisonPage>(),
         .switches = {{.button = "btnComparison",
                       .module = 26,
                       .key = "comparison",
                       .vehicleBound = false,
                       .steps = {page()}}},
         .pageKeys = {{.key = "comparison"}},
         .homeHandlers = {leaveOnlyHome()}},
    };
}
