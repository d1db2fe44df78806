#pragma once

#include <QDate>
#include <QHash>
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

// The vehicle's highest odometer reading; 0 while it has none. Read through
// the index of the vehicles' readings, so it costs the same however many
// readings the fleet holds.
double currentOdometer(Connection& connection, const QString& vehicle);

// The highest readings of the vehicles a caller asks for, each read once
// (currentOdometer) when it is first asked for: a vehicle whose items use no
// odometer costs nothing.
class Odometers {
public:
    explicit Odometers(Connection& connection) : connection_(connection) {}
    double of(const QString& vehicle);

private:
    Connection& connection_;
    QHash<QString, double> known_;
};

// UpdateReminder: splits every row that holds a start date and a start
// odometer into a date row and a new odometer row (same vehicle, name and
// active flag), then recomputes DUE, MAXIMUM, STATUS and RUN of every active
// reminder with `today` and each row's vehicle's own odometer (read only for
// the vehicles that have odometer reminders). Odometer reminders of a
// vehicle without readings keep their values.
//
// Everything is read before anything is written, so the file stays open to
// other workstations' writes while it reads; only the rows whose values
// change are then written, in one transaction (nothing is half-written), and
// none at all when nothing changes. A row another workstation changed between
// the reading and the writing is left as that workstation wrote it: each
// write finds its row only with the values it was computed from. True when
// something was written.
bool UpdateReminder(Connection& connection, const QDate& today);

// What UpdateReminder's last run saw. Its results depend on nothing but the
// reminders, the vehicles and their odometer readings, and the day: while
// the connection has written none of REMINDER, VEHICLE and ODOREADING since
// (its write log), no other workstation has committed (the file's data
// version) and the day is the same, a new run would find nothing to change,
// and a pick on the Main page need not read the whole table again.
class LastRecompute {
public:
    // Whether a run noted on this connection still holds for `today`.
    bool holds(Connection& connection, const QDate& today) const;
    // A run has just ended without error.
    void note(Connection& connection, const QDate& today);
    // UpdateReminder, unless the run noted last still holds; noted when it
    // ends without error.
    void recomputeWhenStale(Connection& connection, const QDate& today);

private:
    std::uint64_t open_ = 0; // the connection's open the run read (0: none)
    QDate day_;
    std::uint64_t writes_ = 0;
    std::int64_t dataVersion_ = 0;
};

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
