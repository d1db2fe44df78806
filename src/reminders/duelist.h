#pragma once

#include "reminders/reminderscan.h"

class AppContext;

// The due items as the program keeps them between scans (Session::due):
// the alarm of the last scan, the Main page's vehicle's rows and the whole
// list of the last scan of the whole database. A scan of
// the whole database (the Reminder page's list) and a scan of the Main
// page's vehicle alone (while that list is not shown) both end here, and
// whoever shows the alarm or the rows is told.
namespace duelist {

// The scan's input as the program stands: today, the margins of the
// settings file, the Main page's vehicle and its service-cost total.
reminderscan::Input input(AppContext& app);

// Keeps the alarm, the Main page's vehicle's rows and the whole list of a
// scan of the whole database, and tells whoever shows them. The list is
// kept as it is, shared with whoever shows it.
void keepWhole(AppContext& app, const SharedDueList& whole, bool alarm);

// The scan while the whole list is not shown: the Main page's vehicle's rows
// through the vehicle indexes, and the alarm, read only up to the first
// item that sounds it. Kept and told as keepWhole does; no whole list is
// kept then.
void scanMainVehicle(AppContext& app);

// The due-item list as it is kept (what the Reminder page lists);
// when none is kept, the whole database is scanned and kept (keepWhole).
const DueList& currentList(AppContext& app);

// The due items of `vehicle` (empty: none) for the Main page: those kept
// when they are that vehicle's, else read through the vehicle indexes and
// kept (the alarm stays as the last scan left it).
SharedDueList rowsOf(AppContext& app, const QString& vehicle);

// A list made to be shared: moved, not copied.
SharedDueList share(DueList&& list);

} // namespace duelist
