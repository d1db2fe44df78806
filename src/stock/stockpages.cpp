#include "stock/stockpages.h"

#include "stock/stockgrids.h"
#include "stock/stockpage.h"

using namespace moduledef;

std::vector<PageRegistration> stockPages() {
    return {
        {.declaration = &StockPage::pageDeclaration,
         .create = makePage<StockPage>(),
         .switches = {{.button = "mbtn18",
                       .key = "partstock",
                       .steps = {run<&StockPage::LoadPartInventoryLists>(), page()}}},
         .pageKeys = {{.key = "partstock"}}},
    };
}
