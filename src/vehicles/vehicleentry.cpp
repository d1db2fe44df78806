/*
 * Runs the entry steps of the Vehicle module in a fixed order.
 */
#include "vehicles/vehicleentry.h"

#include "data/dataset.h"
#include "data/moduledatasets.h"
#include "ui/pageregistry.h"
#include "vehicles/vehiclepage.h"

void vehicleEntry(PageEntry& entry) {
    entry.setChecked(QStringLiteral("vehicleall"), true);
    entry.selectPage();
    if (const QString vehicle = entry.vehicle(); !vehicle.isEmpty())
        entry.dataset(moduledata::tblVehicle).locate(u"IDNAME", Value(vehicle));
    // Must follow the locate, because the handler opens the records of whichever row is current.
    entry.runRoutine(routine<&VehiclePage::DBGrid3CellClick>());
    entry.showCaption();
    entry.newOnEmpty();
    entry.setActiveModule();
}
