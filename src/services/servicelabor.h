#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class Connection;

// A service's labor lines (LABORUSED): each is copied from a labor task of
// the task catalogue (SERVICEITEM with TASKTYPE 3) and then completed with
// who did it, the rate, the billable units and the total.
namespace servicelabor {

// The task type of a labor task.
inline constexpr int kLaborTaskType = 3;

// The catalogue's active labor tasks.
QString laborTasksSql();

// Adds the task SERVICEITEM.ID = taskId as a line of the service: code,
// name, subject and category, and the task's standard hours, rate and total
// where the task has them; the line's vehicle and its stamps. Returns the
// new line's ID; throws when the task is not stored.
std::int64_t addLaborTask(Connection& db, std::int64_t serviceId, std::int64_t taskId,
                          const QString& vehicle, const QString& user, const QDateTime& now);

// Who did the work: "1" a partner (a garage), "2" an employee (a
// technician); any other value names nobody.
enum class DoneBy { Nobody, Partner, Employee };
DoneBy doneBy(const QString& value);

// The names the "Done by" list offers, in table order: active garages, or
// active technicians.
QStringList doneByNames(Connection& db, DoneBy who);

// The labor rate of the named garage or technician; none when there is no
// such name or it has no rate.
std::optional<double> laborRate(Connection& db, DoneBy who, const QString& name);

// The line total: billable units × rate, 0 in warranty; none (the total
// stays as it is) when the rate or the units are missing.
std::optional<double> lineTotal(std::optional<double> rate, std::optional<double> units,
                                bool inWarranty);

} // namespace servicelabor
