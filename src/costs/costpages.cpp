#include "costs/costpages.h"

#include "costs/accidentpage.h"
#include "costs/breakdownpage.h"
#include "costs/costgrids.h"
#include "costs/expensepage.h"
#include "costs/incomepage.h"

using namespace moduledef;

namespace {

// A cost page's switch: its list shows every row, read again for the
// vehicle, the first row shown and the combo boxes filled.
struct CostPage {
    const char* button;
    const char* page;
    int pageIndex;
    const char* key;
    const char* allRadio;
    const char* table;
    const char* dataset;
    const char* grid;
    const char* listLoader;
    const char* newButton;
};

SwitchMember costSwitch(const CostPage& c) {
    return {.button = c.button,
            .page = c.page,
            .pageIndex = c.pageIndex,
            .key = c.key,
            .vehicleBound = true,
            .steps = {check(c.allRadio), reload(c.table, c.dataset), grid(c.grid),
                      run(c.listLoader), page()},
            .newButton = c.newButton,
            .newDataset = c.dataset};
}

} // namespace

std::vector<PageRegistration> costPages() {
    return {
        {.declaration = &ExpensePage::pageDeclaration,
         .create = makePage<ExpensePage>(),
         .routines = {pageRoutine("DBGrid10", &ExpensePage::DBGrid10CellClick),
                      pageRoutine("LoadExpenseLists", &ExpensePage::LoadExpenseLists)},
         .onEnter = {},
         .onShow = {},
         .switches = {costSwitch({"mbtn32", "tab10", 10, "expense", "all1", "EXPENSE", "tblExpense",
                                  "DBGrid10", "LoadExpenseLists", "btnNewExpense"})},
         .pageKeys = {{.key = "expense", .pageCaption = "Expense"}}},
        {.declaration = &IncomePage::pageDeclaration,
         .create = makePage<IncomePage>(),
         .routines = {pageRoutine("DBGrid17", &IncomePage::DBGrid17CellClick),
                      pageRoutine("LoadIncomeLists", &IncomePage::LoadIncomeLists)},
         .onEnter = {},
         .onShow = {},
         .switches = {costSwitch({"mbtn35", "tab17", 17, "income", "all5", "INCOME", "tblIncome",
                                  "DBGrid17", "LoadIncomeLists", "btnNewIncome"})},
         .pageKeys = {{.key = "income", .pageCaption = "Income"}}},
        {.declaration = &AccidentPage::pageDeclaration,
         .create = makePage<AccidentPage>(),
         .routines = {pageRoutine("DBGrid18", &AccidentPage::DBGrid18CellClick),
                      pageRoutine("LoadAccidentLists", &AccidentPage::LoadAccidentLists)},
         .onEnter = {},
         .onShow = {},
         .switches = {costSwitch({"mbtn36", "tab20", 20, "accident", "all6", "ACCIDENT",
                                  "tblAccident", "DBGrid18", "LoadAccidentLists",
                                  "btnNewAccident"})},
         .pageKeys = {{.key = "accident", .pageCaption = "Accident"}},
         .gridColours = {&kAccidentCostColours}},
        {.declaration = &BreakdownPage::pageDeclaration,
         .create = makePage<BreakdownPage>(),
         .routines = {pageRoutine("DBGrid20", &BreakdownPage::DBGrid20CellClick),
                      pageRoutine("LoadBreakdownLists", &BreakdownPage::LoadBreakdownLists)},
         .onEnter = {},
         .onShow = {},
         .switches = {costSwitch({"mbtn37", "tab22", 22, "breakdown", "all8", "BREAKDOWN",
                                  "tblBreakdown", "DBGrid20", "LoadBreakdownLists",
                                  "btnNewBreakdown"})},
         .pageKeys = {{.key = "breakdown", .pageCaption = "Breakdown"}},
         .gridColours = {&kBreakdownCostColours}},
    };
}
