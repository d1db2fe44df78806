/*
 * Describes the Service and Note pages to the program as data: where each stands, how it is
 * created, which datasets it uses and which buttons lead to it. A ribbon button, a left menu entry
 * and a switch belong together through the button name they share, so pressing leftservice runs
 * the same switch as mbtn38. The switch then lists the steps that prepare the page. The Service
 * page also brings a home handler, which looks for unsaved work in the service and its labor
 * lines, and the colour rules of its grids.
 */
#include "services/servicepages.h"

#include "services/notepage.h"
#include "services/servicegrids.h"
#include "services/servicepage.h"
#include "services/servicesdatasets.h"

#include <QStyle>

using namespace moduledef;

namespace {

// The service and its labour lines each have their Save and their query.
HomeHandler serviceHome() {
    using T = LeaveTest::Kind;
    HomeHandler h{.full = true};
    // Each Save is tested by its enabled state and each dataset by its changes, and every test
    // names the Cancel button that belongs to it.
    h.tests = {{T::SaveEnabled, "btnSaveService", {"btnCancelService"}},
               {T::SaveEnabled, "btnSaveServiceLabor", {"btnCancelServiceLabor"}},
               changes(services::tblService, {"btnCancelService"}),
               changes(services::qryServiceLabor, {"btnCancelServiceLabor"})};
    h.final = cancels({"btnCancelService"});
    return h;
}

} // namespace

std::vector<PageRegistration> servicePages() {
    // The order of the steps matters: the check comes first, before anything is reloaded, then the
    // dataset is read again, and the cell click and the lists work on the fresh rows. For the
    // Service page the available lists are closed as well, so stock or tasks listed earlier do not
    // stay on screen. The page itself is the last step in both switches.
    return {
        {.place = {9, "Service"},
         .declaration = &ServicePage::pageDeclaration,
         .datasets = {&services::tblService, &services::qryServicePart, &services::qryServiceLabor,
                      &services::qryServiceDocuments},
         .create = makePage<ServicePage>(),
         .ribbon = {{.button = "mbtn38",
                     .pane = "spkpanel14",
                     .slot = 1,
                     .caption = "Maintenance",
                     .textId = "mbtn38_1"}},
         .leftMenu = {{.button = "leftservice",
                       .slot = 3,
                       .hint = "Service",
                       .icon = QStyle::SP_BrowserReload,
                       .runs = "mbtn38"}},
         .switches = {{.button = "mbtn38",
                       .module = 38,
                       .key = "service",
                       .vehicleBound = true,
                       .steps = {check("all13"), reload(services::tblService),
                                 run<&ServicePage::DBGrid9CellClick>(),
                                 run<&ServicePage::LoadServiceLists>(),
                                 run<&ServicePage::CloseServiceAvailableLists>(), page()},
                       .newButton = "btnNewService",
                       .newDataset = &services::tblService}},
         .pageKeys = {{.key = "service"}},
         .homeHandlers = {serviceHome()},
         // The service's available and added parts and labor, its documents.
         .gridColours = {&kStockPartColours, &kServicePartColours, &kLaborTaskColours,
                         &kServiceLaborColours, &kServiceDocumentColours}},
        {.place = {25, "Note"},
         .declaration = &NotePage::pageDeclaration,
         .datasets = {&services::tblNote},
         .create = makePage<NotePage>(),
         .ribbon = {{.button = "mbtn44",
                     .pane = "spkpanel10",
                     .slot = 7,
                     .caption = "Note",
                     .textId = "mbtn44_1"}},
         .switches = {{.button = "mbtn44",
                       .module = 44,
                       .key = "note",
                       .vehicleBound = true,
                       .steps = {check("all9"), reload(services::tblNote),
                                 run<&NotePage::DBGrid24CellClick>(),
                                 run<&NotePage::LoadNoteLists>(), page()},
                       .newButton = "btnNewNote",
                       .newDataset = &services::tblNote}},
         .pageKeys = {{.key = "note"}}},
    };
}
