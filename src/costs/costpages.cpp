#include "costs/costpages.h"

#include "costs/accidentpage.h"
#include "costs/breakdownpage.h"
#include "costs/expensepage.h"
#include "costs/incomepage.h"

std::vector<PageRegistration> costPages() {
    return {
        {.page = QStringLiteral("tab10"),
         .homeButtons = {QStringLiteral("btnHome7")},
         .create = makePage<ExpensePage>(),
         .routines = {pageRoutine("DBGrid10", &ExpensePage::DBGrid10CellClick),
                      pageRoutine("LoadExpenseLists", &ExpensePage::LoadExpenseLists)},
         .onEnter = {},
         .onShow = {}},
        {.page = QStringLiteral("tab17"),
         .homeButtons = {QStringLiteral("btnHome14")},
         .create = makePage<IncomePage>(),
         .routines = {pageRoutine("DBGrid17", &IncomePage::DBGrid17CellClick),
                      pageRoutine("LoadIncomeLists", &IncomePage::LoadIncomeLists)},
         .onEnter = {},
         .onShow = {}},
        {.page = QStringLiteral("tab20"),
         .homeButtons = {QStringLiteral("btnHome15")},
         .create = makePage<AccidentPage>(),
         .routines = {pageRoutine("DBGrid18", &AccidentPage::DBGrid18CellClick),
                      pageRoutine("LoadAccidentLists", &AccidentPage::LoadAccidentLists)},
         .onEnter = {},
         .onShow = {}},
        {.page = QStringLiteral("tab22"),
         .homeButtons = {QStringLiteral("btnHome17")},
         .create = makePage<BreakdownPage>(),
         .routines = {pageRoutine("DBGrid20", &BreakdownPage::DBGrid20CellClick),
                      pageRoutine("LoadBreakdownLists", &BreakdownPage::LoadBreakdownLists)},
         .onEnter = {},
         .onShow = {}},
    };
}
