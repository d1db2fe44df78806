/*
 * Works out due dates and odometers by value: a changed schedule is returned and the caller's copy
 * is left alone. Date and odometer are handled independently, so one can move while the other
 * stays.
 */
#include "core/taskschedule.h"

namespace taskschedule {

Schedule created(const Frequency& frequency, const QDate& today,
                 const std::optional<double>& currentOdometer) {
    Schedule s;
    if (frequency.days)
        s.nextDate = today.addDays(*frequency.days);
    if (frequency.distance && currentOdometer)
        s.nextOdometer = *currentOdometer + *frequency.distance;
    return s;
}

Schedule performed(Schedule schedule, const Frequency& frequency, const std::optional<QDate>& date,
                   const std::optional<double>& odometer) {
    // The new due value counts from the actual reading, not the former due one: with an interval
    // of 5000, done at 12000 gives 17000 even if 15000 was due.
    if (odometer) {
        schedule.lastOdometer = odometer;
        if (frequency.distance)
            schedule.nextOdometer = *odometer + *frequency.distance;
    }
    if (date) {
        schedule.lastDate = date;
        if (frequency.days)
            schedule.nextDate = date->addDays(*frequency.days);
    }
    return schedule;
}

Schedule skipped(Schedule schedule, const Frequency& frequency) {
    // Here the count runs from the due value: 15000 becomes 20000.
    if (frequency.distance && schedule.nextOdometer)
        schedule.nextOdometer = *schedule.nextOdometer + *frequency.distance;
    if (frequency.days && schedule.nextDate)
        schedule.nextDate = schedule.nextDate->addDays(*frequency.days);
    return schedule;
}

bool dateDue(const std::optional<QDate>& nextDate, const QDate& today, int reminderDays) {
    // Due on March 10 with 7 reminder days, this turns true on March 3.
    return nextDate && nextDate->isValid() && today >= nextDate->addDays(-reminderDays);
}

bool odometerDue(const std::optional<double>& nextOdometer, double currentOdometer,
                 double reminderDistance) {
    return nextOdometer && currentOdometer != 0 &&
           *nextOdometer - reminderDistance <= currentOdometer;
}

} // namespace taskschedule
