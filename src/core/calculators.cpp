/*
 * Converts units and estimates fuel, distances and dates with functions that share no state.
 * Divisions by an input go through divide, which refuses a zero divisor and hands its quotient to
 * finite; finite refuses inf and nan. The two date estimators work in whole days and refuse an
 * invalid date before they calculate.
 */
#include "core/calculators.h"

#include "core/dateformat.h"
#include "core/exceptions.h"
#include "core/numberformat.h"

#include <cmath>

namespace calculators {

namespace {

double finite(double value) {
    if (!std::isfinite(value))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return value;
}

} // namespace

double divide(double a, double b) {
    if (b == 0)
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    return finite(a / b);
}

FuelUse fuelUse(double distance, double quantity) {
    // Each value is a divisor once, so a 0 in either raises EZeroDivide. A distance of 500 on a
    // quantity of 40 gives 12.5 per unit and 40 / 500 * 100 = 8 per 100.
    return {divide(distance, quantity), divide(quantity, distance) * 100};
}

double kmhToMph(double kmh) {
    return finite(kmh * 0.621371192);
}

double mphToKmh(double mph) {
    return finite(mph * 1.609344);
}

double convertVolume(double volume, VolumeUnit from, VolumeUnit to) {
    using V = VolumeUnit;
    if (from == to)
        return volume;
    // Equal units have returned above, so two targets are left for each source and one test tells
    // them apart. 10 US gallons to litres give 37.8541178.
    double factor = 1;
    if (from == V::UsGallon)
        factor = to == V::UkGallon ? 0.83267 : 3.78541178;
    else if (from == V::UkGallon)
        factor = to == V::UsGallon ? 1.20094992 : 4.54609188;
    else
        factor = to == V::UsGallon ? 0.26417205 : 0.21996915;
    return finite(volume * factor);
}

Consumptions convertConsumption(double c, ConsumptionUnit unit) {
    // The braces fill Consumptions by position, so their order must follow its members; c itself
    // stands at the place of its own unit. Litres per 100 km run opposite to the other units and
    // need a division: 8 of them are 100 / 8 = 12.5 km per litre. A c of 0 raises EZeroDivide in
    // each unit.
    switch (unit) {
    case ConsumptionUnit::Kpl:
        return {c, divide(100, c), finite(c * 2.8248093633), finite(c * 2.3521458333),
                finite(c * 0.6213711922)};
    case ConsumptionUnit::LitrePer100Km:
        return {divide(100, c), c, divide(282.4809363318, c), divide(235.2145833336, c),
                divide(62.1371192237, c)};
    case ConsumptionUnit::MpgUk:
        return {finite(c * 0.3540061899), divide(282.4809363318, c), c, finite(c * 0.8326741846),
                finite(c * 0.2199692483)};
    case ConsumptionUnit::MpgUs:
        return {finite(c * 0.4251437074), divide(235.2145833336, c), finite(c * 1.2009499255), c,
                finite(c * 0.2641720524)};
    case ConsumptionUnit::Mpl:
        return {finite(c * 1.609344), divide(62.1371192237, c), finite(c * 4.54609),
                finite(c * 3.785411784), c};
    }
    return {};
}

double requiredFuel(double average, double distance, TripMethod method) {
    // A distance of 250 at 8 per 100 needs 2.5 * 8 = 20; a distance of 300 at 30 per unit needs
    // 300 / 30 = 10. An average of 0 is refused just in the second method, where it divides.
    switch (method) {
    case TripMethod::QuantityPer100:
        return finite(distance / 100 * average);
    case TripMethod::DistancePerQuantity:
        return divide(distance, average);
    case TripMethod::QuantityPerDistance:
        return finite(distance * average);
    }
    return 0;
}

double estimateOdometer(double averagePerDay, const QDate& lastFill, double odometer,
                        const QDate& asked) {
    if (!lastFill.isValid() || !asked.isValid())
        throw EConvertError(QStringLiteral("A date is missing"));
    const auto days = static_cast<double>(std::abs(lastFill.daysTo(asked)));
    return finite(averagePerDay * days + odometer);
}

QDate estimateDate(double averagePerDay, const QDate& lastFill, double odometer, double target) {
    if (!lastFill.isValid())
        throw EConvertError(QStringLiteral("A date is missing"));
    // Part of a day is dropped toward zero: from 10000 to 10500 at 40 a day takes 12.5 days,
    // counted as 12. With a positive average, a target below the odometer gives negative days and
    // so an earlier date.
    const double days = std::trunc(divide(target - odometer, averagePerDay));
    // Beyond any date the calendar can show.
    if (std::abs(days) > kEstimateDays)
        throw ERangeError(QStringLiteral("Range check error"));
    return lastFill.addDays(static_cast<qint64>(days));
}

double distanceByDistancePerQuantity(double quantity, double distancePerQuantity) {
    return finite(quantity * distancePerQuantity);
}

double distanceByQuantityPer100(double quantity, double quantityPer100) {
    // A quantity of 40 at 8 per 100 reaches 40 / 8 * 100 = 500.
    return divide(quantity, quantityPer100) * 100;
}

} // namespace calculators
