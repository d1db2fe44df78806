/*
 * Registers one page, Part Inventory, for the part stock. The steps behind mbtn18 name
 * LoadPartInventoryLists ahead of page(), so the lists are loaded before the page is shown. A site
 * reset goes to liftSiteNarrowing, which makes the list show the rows of all sites again.
 */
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
         .ribbon = {{.button = "mbtn18",
                     .pane = "spkpanel13",
                     .slot = 3,
                     .caption = "Part stock",
                     .textId = "mbtn18_1"}},
         .onSiteReset = routine<&StockPage::liftSiteNarrowing>(),
         .switches = {{.button = "mbtn18",
                       .module = 18,
                       .key = "partstock",
                       .steps = {run<&StockPage::LoadPartInventoryLists>(), page()}}},
         .pageKeys = {{.key = "partstock"}}},
    };
}
