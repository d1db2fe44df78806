#include "purchasing/purchasingpages.h"

#include "purchasing/purchaseorderpage.h"
#include "purchasing/purchasinggrids.h"

using namespace moduledef;

std::vector<PageRegistration> purchasingPages() {
    return {
        {.page = QStringLiteral("tab26"),
         .homeButtons = {QStringLiteral("btnHome22")},
         .create = makePage<PurchaseOrderPage>(),
         .routines = {pageRoutine("DBGrid26", &PurchaseOrderPage::DBGrid26CellClick),
                      pageRoutine("LoadPurchaseOrderLists",
                                  &PurchaseOrderPage::LoadPurchaseOrderLists),
                      pageRoutine("ClosePurchaseOrderParts",
                                  &PurchaseOrderPage::ClosePurchaseOrderParts)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "mbtn17",
                       .page = "tab26",
                       .pageIndex = 26,
                       .key = "purchaseorder",
                       .steps = {run("LoadPurchaseOrderLists"), run("ClosePurchaseOrderParts"),
                                 grid("DBGrid26"), check("all10"), page()},
                       .newButton = "btnNewPO",
                       .newDataset = "tblPurchaseOrder"}},
         .pageKeys = {{"purchaseorder", "btnHome22", "Purchase Order"}},
         .homeHandlers = {recordHome("btnHome22Click", "btnHome22", "btnSavePO", "tblPurchaseOrder",
                                     {"btnCancelPO", "btnCancelPOPart"})},
         // The orders, the parts to order and the order's lines.
         .gridSorts = {&kPurchaseOrderSort},
         .gridColours = {&kPurchaseOrderColours, &kOrderablePartColours, &kOrderLineColours}},
    };
}
