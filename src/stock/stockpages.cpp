#include "stock/stockpages.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "stock/stockgrids.h"
#include "stock/stockpage.h"

using namespace moduledef;

std::vector<PageRegistration> stockPages() {
    return {
        {.declaration = &StockPage::pageDeclaration,
         .create = makePage<StockPage>(),
         // The stock lists every site's rows again, read when it is next
         // looked at.
         .onSiteReset =
             [](AppContext& app) {
                 Dataset& stock = app.db.dataset(u"tblPartInventory");
                 const bool wasOpen = stock.isOpen();
                 stock.setSql(QStringLiteral("SELECT * FROM PARTINVENTORY"));
                 if (wasOpen)
                     stock.openDeferred(app.db.connection());
             },
         .switches = {{.button = "mbtn18",
                       .key = "partstock",
                       .steps = {run<&StockPage::LoadPartInventoryLists>(), page()}}},
         .pageKeys = {{.key = "partstock"}}},
    };
}
