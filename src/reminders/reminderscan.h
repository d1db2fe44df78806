#pragma once

#include "base/dueitems.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Connection;
class TextTable;
struct FormatSettings;

// The due-item scan: every dated or odometer-bound item of the whole
// database that is due soon or overdue, as the rows of the due-item list.
// It reads every table with its own statements (not what a page's dataset
// happens to hold) and tests each row's odometer item against that row's
// own vehicle's highest reading (read only for the vehicles that have
// odometer items, each once, through the index: reminders::Odometers).
namespace reminderscan {

// The columns of a row: 0 is empty; Record ID, Module, Vehicle, Person,
// Name, Due date, Due odometer, Cost and Quantity.
enum Column {
    Fixed = DueFixed,
    RecordId = DueRecordIdColumn,
    Module = DueModuleColumn,
    Vehicle = DueVehicleColumn,
    Person = DuePersonColumn,
    Name = DueNameColumn,
    DueDate = DueDateColumn,
    DueOdometer = DueOdometerColumn,
    Cost = DueCostColumn,
    Quantity = DueQuantityColumn,
    ColumnCount = DueColumnCount,
};
using Row = DueRow;

struct Input {
    QDate today;
    int marginDays = 15;         // DefaultReminderDay
    double marginOdometer = 500; // DefaultReminderOdometer
    // The Main page's vehicle (IDNAME) and its service-cost total as shown;
    // the service-cost limit is tested only when both are known.
    QString mainVehicle;
    std::optional<double> serviceCostTotal;
    // Set: only the rows whose Vehicle cell is this vehicle, read through the
    // vehicle indexes (what rowsOfVehicle keeps of a whole scan); the alarm
    // then says whether one of these rows sounds it.
    QString onlyVehicle;
};

struct Result {
    // The items, the one found last first, as read: their cells' texts are
    // made when asked for (DueList::cell), with the texts and formats the
    // scan was given.
    DueList rows;
    // An item that sounds the alarm was found (part stock and the
    // service-cost limit do not).
    bool alarm = false;
};

// Runs the scan. Texts of the Module and Name columns come from `texts`,
// dates and numbers are written with `fs` (the list keeps both).
Result scan(Connection& connection, const TextTable& texts, const FormatSettings& fs,
            const Input& input);

// Whether the scan of the whole database would sound the alarm: it stops at
// the first item that does.
bool anyAlarm(Connection& connection, const TextTable& texts, const FormatSettings& fs,
              const Input& input);

// The rows whose Vehicle cell is `vehicle`, in their order.
DueList rowsOfVehicle(const DueList& rows, const QString& vehicle);

// The active-vehicle list: "*" (rows for every vehicle) and the IDNAME of
// every active vehicle.
QStringList activeVehicles(Connection& connection);

// The SELECT statements the scan runs, for measuring them bare; beside them
// it reads the highest reading of each vehicle with odometer items
// (reminders::currentOdometer). Those of a scan of one vehicle take the
// vehicle as their parameter 1; that vehicle's active flag is read first.
std::vector<QString> statements();
std::vector<QString> vehicleStatements();

} // namespace reminderscan
