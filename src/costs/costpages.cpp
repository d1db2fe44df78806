/*
 * Registers the Expense, Income, Accident and Breakdown pages with the program. costPages()
 * returns one entry per page, which ties together its declaration, datasets, factory, ribbon
 * button and page key. Opening a page is described as a list of steps, and costSwitch() builds
 * that list the same way for the four of them. Nothing is opened or loaded here: the entries hold
 * function addresses and steps for later use.
 */
#include "costs/costpages.h"

#include "costs/accidentpage.h"
#include "costs/breakdownpage.h"
#include "costs/costgrids.h"
#include "costs/costsdatasets.h"
#include "costs/expensepage.h"
#include "costs/incomepage.h"

#include <QStyle>

using namespace moduledef;

namespace {

// A cost page's switch: its list shows every row, read again for the
// vehicle, the first row shown and the combo boxes filled.
struct CostPage {
    const char* button;
    int module;
    const char* page;
    // The same word as the page's pageKeys entry in costPages(), such as "accident".
    const char* key;
    // The radio button checked before the list is read, "all6" for accidents.
    const char* allRadio;
    // A reference, because costSwitch() stores the address of the dataset. It must name an object
    // that outlives this short-lived struct, as the costs:: definitions passed below do.
    const DatasetDefinition& dataset;
    SwitchStep showRow;    // the grid's row handler
    SwitchStep listLoader; // fills the combo boxes
    const char* newButton;
};

// The order of the steps matters. The radio is checked before the reload so that the list is read
// with it set, and the row handler follows the reload so that it works on fresh rows. For
// accidents the steps are all6, tblAccident, DBGrid18CellClick, LoadAccidentLists and then page().
SwitchMember costSwitch(const CostPage& c) {
    return {.button = c.button,
            .module = c.module,
            .page = c.page,
            .key = c.key,
            .vehicleBound = true,
            .steps = {check(c.allRadio), reload(c.dataset), c.showRow, c.listLoader, page()},
            .newButton = c.newButton,
            .newDataset = &c.dataset};
}

} // namespace

// The numbers and names within an entry go together: Accident has place 20 and page "tab20", and
// its button "mbtn36" appears in the ribbon and again in the switch with module 36. Accident and
// Breakdown also list the query for their joined expenses and the colour rule of that second grid.
// Expense alone has a left menu button, which runs the ribbon button "mbtn32".
std::vector<PageRegistration> costPages() {
    // Designated initialisers must keep the order in which the members are declared; a member left
    // out, such as leftMenu for Income, gets its default.
    return {
        {.place = {10, "Expense"},
         .declaration = &ExpensePage::pageDeclaration,
         .datasets = {&costs::tblExpense},
         .create = makePage<ExpensePage>(),
         .ribbon = {{.button = "mbtn32",
                     .pane = "spkpanel12",
                     .slot = 1,
                     .caption = "Expense",
                     .textId = "mbtn32_1"}},
         .leftMenu = {{.button = "leftexpense",
                       .slot = 4,
                       .hint = "Expense",
                       .icon = QStyle::SP_FileDialogListView,
                       .runs = "mbtn32"}},
         .switches = {costSwitch({"mbtn32", 32, "tab10", "expense", "all1", costs::tblExpense,
                                  run<&ExpensePage::DBGrid10CellClick>(),
                                  run<&ExpensePage::LoadExpenseLists>(), "btnNewExpense"})},
         .pageKeys = {{.key = "expense"}}},
        {.place = {17, "Income"},
         .declaration = &IncomePage::pageDeclaration,
         .datasets = {&costs::tblIncome},
         .create = makePage<IncomePage>(),
         .ribbon = {{.button = "mbtn35",
                     .pane = "spkpanel12",
                     .slot = 2,
                     .caption = "Income",
                     .textId = "mbtn35_1"}},
         .switches = {costSwitch({"mbtn35", 35, "tab17", "income", "all5", costs::tblIncome,
                                  run<&IncomePage::DBGrid17CellClick>(),
                                  run<&IncomePage::LoadIncomeLists>(), "btnNewIncome"})},
         .pageKeys = {{.key = "income"}}},
        {.place = {20, "Accident"},
         .declaration = &AccidentPage::pageDeclaration,
         .datasets = {&costs::tblAccident, &costs::qryCostAccident},
         .create = makePage<AccidentPage>(),
         .ribbon = {{.button = "mbtn36",
                     .pane = "spkpanel10",
                     .slot = 5,
                     .caption = "Accident",
                     .textId = "mbtn36_1"}},
         .switches = {costSwitch({"mbtn36", 36, "tab20", "accident", "all6", costs::tblAccident,
                                  run<&AccidentPage::DBGrid18CellClick>(),
                                  run<&AccidentPage::LoadAccidentLists>(), "btnNewAccident"})},
         .pageKeys = {{.key = "accident"}},
         .gridColours = {&kAccidentCostColours}},
        {.place = {22, "Breakdown"},
         .declaration = &BreakdownPage::pageDeclaration,
         .datasets = {&costs::tblBreakdown, &costs::qryCostBreakdown},
         .create = makePage<BreakdownPage>(),
         .ribbon = {{.button = "mbtn37",
                     .pane = "spkpanel10",
                     .slot = 6,
                     .caption = "Breakdown",
                     .textId = "mbtn37_1"}},
         .switches = {costSwitch({"mbtn37", 37, "tab22", "breakdown", "all8", costs::tblBreakdown,
                                  run<&BreakdownPage::DBGrid20CellClick>(),
                                  run<&BreakdownPage::LoadBreakdownLists>(), "btnNewBreakdown"})},
         .pageKeys = {{.key = "breakdown"}},
         .gridColours = {&kBreakdownCostColours}},
    };
}
