#include "purchasing/purchasingpages.h"

#include "purchasing/purchaseorderpage.h"

std::vector<PageRegistration> purchasingPages() {
    return {
        {.page = QStringLiteral("tab26"),
         .homeButtons = {QStringLiteral("btnHome22")},
         .create = makePage<PurchaseOrderPage>(),
         .routines = {pageRoutine("DBGrid26", &PurchaseOrderPage::DBGrid26CellClick),
                      pageRoutine("LoadPurchaseOrderLists",
                                  &PurchaseOrderPage::LoadPurchaseOrderLists)},
         .onEnter = {},
         .onShow = {}},
    };
}
