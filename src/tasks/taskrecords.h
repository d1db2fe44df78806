#pragma once

#include "core/taskschedule.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class Connection;

// Records made from the task catalogue (SERVICEITEM) and from recurring
// tasks (MAINTENANCE): services, expenses and recurring tasks. The new rows
// copy their source by value and name it by MID and SID (14 for a task, 15
// for a recurring task). Every operation here writes all its rows, and the
// odometer reading it asks for, in one transaction: a failure leaves
// nothing behind. Values are always bound. Nothing here shows a dialog.
namespace taskrecords {

// What a task or recurring task turns into: TASKTYPE 1 (or empty) a
// service, 2 an expense; any other type nothing.
enum class Target { Service, Expense };
std::optional<Target> targetOf(const std::optional<std::int64_t>& taskType);

// A task of the catalogue as stored.
struct Task {
    std::int64_t id = 0;
    QString code;
    QString name;
    QString category;
    QString group;
    std::optional<double> laborCost; // TOTALLABPRICE
    std::optional<std::int64_t> type;
    bool active = false;
};
std::optional<Task> readTask(Connection& db, std::int64_t id);

// A recurring task as stored.
struct RecurringTask {
    std::int64_t id = 0;
    QString code;
    QString taskName;
    QString vehicle;
    QString name;
    taskschedule::Frequency frequency;
    taskschedule::Schedule schedule;
    std::optional<double> laborCost;
    std::optional<std::int64_t> type;
    QString group;
    bool active = false;
};
std::optional<RecurringTask> readRecurringTask(Connection& db, std::int64_t id);

// Who writes and when: the creator and modifier stamps.
struct Stamp {
    QString user;
    QDateTime now;
};

// The odometer registration of the main window, run inside the operation's
// transaction (the reading is committed with the rows or not at all); the
// target names the reading's source (Service or Expense).
using RegisterReading = std::function<void(const QString& vehicle, double odometer, Target source)>;

// Whether a record's odometer becomes a reading: when it lies above the
// current odometer (both known), or always with OdometerReadAll. An empty
// odometer gives no reading.
bool readingWanted(const std::optional<double>& odometer,
                   const std::optional<double>& currentOdometer, bool readAll);

// The context of a perform: the vehicle, the current odometer of the Main
// page, the OdometerReadAll switch, and the registration.
struct Vehicle {
    QString id; // IDNAME
    std::optional<double> currentOdometer;
    bool readAll = false;
    RegisterReading registerReading;
};

// What the user entered to perform a task or recurring task.
struct Performance {
    std::optional<double> odometer;
    std::optional<QDate> date; // none: today
    bool closed = false;
};

// Perform Task: a service (TYPE 2, repair) or an expense of the vehicle made
// from the task, with MID 14 and SID = the task's ID; the odometer reading
// of the record in the same commit. Returns the new row's ID.
std::int64_t performTask(Connection& db, const Task& task, Target target, const Vehicle& vehicle,
                         const Performance& performance, const QDate& today, const Stamp& stamp);

// Create Recurring Task.
enum class CreateOutcome {
    Created,
    Duplicate,   // the vehicle already has a recurring task of this code
    NoFrequency, // neither interval given
};
struct Created {
    CreateOutcome outcome = CreateOutcome::Created;
    std::int64_t id = 0;
};
// NAME is the task's name, "/", its category, " (", the vehicle, ")"; the
// next date and odometer follow the schedule's creation rule.
Created createRecurringTask(Connection& db, const Task& task, const QString& vehicle,
                            const taskschedule::Frequency& frequency, bool active,
                            const QDate& today, const std::optional<double>& currentOdometer,
                            const Stamp& stamp);

// Perform of a recurring task.
enum class PerformOutcome {
    Performed,
    MissingData, // neither odometer nor date given: nothing written
    NoTarget,    // its type makes nothing: nothing written
};
struct Performed {
    PerformOutcome outcome = PerformOutcome::Performed;
    Target target = Target::Service;
    std::int64_t id = 0; // the service's or expense's
};
// Writes the service (TYPE 1, PMCODE "PM-" + ID) or the expense with MID 15
// and SID = the recurring task's ID, its odometer reading, and the recurring
// task's new last and next values, in one commit. The recurring task is
// read inside the transaction, so the values it moves on from are the
// stored ones.
Performed performRecurringTask(Connection& db, std::int64_t recurringTask, const Vehicle& vehicle,
                               const Performance& performance, const QDate& today,
                               const Stamp& stamp);

// Skip: the stored next date and odometer moved on by one interval each.
// False when the recurring task is gone.
bool skipRecurringTask(Connection& db, std::int64_t recurringTask, const Stamp& stamp);

} // namespace taskrecords
