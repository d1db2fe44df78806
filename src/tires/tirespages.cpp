/*
 * Registers the two tire pages with the program: what builds each one, the datasets it uses, the
 * buttons that lead to it and the steps run on the way in. The newer page enters through a
 * function of its own, tiresEntry, and the older one through a list of steps in its switch.
 */
#include "tires/tirespages.h"

#include "tires/tirepage.h"
#include "tires/tiresdatasets.h"
#include "tires/tiresentry.h"
#include "tires/tirespage.h"

using namespace moduledef;

// The cast in onShow holds because create makes a TiresPage for the same entry; change the two
// together. In the switch of the older page the order counts: the tire rows are reloaded before
// the routines that work on them, and the page is shown last.
std::vector<PageRegistration> tirePages() {
    return {
        {.page = QStringLiteral("tab40"),
         .place = {40, "Tires"},
         .declaration = &TireInventoryPage::pageDeclaration,
         .datasets = {&tires::tblTireConfig, &tires::tblTires, &tires::qryTireAvailable,
                      &tires::qryTireMounted, &tires::tblTireTrack, &tires::qryTireTrack,
                      &tires::qryTireTripID},
         .create = makePage<TiresPage>(),
         .ribbon = {{.button = "mbtn33",
                     .pane = "spkpanel10",
                     .slot = 3,
                     .caption = "Tire",
                     .textId = "mbtn33_1"}},
         .onEnter = tiresEntry,
         .onShow = [](QWidget& page,
                      PageShell& /*shell*/) { static_cast<TiresPage&>(page).wheels()->prepare(); },
         .switches = {{.button = "mbtn33", .module = 33, .key = "tires", .vehicleBound = true}},
         .pageKeys = {{.key = "tires"}},
         .gridColours = {&TireInventoryPage::colourRule(),
                         &TireInventoryPage::historyColourRule()}},
        {.place = {16, "Tire"},
         .declaration = &TirePage::pageDeclaration,
         .datasets = {&tires::tblTire, &tires::qryCostTire},
         .create = makePage<TirePage>(),
         .switches = {{.button = "btnOldTireModule",
                       .captionButton = "mbtn33",
                       .key = "tire",
                       .vehicleBound = true,
                       .steps = {check("all4"), reload(tires::tblTire),
                                 run<&TirePage::DBGrid16CellClick>(),
                                 run<&TirePage::LoadTireLists>(), page()},
                       .newButton = "btnNewTire",
                       .newDataset = &tires::tblTire}},
         .pageKeys = {{.key = "tire"}},
         .gridSorts = {&TirePage::sortRule()},
         .gridColours = {&TirePage::colourRule(), &TirePage::costColourRule()}},
    };
}
