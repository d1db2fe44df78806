#include "purchasing/purchasingpages.h"

#include "purchasing/purchaseorderpage.h"
#include "purchasing/purchasinggrids.h"

using namespace moduledef;

std::vector<PageRegistration> purchasingPages() {
    return {
        {.declaration = &PurchaseOrderPage::pageDeclaration,
         .create = makePage<PurchaseOrderPage>(),
         .routines = {pageRoutine("DBGrid26", &PurchaseOrderPage::DBGrid26CellClick),
                      pageRoutine("LoadPurchaseOrderLists",
                                  &PurchaseOrderPage::LoadPurchaseOrderLists),
                      pageRoutine("ClosePurchaseOrderParts",
                                  &PurchaseOrderPage::ClosePurchaseOrderParts)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "mbtn17",
                       .pageIndex = 26,
                       .key = "purchaseorder",
                       .steps = {run("LoadPurchaseOrderLists"), run("ClosePurchaseOrderParts"),
                                 grid("DBGrid26"), check("all10"), page()},
                       .newButton = "btnNewPO",
                       .newDataset = "tblPurchaseOrder"}},
         .pageKeys = {{.key = "purchaseorder", .pageCaption = "Purchase Order"}},
         .homeExtras = [](HomeHandler& h) { alsoCancels(h, {"btnCancelPOPart"}); },
         // The parts to order and the order's lines.
         .gridColours = {&kOrderablePartColours, &kOrderLineColours}},
    };
}
