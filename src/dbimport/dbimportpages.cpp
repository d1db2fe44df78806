/*
 * Describes the database import page to the page registry: a single entry that joins the page, its
 * home button, its ribbon button and its module switch.
 */
#include "dbimport/dbimportpages.h"

#include "dbimport/dbimportpage.h"

using namespace moduledef;

std::vector<PageRegistration> importPages() {
    // tab32 and btnHome33 must equal the object names that DbImportPage gives itself and its Main
    // button.
    return {{.page = QStringLiteral("tab32"),
             .place = {32, "DB Import"},
             .homeButtons = {QStringLiteral("btnHome33")},
             .create = makePage<DbImportPage>(),
             .ribbon = {{.button = "mbtn21",
                         .pane = "spkpanel8",
                         .slot = 1,
                         .caption = "Database import",
                         .textId = "mbtn21_1"}},
             .switches = {{.button = "mbtn21",
                           .module = 21,
                           .key = "databaseimport",
                           .vehicleBound = true,
                           .steps = {page()}}},
             .pageKeys = {{.key = "databaseimport"}},
             .homeHandlers = {leaveOnlyHome()}}};
}
