/*
 * Describes the pages for fill-ups, fuel prices and tank content as data: each registration
 * bundles a page's place, its factory, its ribbon button and the switch that belongs to this
 * button. The parts refer to each other by strings, so a button's name has to be the same wherever
 * it occurs. The price page also brings its own entry routine, defined here, while the Fuel page
 * uses fuelEntry.
 */
#include "fuel/fuelpages.h"

#include "fuel/fueldatasets.h"
#include "fuel/fuelentry.h"
#include "fuel/fuelgrids.h"
#include "fuel/fuelpage.h"
#include "fuel/fuelpricepage.h"
#include "fuel/tankcontentpage.h"

#include <QStyle>

using namespace moduledef;

namespace {

// The price date shows today and the list is empty until Run.
void fuelPriceEntry(PageEntry& entry) {
    // The routine runs before the page is shown, so the user never sees the date or the prices of
    // an earlier visit.
    entry.runRoutine(routine<&FuelPricePage::PrepareFuelPrice>());
    entry.showPage();
    entry.setActiveModule();
}

} // namespace

std::vector<PageRegistration> fuelPages() {
    // Members left out of a registration keep their defaults; the tank content page, for one,
    // names no datasets and no onEnter. The Fuel page supplies a declaration where the other two
    // name their page directly. Place and module are separate numbers: the price page has place 37
    // but module 24. For the Fuel page "mbtn31" ties together the ribbon, the left menu's runs and
    // the switch.
    return {{.place = {2, "Fuel"},
             .declaration = &FuelPage::pageDeclaration,
             .datasets = {&fuel::tblFuel},
             .create = makePage<FuelPage>(),
             .ribbon = {{.button = "mbtn31",
                         .pane = "spkpanel11",
                         .slot = 1,
                         .caption = "Fuel",
                         .textId = "mbtn31_1",
                         .enabled = true}},
             .leftMenu = {{.button = "leftfuel",
                           .slot = 2,
                           .hint = "Fuel",
                           .icon = QStyle::SP_DriveHDIcon,
                           .runs = "mbtn31"}},
             .onEnter = fuelEntry,
             .switches = {{.button = "mbtn31",
                           .module = 31,
                           .key = "fuel",
                           .vehicleBound = true,
                           .newButton = "btnNewFuel",
                           .newDataset = &fuel::tblFuel}},
             .pageKeys = {{.key = "fuel"}}},
            {.page = QStringLiteral("tab37"),
             .place = {37, "Fuel Price"},
             .homeButtons = {QStringLiteral("btnHome39")},
             .datasets = {&fuel::qryFuelPrice},
             .create = makePage<FuelPricePage>(),
             .ribbon = {{.button = "mbtn24",
                         .pane = "spkpanel11",
                         .slot = 2,
                         .caption = "Fuel price",
                         .textId = "mbtn24_1",
                         .enabled = true}},
             .onEnter = fuelPriceEntry,
             .switches =
                 {{.button = "mbtn24", .module = 24, .key = "fuelprice", .vehicleBound = false}},
             // btnHome39 shares the Calculator's Home handler.
             .pageKeys = {{.key = "fuelprice"}}},
            {.page = QStringLiteral("tab46"),
             .place = {46, "Fuel Content"},
             .homeButtons = {QStringLiteral("btnHome48")},
             .create = makePage<TankContentPage>(),
             .ribbon = {{.button = "btnReports",
                         .pane = "spkpanel16",
                         .slot = 3,
                         .caption = "Fuel Content",
                         .enabled = true}},
             .switches = {{.button = "btnReports",
                           .module = 51,
                           .key = "fuelreporting",
                           .vehicleBound = true,
                           .steps = {page()}}},
             .pageKeys = {{.key = "fuelreporting"}},
             .homeHandlers = {leaveOnlyHome()}}};
}
