/*
 * Keeps the results of reminder scans in the session, so that later requests can reuse them. A
 * whole-database scan supplies both the full list and the vehicle's rows, while a vehicle scan
 * drops the full list and stores only the rows. Readers take what is kept when it fits and scan
 * otherwise. Storing a whole scan or scanning the main vehicle ends with a notification; rowsOf
 * sends none.
 */
#include "reminders/duelist.h"

#include "base/appcontext.h"
#include "base/settingskeys.h"
#include "core/numberformat.h"

namespace duelist {

namespace {

// The total as shown, as a number; none when empty or not a number.
std::optional<double> shownTotal(const QString& shown, const FormatSettings& fs) {
    const QString text = shown.trimmed();
    double value = 0;
    if (text.isEmpty() || !TryStrToFloat(text, value, fs))
        return std::nullopt;
    return value;
}

// Sets the vehicle, its rows and the flag together, because rowsOf relies on all three agreeing.
// Notifying is left to the caller.
void keep(DueItems& due, const QString& vehicle, SharedDueList rows) {
    due.vehicle = vehicle;
    due.rows = std::move(rows);
    due.listed = true;
}

// No vehicle, no rows (not the items of no vehicle).
SharedDueList none() {
    // One shared empty list, not a null pointer, so rowsOf recognises it as kept rows.
    static const SharedDueList empty = std::make_shared<const DueList>();
    return empty;
}

} // namespace

reminderscan::Input input(AppContext& app) {
    reminderscan::Input in;
    in.today = app.clock().today();
    in.marginDays = app.ini.getInt(keys::DefaultReminderDay);
    in.marginOdometer = app.ini.getInt(keys::DefaultReminderOdometer);
    in.mainVehicle = app.session.working.vehicle;
    in.serviceCostTotal = shownTotal(app.session.working.serviceCostTotal, app.formats);
    return in;
}

SharedDueList share(DueList&& list) {
    return std::make_shared<const DueList>(std::move(list));
}

// `whole` must not be null: it is dereferenced here when a vehicle is set, and by currentList
// later.
void keepWhole(AppContext& app, const SharedDueList& whole, bool alarm) {
    DueItems& due = app.session.due;
    const QString& vehicle = app.session.working.vehicle;
    due.alarm = alarm;
    due.list = whole;
    // Without a vehicle the Main page lists nothing (not the items of no
    // vehicle).
    keep(due, vehicle,
         vehicle.isEmpty() ? none() : share(reminderscan::rowsOfVehicle(*whole, vehicle)));
    due.notify();
}

void scanMainVehicle(AppContext& app) {
    DueItems& due = app.session.due;
    // Dropped so that currentList scans afresh instead of returning a list older than this scan.
    due.list.reset();
    reminderscan::Input in = input(app);
    // Runs before onlyVehicle is set, so the alarm is not limited to the main vehicle; swapping
    // the two steps would narrow it.
    due.alarm = reminderscan::anyAlarm(app.db.connection(), app.texts, app.formats, in);
    in.onlyVehicle = in.mainVehicle;
    keep(due, in.mainVehicle,
         in.onlyVehicle.isEmpty()
             ? none()
             : share(reminderscan::scan(app.db.connection(), app.texts, app.formats, in).rows));
    due.notify();
}

const DueList& currentList(AppContext& app) {
    DueItems& due = app.session.due;
    // keepWhole fills due.list, which makes the dereference below valid; it also notifies, so this
    // getter can trigger updates.
    if (!due.list) {
        reminderscan::Result whole =
            reminderscan::scan(app.db.connection(), app.texts, app.formats, input(app));
        keepWhole(app, share(std::move(whole.rows)), whole.alarm);
    }
    return *due.list;
}

SharedDueList rowsOf(AppContext& app, const QString& vehicle) {
    DueItems& due = app.session.due;
    // A match on the vehicle alone is enough, whichever scan stored the rows; their age is not
    // checked.
    if (due.listed && due.vehicle == vehicle && due.rows)
        return due.rows;
    if (vehicle.isEmpty()) {
        keep(due, vehicle, none());
        return due.rows;
    }
    reminderscan::Input in = input(app);
    // Only the rows are narrowed to the requested vehicle; the input's mainVehicle stays the
    // session's, even when the two differ.
    in.onlyVehicle = vehicle;
    keep(due, vehicle,
         share(reminderscan::scan(app.db.connection(), app.texts, app.formats, in).rows));
    return due.rows;
}

} // namespace duelist
