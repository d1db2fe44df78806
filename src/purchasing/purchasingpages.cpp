/*
 * Declares the Purchase Order page to the program as one registration record, tying together its
 * datasets, its ribbon button, the steps that open it and its grid colours. Nothing runs while the
 * record is built; it holds the page's routines to be called later.
 */
#include "purchasing/purchasingpages.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "purchasing/purchaseorderpage.h"
#include "purchasing/purchasingdatasets.h"
#include "purchasing/purchasinggrids.h"

using namespace moduledef;

// The ribbon entry and the switch are joined by the button name "mbtn17", so both must change
// together. The switch lists its steps with the lists loaded first, then the parts list emptied,
// then the selected row handled, and the page step last. Designated initialisers must stay in the
// order the struct declares its members.
std::vector<PageRegistration> purchasingPages() {
    return {
        {.place = {26, "Purchase Order"},
         .declaration = &PurchaseOrderPage::pageDeclaration,
         .datasets = {&purchasing::tblPurchaseOrder, &purchasing::qryPOItems},
         .create = makePage<PurchaseOrderPage>(),
         .ribbon = {{.button = "mbtn17",
                     .pane = "spkpanel13",
                     .slot = 1,
                     .caption = "Purchase order",
                     .textId = "mbtn17_1"}},
         .onSiteReset = routine<&RecordPage::liftSiteNarrowing, PurchaseOrderPage>(),
         .switches = {{.button = "mbtn17",
                       .module = 17,
                       .key = "purchaseorder",
                       .steps = {run<&PurchaseOrderPage::LoadPurchaseOrderLists>(),
                                 run<&PurchaseOrderPage::ClosePurchaseOrderParts>(),
                                 run<&PurchaseOrderPage::DBGrid26CellClick>(), check("all10"),
                                 page()},
                       .newButton = "btnNewPO",
                       .newDataset = &purchasing::tblPurchaseOrder}},
         .pageKeys = {{.key = "purchaseorder"}},
         .homeExtras = [](HomeHandler& h) { alsoCancels(h, {"btnCancelPOPart"}); },
         // The parts to order and the order's lines.
         .gridColours = {&kOrderablePartColours, &kOrderLineColours}},
    };
}
