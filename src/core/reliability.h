#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The reliability index of one vehicle: every fill-up of its main fuel type,
// every repair and every breakdown is one event; each event gives up to six
// terms whose negated sums rate the vehicle. Pure rules, no database.
namespace reliability {

// One event as the reliability table lists it; a value left empty takes no
// part in the terms.
struct Event {
    QDate date;             // the fill-up's, the service's or the breakdown's start
    std::optional<int> age; // year of the date - model year + 1
    std::optional<double> mileage;
    std::optional<double> fuelAverage; // a fill-up's consumption
    std::optional<double> serviceCost; // a repair's total cost
    bool breakdown = false;            // counts one case
    std::optional<double> breakdownCost;
    std::optional<int> duration; // whole days of a breakdown

    // Filled by order() and calculate().
    std::optional<int> rank;
    double value = 0; // the negated sum of the event's terms
    double index = 0; // the negated running sum up to the event
};

// The age of an event in the model's years (1 in the model year); none
// without a date.
std::optional<int> ageOf(const QDate& date, int modelYear);
// Whole days from start to end; 0 unless both are set.
int durationDays(const QDate& start, const QDate& end);

// Orders the events: each ranks by the sum of its place by mileage and its
// place by date (1 for the first), counting one place twice where the other
// is missing; an event with neither stays unranked and comes last. Events of
// equal rank keep their order.
void order(std::vector<Event>& events);

// The six terms of one event.
struct Terms {
    double fuel = 0, service = 0, breakdownCase = 0, breakdownCost = 0, duration = 0, age = 0;
    double sum() const { return fuel + service + breakdownCase + breakdownCost + duration + age; }
};

// What the calculation needs besides the events: the reference consumption
// (none or 0: no fuel terms) and the current odometer (none: no cost and no
// age terms; 0: no cost terms, an age term of 0).
struct Inputs {
    std::optional<double> reference;
    std::optional<double> odometer;
};

// The terms of `e`; `lastAge` is the age of the last event that had one and
// takes this event's. An event of age 0 (a year before the model year) has
// no duration term: its duration would be divided by zero.
Terms termsOf(const Event& e, const Inputs& in, std::optional<int>& lastAge);

// The factor totals, negated as they are shown.
struct Totals {
    double fuel = 0;      // ffact
    double service = 0;   // sfact
    double breakdown = 0; // bfact: cases, costs and durations
    double age = 0;       // afact
    double total = 0;     // sumfact
};

// Computes each event's value and running index, in the given order, and
// the factor totals.
Totals calculate(std::vector<Event>& events, const Inputs& in);

// The mean of the consumptions; none for none.
std::optional<double> meanOf(const std::vector<double>& values);

// The colour class of the total against the settings' limits: Good at or
// above the yellow limit, Warning below it, Bad at or below the red limit
// (Bad wins).
enum class Level : std::uint8_t { Good, Warning, Bad };
Level levelOf(double total, double yellowLimit, double redLimit);

} // namespace reliability
