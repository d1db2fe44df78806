/*
 * Describes the Sites and Movement pages for the page registry, each with its declaration,
 * dataset, factory, ribbon button, switch and page key. Neither switch is bound to a vehicle. Both
 * run the page's list loader before the page step, so the lookup lists are loaded first, and both
 * name a New button together with the dataset it belongs to.
 */
#include "sites/sitespages.h"

#include "sites/movementpage.h"
#include "sites/sitegrids.h"
#include "sites/sitepage.h"
#include "sites/sitesdatasets.h"

using namespace moduledef;

std::vector<PageRegistration> sitePages() {
    // Movement shares the pane spkpanel13 with Parts Used and Material, which take slots 4 and 5,
    // so it comes at slot 6; another button in that pane needs a slot of its own. Its key is
    // "transaction", not the page name, and must read the same in switches and pageKeys.
    return {{.place = {38, "Sites"},
             .declaration = &SitePage::pageDeclaration,
             .datasets = {&sites::tblSite},
             .create = makePage<SitePage>(),
             .ribbon = {{.button = "mbtn47",
                         .pane = "spkpanel18",
                         .slot = 1,
                         .caption = "Sites",
                         .textId = "mbtn47_1",
                         .enabled = true}},
             .switches = {{.button = "mbtn47",
                           .module = 47,
                           .key = "site",
                           .vehicleBound = false,
                           .steps = {run<&SitePage::LoadSiteLists>(), page()},
                           .newButton = "btnNewSite",
                           .newDataset = &sites::tblSite}},
             .pageKeys = {{.key = "site"}}},
            {.place = {39, "Movement"},
             .declaration = &MovementPage::pageDeclaration,
             .datasets = {&sites::tblMovement},
             .create = makePage<MovementPage>(),
             .ribbon = {{.button = "mbtn48",
                         .pane = "spkpanel13",
                         .slot = 6,
                         .caption = "Movements",
                         .textId = "mbtn54_1",
                         .enabled = true}},
             .switches = {{.button = "mbtn48",
                           .module = 48,
                           .key = "transaction",
                           .vehicleBound = false,
                           .steps = {run<&MovementPage::LoadTransactionLists>(), page()},
                           .newButton = "btnNewMovement",
                           .newDataset = &sites::tblMovement}},
             .pageKeys = {{.key = "transaction"}}}};
}
