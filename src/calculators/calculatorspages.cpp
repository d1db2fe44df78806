/*
 * Describes two pages, tab19 and tab36, for the page registry: how each is created, its Home
 * button, its ribbon button on the pane spkpanel15, and the switch that leads to it. LoanPage
 * gives itself the name tab36 and its button the name btnHome36 in its constructor, so a rename
 * has to be made in both places.
 */
#include "calculators/calculatorspages.h"

#include "calculators/calculatorpage.h"
#include "calculators/loanpage.h"

using namespace moduledef;

// Both Home buttons share their handlers with other pages (btnHome21Click
// also leaves the Fuel Price page, btnHome35Click the Reliability page):
// those handlers stay rows of the module table.
std::vector<PageRegistration> calculatorPages() {
    // Within an entry some names recur: the ribbon button is also the switch's button (mbtn14,
    // mbtn23), and the switch's key is also the page key ("calculator", "loan"). Change them
    // together.
    return {{.page = QStringLiteral("tab19"),
             .place = {19, "Calculator"},
             .homeButtons = {QStringLiteral("btnHome21")},
             .create = makePage<CalculatorPage>(),
             .ribbon = {{.button = "mbtn14",
                         .pane = "spkpanel15",
                         .slot = 1,
                         .caption = "Calculator",
                         .textId = "mbtn14_1"}},
             .switches = {{.button = "mbtn14",
                           .module = 14,
                           .key = "calculator",
                           .vehicleBound = false,
                           .steps = {page()}}},
             .pageKeys = {{.key = "calculator"}}},
            {.page = QStringLiteral("tab36"),
             .place = {36, "Loan"},
             .homeButtons = {QStringLiteral("btnHome36")},
             .create = makePage<LoanPage>(),
             .ribbon = {{.button = "mbtn23",
                         .pane = "spkpanel15",
                         .slot = 3,
                         .caption = "Loan",
                         .textId = "mbtn23_1"}},
             .switches = {{.button = "mbtn23",
                           .module = 23,
                           .key = "loan",
                           .vehicleBound = false,
                           .steps = {page()}}},
             .pageKeys = {{.key = "loan"}}}};
}
