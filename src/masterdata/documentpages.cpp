#include "masterdata/documentpages.h"

#include "masterdata/documentpage.h"

std::vector<PageRegistration> documentPages() {
    return {
        {.page = QStringLiteral("tab11"),
         .homeButtons = {QStringLiteral("btnHome8")},
         .create = makePage<DocumentPage>(),
         .routines = {pageRoutine("LoadDocumentLists", &DocumentPage::LoadDocumentLists)},
         .onEnter = {},
         .onShow = {}},
    };
}
