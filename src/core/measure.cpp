/*
 * Gives each measure its range of accepted values and tests a number against it. fits takes its
 * limits from rangeOf, so a changed range there changes the test as well.
 */
#include "core/measure.h"

#include "core/plausiblevalues.h"

#include <cmath>

MeasureRange rangeOf(Measure measure) {
    switch (measure) {
    case Measure::Number:
    case Measure::Money:
        return {-plausible::kMostMoney, plausible::kMostMoney};
    case Measure::Price:
        return {0, plausible::kMostMoney};
    case Measure::Ratio:
        // A ratio of exactly the lowest value is refused, since it may serve as a divisor.
        return {plausible::kLowest, plausible::kHighest, true};
    case Measure::Distance:
    case Measure::Quantity:
    case Measure::Count:
        return {plausible::kLowest, plausible::kHighest};
    case Measure::Stock:
        return {-plausible::kHighest, plausible::kHighest};
    case Measure::Percent:
        return {0, 100};
    case Measure::Fraction:
        return {0, 1};
    case Measure::Hours:
        return {0, plausible::kMostWorkHours};
    case Measure::Year:
        return {1800, 2200};
    }
    // Reached only by a value that is none of the enumerators, such as a cast integer; it gets
    // Number's range.
    return {-plausible::kMostMoney, plausible::kMostMoney};
}

bool fits(Measure measure, double value) {
    const MeasureRange range = rangeOf(measure);
    return std::isfinite(value) && value <= range.highest &&
           (range.aboveLowest ? value > range.lowest : value >= range.lowest);
}
