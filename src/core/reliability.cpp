/*
 * Ranks a vehicle's events and turns them into a running index and factor totals. order comes
 * before calculate, because the running index and the age terms depend on the sequence of the
 * events. termsOf rates one event, and calculate carries lastAge from one call to the next and
 * adds up the terms.
 */
#include "core/reliability.h"

#include <algorithm>
#include <numeric>

namespace reliability {

namespace {

// Sorts by a key that may be missing; events without one go last, ties keep
// their order.
template <typename Key> void sortBy(std::vector<Event>& events, Key key) {
    std::stable_sort(events.begin(), events.end(), [&key](const Event& a, const Event& b) {
        const auto ka = key(a);
        const auto kb = key(b);
        // Two events without a key compare as equal, which keeps the ordering consistent for
        // stable_sort.
        if (!ka || !kb)
            return ka.has_value() && !kb.has_value();
        return *ka < *kb;
    });
}

} // namespace

std::optional<int> ageOf(const QDate& date, int modelYear) {
    if (!date.isValid())
        return std::nullopt;
    return date.year() - modelYear + 1;
}

int durationDays(const QDate& start, const QDate& end) {
    if (!start.isValid() || !end.isValid())
        return 0;
    return int(start.daysTo(end));
}

// With mileage place 2 and date place 3 an event ranks 5; with only the date place 3 it ranks 6,
// with only the mileage place 2 it ranks 4.
void order(std::vector<Event>& events) {
    for (Event& e : events)
        e.rank.reset();
    sortBy(events, [](const Event& e) { return e.mileage; });
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].mileage)
            events[i].rank = int(i) + 1;
    }
    sortBy(events, [](const Event& e) {
        return e.date.isValid() ? std::optional<qint64>(e.date.toJulianDay()) : std::nullopt;
    });
    for (std::size_t i = 0; i < events.size(); ++i) {
        Event& e = events[i];
        const int place = int(i) + 1;
        if (e.date.isValid())
            e.rank = e.rank ? *e.rank + place : 2 * place;
        else if (e.rank)
            e.rank = 2 * *e.rank;
    }
    // The sort is stable, so events of equal rank stay in the date order of the previous sort.
    sortBy(events, [](const Event& e) { return e.rank; });
}

Terms termsOf(const Event& e, const Inputs& in, std::optional<int>& lastAge) {
    Terms t;
    // A consumption of 8.8 against a reference of 8 gives 0.1; one below the reference gives a
    // negative term.
    if (e.fuelAverage && in.reference && *in.reference != 0)
        t.fuel = *e.fuelAverage / *in.reference - 1;
    const bool perDistance = in.odometer && *in.odometer != 0;
    if (e.serviceCost && perDistance)
        t.service = *e.serviceCost / *in.odometer;
    if (e.breakdown)
        t.breakdownCase = 1;
    if (e.breakdownCost && perDistance)
        t.breakdownCost = *e.breakdownCost / *in.odometer;
    // The cast avoids integer division: 10 days at age 5 give 0.02.
    if (e.age && *e.age != 0 && e.duration && *e.duration != 0)
        t.duration = double(*e.duration) / *e.age / 100;
    if (e.age) {
        // A run of events with the same age gets the age term once, on its first event; age 3 at
        // an odometer of 150000 gives 0.45. The empty lastAge at the start differs from every age,
        // so the first aged event counts.
        if (in.odometer && lastAge != e.age)
            t.age = *e.age * *in.odometer * 0.000001;
        lastAge = e.age;
    }
    return t;
}

Totals calculate(std::vector<Event>& events, const Inputs& in) {
    Terms sum;
    std::optional<int> lastAge;
    double grand = 0;
    for (Event& e : events) {
        const Terms t = termsOf(e, in, lastAge);
        sum.fuel += t.fuel;
        sum.service += t.service;
        sum.breakdownCase += t.breakdownCase;
        sum.breakdownCost += t.breakdownCost;
        sum.duration += t.duration;
        sum.age += t.age;
        grand += t.sum();
        // Event sums of 0.1 and 0.2 give the values -0.1 and -0.2 and the indexes -0.1 and -0.3.
        e.value = -t.sum();
        e.index = -grand;
    }
    Totals out;
    out.fuel = -sum.fuel;
    out.service = -sum.service;
    out.breakdown = -(sum.breakdownCase + sum.breakdownCost + sum.duration);
    out.age = -sum.age;
    out.total = -sum.sum();
    return out;
}

std::optional<double> meanOf(const std::vector<double>& values) {
    if (values.empty())
        return std::nullopt;
    // The start value must be 0.0, since an integer 0 would make accumulate truncate each partial
    // sum.
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

Level levelOf(double total, double yellowLimit, double redLimit) {
    if (total <= redLimit)
        return Level::Bad;
    return total < yellowLimit ? Level::Warning : Level::Good;
}

} // namespace reliability
