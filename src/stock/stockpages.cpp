#include "stock/stockpages.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "stock/stockdatasets.h"
#include "stock/stockgrids.h"
#include "stock/stockpage.h"

using namespace moduledef;

std::vector<PageRegistration> stockPages() {
    return {
        {.place = {27, "Part Inventory"},
         .declaration = &StockPage::pageDeclaration,
         .datasets = {&stock::tblPartInventory},
         .create = makePage<StockPage>(),
         .onSiteReset = routine<&StockPage::liftSiteNarrowing>(),
         .switches = {{.button = "mbtn18",
                       .module = 18,
                       .key = "partstock",
                       .steps = {run<&StockPage::LoadPartInventoryLists>(), page()}}},
         .pageKeys = {{.key = "partstock"}}},
    };
}
