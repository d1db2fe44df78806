#include "vehicles/vehicleentry.h"

#include "data/dataset.h"
#include "ui/pageregistry.h"

void vehicleEntry(PageEntry& entry) {
    entry.setChecked(QStringLiteral("vehicleall"), true);
    entry.selectPage();
    if (const QString vehicle = entry.vehicle(); !vehicle.isEmpty())
        entry.dataset(QStringLiteral("tblVehicle")).locate(u"IDNAME", Value(vehicle));
    entry.gridCellClick(QStringLiteral("DBGrid3"));
    entry.showCaption();
    entry.newOnEmpty();
    entry.setActiveModule();
}
