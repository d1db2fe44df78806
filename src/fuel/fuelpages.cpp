#include "fuel/fuelpages.h"

#include "fuel/fuelentry.h"
#include "fuel/fuelpage.h"

std::vector<PageRegistration> fuelPages() {
    return {{.page = QStringLiteral("tab2"),
             .homeButtons = {QStringLiteral("btnHome2")},
             .create = makePage<FuelPage>(),
             .routines = {pageRoutine("DBGrid2", &FuelPage::DBGrid2CellClick),
                          pageRoutine("LoadFuelLists", &FuelPage::LoadFuelLists),
                          pageRoutine("FuelStat", &FuelPage::FuelStat)},
             .onEnter = fuelEntry,
             .onShow = {}}};
}
