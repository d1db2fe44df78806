/*
 * Describes the reliability and comparison pages as data, joining each page's factory to its home
 * button, ribbon entries and switch. The parts refer to each other by text: a switch names the
 * ribbon button it belongs to, and its key is repeated in pageKeys, so a renamed string has to
 * change in both places.
 */
#include "analysis/analysispages.h"

#include "analysis/comparisonpage.h"
#include "analysis/reliabilitypage.h"

using namespace moduledef;

// The numbers do not run in parallel: tab43 has btnHome45 and module 26. On the first page mbtn46
// has a switch, while mbtn76 has none and is bound to a method of the page. Designated
// initializers must keep the order in which the struct declares its members.
std::vector<PageRegistration> analysisPages() {
    return {
        // Its Home handler is shared with the Loan page and stays with the
        // module table.
        {.page = QStringLiteral("tab35"),
         .place = {35, "Reliability Index"},
         .homeButtons = {QStringLiteral("btnHome35")},
         .create = makePage<ReliabilityPage>(),
         .buttons = {pageButton("mbtn76", &ReliabilityPage::mbtn76Click, 76)},
         .ribbon = {{.button = "mbtn46",
                     .pane = "spkpanel10",
                     .slot = 8,
                     .caption = "Reliability",
                     .textId = "mbtn46_1"},
                    {.button = "mbtn76",
                     .pane = "spkpanel16",
                     .slot = 4,
                     .caption = "Certificate",
                     .enabled = true}},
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
         .ribbon = {{.button = "btnComparison",
                     .pane = "spkpanel8",
                     .slot = 3,
                     .caption = "Comparison",
                     .enabled = true}},
         .switches = {{.button = "btnComparison",
                       .module = 26,
                       .key = "comparison",
                       .vehicleBound = false,
                       .steps = {page()}}},
         .pageKeys = {{.key = "comparison"}},
         .homeHandlers = {leaveOnlyHome()}},
    };
}
