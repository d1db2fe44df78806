/*
 * Enters the fleet page in a fixed order: approval flag, bookings, row details, lists, and the
 * display last.
 */
#include "fleet/fleetentry.h"

#include "base/appcontext.h"
#include "data/statement.h"
#include "fleet/fleetdatasets.h"
#include "fleet/fleetpage.h"
#include "ui/pageregistry.h"

namespace {

// A user without a row in USERS is no approver. The flag must be current before
// FleetPage::showDecisionControls reads it.
void readFleetApproval(AppContext& app) {
    Statement approval = app.db.connection().prepare(
        QStringLiteral("SELECT FLEETAPPROVAL FROM USERS WHERE USERNAME=:user"));
    approval.bind(QStringLiteral(":user"), Value(app.session.StatusUser));
    app.session.FleetApprover = approval.step() && approval.value(0).toDouble(0) != 0;
}

} // namespace

void fleetEntry(PageEntry& entry) {
    entry.runStep(&readFleetApproval);
    entry.reload(fleet::tblFleet);
    entry.runRoutine(routine<&FleetPage::DBGrid76CellClick>());
    entry.runRoutine(routine<&FleetPage::LoadFleetLists>());
    entry.showPage();
    entry.setActiveModule();
}
