/*
 * Registers the Document page with the application: its place among the tabs, its dataset, the
 * ribbon button that leads to it and the steps that open it.
 */
#include "masterdata/documentpages.h"

#include "masterdata/documentpage.h"
#include "masterdata/masterdatagrids.h"
#include "masterdata/masterdatasets.h"

using namespace moduledef;

std::vector<PageRegistration> documentPages() {
    // Tab and module numbers are separate: the page sits at 11, while its ribbon button is mbtn12
    // and its module 12. The switch repeats the ribbon button's name, which ties the two together.
    return {
        {.place = {11, "Document"},
         .declaration = &DocumentPage::pageDeclaration,
         .datasets = {&masterdata::tblDocument},
         .create = makePage<DocumentPage>(),
         .ribbon = {{.button = "mbtn12",
                     .pane = "spkpanel7",
                     .slot = 1,
                     .caption = "Document",
                     .textId = "mbtn12_1"}},
         .switches = {{.button = "mbtn12",
                       .module = 12,
                       .key = "document",
                       .steps = {run<&DocumentPage::LoadDocumentLists>(), uncheck("docfilter"),
                                 uncheck("onlyactivedocuments"), page()},
                       .newButton = "btnNewDocument",
                       .newDataset = &masterdata::tblDocument}},
         .pageKeys = {{.key = "document"}}},
    };
}
