#include "stock/stockpages.h"

#include "stock/stockgrids.h"
#include "stock/stockpage.h"

using namespace moduledef;

std::vector<PageRegistration> stockPages() {
    return {
        {.page = QStringLiteral("tab27"),
         .homeButtons = {QStringLiteral("btnHome26")},
         .create = makePage<StockPage>(),
         .routines = {pageRoutine("DBGrid33", &StockPage::DBGrid33CellClick),
                      pageRoutine("LoadPartInventoryLists", &StockPage::LoadPartInventoryLists)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "mbtn18",
                       .page = "tab27",
                       .pageIndex = 27,
                       .key = "partstock",
                       .steps = {run("LoadPartInventoryLists"), page()}}},
         .pageKeys = {{"partstock", "btnHome26", "Part Inventory"}},
         .homeHandlers = {recordHome("btnHome26Click", "btnHome26", "btnSavePartBin",
                                     "tblPartInventory", {"btnCancelPartBin"})},
         .gridSorts = {&kStockSort},
         .gridColours = {&kStockColours}},
    };
}
