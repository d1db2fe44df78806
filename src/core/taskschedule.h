#pragma once

#include <QDate>

#include <optional>

// The schedule of a recurring task: it repeats every so many days, every so
// much distance, or both, and remembers when and at what odometer it was
// last done and when it is next due. Pure rules, no storage.
namespace taskschedule {

// The repeat intervals; an absent one means no schedule of that kind.
struct Frequency {
    std::optional<int> days;
    std::optional<double> distance;
};

// Last done and next due, by date and by odometer; absent means empty.
struct Schedule {
    std::optional<QDate> lastDate;
    std::optional<double> lastOdometer;
    std::optional<QDate> nextDate;
    std::optional<double> nextOdometer;

    bool operator==(const Schedule&) const = default;
};

// A new recurring task: nothing done yet; next date today plus the days,
// next odometer the current odometer plus the distance (none without a
// current odometer).
Schedule created(const Frequency& frequency, const QDate& today,
                 const std::optional<double>& currentOdometer);

// The task done on `date` at `odometer` (either may be absent): each given
// value becomes the last one, and the next one is that value plus its
// interval. What is not given, or has no interval, keeps its former value.
Schedule performed(Schedule schedule, const Frequency& frequency, const std::optional<QDate>& date,
                   const std::optional<double>& odometer);

// The next due moved on by one interval each, without the task being done;
// an empty next value stays empty, the last values are kept.
Schedule skipped(Schedule schedule, const Frequency& frequency);

// Whether the next date is due: it is set and today is at most
// `reminderDays` before it (overdue counts as due).
bool dateDue(const std::optional<QDate>& nextDate, const QDate& today, int reminderDays);

// Whether the next odometer is due: it is set, the vehicle has a reading
// (not 0) and the current odometer is at most `reminderDistance` below it.
bool odometerDue(const std::optional<double>& nextOdometer, double currentOdometer,
                 double reminderDistance);

} // namespace taskschedule
