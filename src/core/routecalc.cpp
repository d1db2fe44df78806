#include "core/routecalc.h"

#include "core/exceptions.h"

#include <cmath>
#include <vector>

namespace routecalc {

namespace {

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

int Result::restMinutes() const {
    return minutes ? static_cast<int>(std::trunc(*minutes - hours() * 60.0)) : 0;
}

Result plan(const Input& in) {
    Result r;
    if (in.capacity == 0) {
        r.refused = Refused::Capacity;
        return r;
    }
    if (in.capacity < 0 || in.limitPercent < 0 || in.limitPercent >= 100)
        throw ERangeError(QStringLiteral("The tank capacity and the reserve (0 to 99 %) are out "
                                         "of range"));
    r.total = in.offHighway.distance + in.highway.distance;
    std::vector<const Part*> parts;
    if (in.offHighway.speed != 0)
        parts.push_back(&in.offHighway);
    if (in.highway.speed != 0)
        parts.push_back(&in.highway);
    if (parts.empty())
        return r;
    if (in.distancePerQuantity) {
        for (const Part* p : parts) {
            if (p->consumption == 0) {
                r.refused = p == &in.offHighway ? Refused::OffHighwayConsumption
                                                : Refused::HighwayConsumption;
                return r;
            }
        }
    }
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
    const double usable = in.load - share * in.capacity;
    const double loads =
        shown(finite((required - usable) / ((1 - share) * in.capacity)), in.decimals);
    r.fillUps = static_cast<int>(std::trunc(loads + 0.999));
    const double missing = shown(required - usable, in.decimals);
    r.fuelToBuy = missing < 0 ? 0 : missing;
    return r;
}

} // namespace routecalc
