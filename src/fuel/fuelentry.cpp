/*
 * Runs the Fuel module's opening steps in order on the PageEntry, branching on the row count of
 * the reloaded tblFuel.
 */
#include "fuel/fuelentry.h"

#include "base/odometer.h"
#include "data/dataset.h"
#include "fuel/fueldatasets.h"
#include "fuel/fuelpage.h"
#include "ui/pageregistry.h"
#include "ui/recordpage.h"

void fuelEntry(PageEntry& entry) {
    const Dataset& fuel = entry.reload(fuel::tblFuel);
    entry.runRoutine(routine<&FuelPage::DBGrid2CellClick>());
    if (fuel.recordCount() > 2) {
        entry.runRoutine(routine<&FuelPage::FuelStat>());
        entry.runStep(&odoregister::CalcOdo);
    } else {
        entry.showPage();
        entry.newOnEmpty();
    }
    // Needed on both paths: the page declares listsOnRowClick false, so the row click above leaves
    // the lists unloaded.
    entry.runRoutine(routine<&FuelPage::LoadFuelLists>());
    // The first showPage for three or more fill-ups, a repeat for two or fewer.
    entry.showPage();
    entry.setActiveModule();
}
