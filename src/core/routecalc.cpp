/*
 * Plans a journey's time, fuel, cost and fill-ups from its two parts. plan first refuses input it
 * cannot calculate with, then sums up the travelled parts and derives each result from the rounded
 * ones before it.
 */
#include "core/routecalc.h"

#include "core/exceptions.h"

#include <cmath>
#include <vector>

namespace routecalc {

namespace {

// With 2 decimals, 12.346 becomes 1234.6, rounds to 1235 and gives 12.35.
double shown(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

double finite(double value) {
    if (!std::isfinite(value))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return value;
}

} // namespace

int Result::hours() const {
    return minutes ? static_cast<int>(std::trunc(*minutes / 60)) : 0;
}

// Drops the fraction: 135.5 minutes are 2 hours and 15 minutes.
int Result::restMinutes() const {
    return minutes ? static_cast<int>(std::trunc(*minutes - hours() * 60.0)) : 0;
}

Result plan(const Input& in) {
    Result r;
    const auto refuse = [&r](Refused why) {
        r.refused = why;
        return r;
    };
    if (in.capacity == 0)
        return refuse(Refused::Capacity);
    if (in.capacity < 0)
        return refuse(Refused::NegativeCapacity);
    // At 100 percent the divisor for the fill-ups, (1 - share) * capacity, would be 0.
    if (in.limitPercent < 0 || in.limitPercent > kHighestLimit)
        return refuse(Refused::Limit);
    std::vector<const Part*> parts;
    for (const Part* p : {&in.offHighway, &in.highway}) {
        if (p->distance == 0)
            continue;
        // Written as a negation so that a NaN speed is refused too.
        if (!(p->speed > 0))
            return refuse(p == &in.offHighway ? Refused::OffHighwaySpeed : Refused::HighwaySpeed);
        if (in.distancePerQuantity && p->consumption == 0)
            return refuse(p == &in.offHighway ? Refused::OffHighwayConsumption
                                              : Refused::HighwayConsumption);
        parts.push_back(p);
    }
    r.total = finite(in.offHighway.distance + in.highway.distance);
    if (parts.empty())
        return r;
    double driving = 0;
    double fuel = 0;
    for (const Part* p : parts) {
        driving += p->distance / p->speed;
        fuel += in.distancePerQuantity ? p->distance / p->consumption
                                       : p->distance / 100 * p->consumption;
    }
    r.minutes =
        finite(in.rest1Minutes * in.rest1Count + driving * 60 + in.rest2Minutes * in.rest2Count);
    const double required = shown(finite(fuel), in.decimals);
    r.requiredFuel = required;
    r.cost = shown(finite(in.extraCost + in.price * required), in.decimals);
    const double share = in.limitPercent / 100.0;
    // Fuel above the reserve: 30 loaded, capacity 50 and 10 percent leave 25 usable.
    const double usable = in.load - share * in.capacity;
    const double loads =
        shown(finite((required - usable) / ((1 - share) * in.capacity)), in.decimals);
    // Adding 0.999 before truncating rounds up: 1.00 stays 1, while 1.01 becomes 2.
    r.fillUps = static_cast<int>(std::trunc(loads + 0.999));
    const double missing = shown(required - usable, in.decimals);
    r.fuelToBuy = missing < 0 ? 0 : missing;
    return r;
}

} // namespace routecalc
