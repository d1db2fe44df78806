#include "masterdata/documentpages.h"

#include "masterdata/documentpage.h"
#include "masterdata/masterdatagrids.h"

using namespace moduledef;

std::vector<PageRegistration> documentPages() {
    return {
        {.page = QStringLiteral("tab11"),
         .homeButtons = {QStringLiteral("btnHome8")},
         .create = makePage<DocumentPage>(),
         .routines = {pageRoutine("LoadDocumentLists", &DocumentPage::LoadDocumentLists)},
         .onEnter = {},
         .onShow = {},
         .switches = {{.button = "mbtn12",
                       .page = "tab11",
                       .pageIndex = 11,
                       .key = "document",
                       .steps = {run("LoadDocumentLists"), uncheck("docfilter"),
                                 uncheck("onlyactivedocuments"), page()},
                       .newButton = "btnNewDocument",
                       .newDataset = "tblDocument"}},
         .pageKeys = {{"document", "btnHome8", "Document"}},
         .homeHandlers = {recordHome("btnHome8Click", "btnHome8", "btnSaveDocument", "tblDocument",
                                     {"btnCancelDocument"})},
         .gridColours = {&kDocumentColours}},
    };
}
