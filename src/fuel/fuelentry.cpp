#include "fuel/fuelentry.h"

#include "data/dataset.h"
#include "ui/pageregistry.h"

void fuelEntry(PageEntry& entry) {
    const Dataset& fuel = entry.reload("FUEL", "tblFuel");
    entry.gridCellClick(QStringLiteral("DBGrid2"));
    if (fuel.recordCount() > 2) {
        entry.runRoutine(QStringLiteral("FuelStat"));
        entry.runRoutine(QStringLiteral("CalcOdo"));
    } else {
        entry.showPage();
        entry.newOnEmpty();
    }
    entry.runRoutine(QStringLiteral("LoadFuelLists"));
    entry.showPage();
    entry.setActiveModule();
}
