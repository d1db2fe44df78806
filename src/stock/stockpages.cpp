#include "stock/stockpages.h"

#include "stock/stockpage.h"

std::vector<PageRegistration> stockPages() {
    return {
        {.page = QStringLiteral("tab27"),
         .homeButtons = {QStringLiteral("btnHome26")},
         .create = makePage<StockPage>(),
         .routines = {pageRoutine("DBGrid33", &StockPage::DBGrid33CellClick),
                      pageRoutine("LoadPartInventoryLists", &StockPage::LoadPartInventoryLists)},
         .onEnter = {},
         .onShow = {}},
    };
}
