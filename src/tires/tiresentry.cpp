/*
 * Runs the steps that open the tires module for the working vehicle. The datasets are prepared
 * first, because the refresh click then copies the configuration row into the wheel boxes; the
 * page is shown next, and the list routines of the inventory and the older tire page run last.
 */
#include "tires/tiresentry.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "data/stamps.h"
#include "tires/tirepage.h"
#include "tires/tiresdatasets.h"
#include "tires/tirespage.h"
#include "ui/pageregistry.h"

namespace {

bool flag(const Row& row, QStringView column) {
    return row.value(column).toDouble(0) != 0;
}

// The working vehicle's wheel configuration, stamped when it is made, and
// the two tire lists of the wheel tab narrowed to what it shows.
void prepareTireLists(AppContext& app) {
    const QString vehicle = app.session.working.vehicle;
    Connection& connection = app.db.connection();
    Dataset& config = app.db.dataset(tires::tblTireConfig);
    config.close();
    config.setSql(QStringLiteral("SELECT * FROM TIRECONFIG WHERE VEHICLEID=:vehicle"),
                  {{QStringLiteral(":vehicle"), Value(vehicle)}});
    config.open(connection);
    // Tests the column and not the row count: with no row the value is empty too, so one test
    // covers both cases and the branch below picks append or edit.
    if (config.value(u"VEHICLEID").toString().isEmpty()) {
        if (config.isEmpty())
            config.append();
        else
            config.edit();
        config.setValue(u"VEHICLEID", Value(vehicle));
        writeStamps(config, app.session.StatusUser, app.clock().now());
        config.post();
        config.applyUpdates(connection);
        config.refresh();
    }

    app.db.dataset(tires::qryTireAvailable)
        .setFilter([](const Row& row) { return !flag(row, u"INACTIVE") && !flag(row, u"MOUNTED"); },
                   QStringLiteral("not INACTIVE AND not MOUNTED"));
    // The vehicle is captured by value because the filter outlives this function. A null VEHICLE
    // is turned away before the text comparison, so it cannot match an empty vehicle id.
    app.db.dataset(tires::qryTireMounted)
        .setFilter(
            [vehicle](const Row& row) {
                const Value v = row.value(u"VEHICLE");
                return !v.isNull() && v.toString() == vehicle;
            },
            QStringLiteral("VEHICLE='%1'").arg(vehicle));
    // A filter left from earlier use would hide tires from the inventory.
    app.db.dataset(tires::tblTires).clearFilter();
}

} // namespace

void tiresEntry(PageEntry& entry) {
    entry.runStep(&prepareTireLists);
    entry.setChecked(QStringLiteral("onlyactivetires"), false);
    entry.click(QStringLiteral("btnRefreshTireConfig"));
    entry.showPage();
    entry.setActiveModule();

    entry.runRoutine(routine<&TireInventoryPage::LoadTiresLists>());
    entry.reload(tires::tblTire);
    entry.runRoutine(routine<&TirePage::DBGrid16CellClick>());
    entry.runRoutine(routine<&TirePage::LoadTireLists>());
    entry.runRoutine(routine<&TireInventoryPage::DBGrid57CellClick>());
}
