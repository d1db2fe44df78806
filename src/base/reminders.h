#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class Connection;

// The reminders kept in REMINDER: their recomputation, the gauges of the
// Main page and the counts of its reminder list. Every statement reads the
// whole table (not the rows a page's list happens to hold) with its values
// bound.
namespace reminders {

// The vehicle's highest odometer reading; 0 while it has none.
double currentOdometer(Connection& connection, const QString& vehicle);

// UpdateReminder: splits every row that holds a start date and a start
// odometer into a date row and a new odometer row (same vehicle, name and
// active flag), then recomputes DUE, MAXIMUM, STATUS and RUN of every active
// reminder with `today` and each row's vehicle's own odometer. Odometer
// reminders of a vehicle without readings keep their values. One
// transaction: nothing is half-written.
void UpdateReminder(Connection& connection, const QDate& today);

// The number of reminders the Main page's list would show: the active ones
// of `vehicle` with STATUS at or below `limit`, or with `all` every active
// one.
int mainListCount(Connection& connection, const QString& vehicle, bool all, double limit);

// The reminder shown on one gauge.
struct Gauge {
    std::int64_t id = 0;
    QString name;
    int status = 0;
};
// Gauges 1 to 5 of the vehicle (index 0 is gauge 1); a gauge without a
// named reminder is empty.
std::array<std::optional<Gauge>, 5> gauges(Connection& connection, const QString& vehicle);

// Puts the reminder `id` on gauge `number` (1 to 5) of `vehicle`: the
// vehicle's reminder that held that gauge gives it up. One transaction.
void assignGauge(Connection& connection, const QString& vehicle, std::int64_t id, int number);

} // namespace reminders
