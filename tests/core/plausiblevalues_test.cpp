/*
 * Fixes the limits for typed values. plausible::inRange is one general range from 0 to 1e9, while
 * fits picks its limits by the measure of a column. Both have to turn down NaN and the infinities.
 */
#include "core/measure.h"
#include "core/plausiblevalues.h"

#include <gtest/gtest.h>

#include <limits>

// Each end is tested together with a value just outside it. NaN needs its own case because every
// ordering comparison with it is false: a check for "below 0 or above 1e9" would let it through.
TEST(PlausibleValues, RangeIncludesBothEndsOnly) {
    const struct {
        double value;
        bool inRange;
    } cases[] = {
        {-1, false},
        {-0.0001, false},
        {0, true},
        {12500, true},
        {1e9, true},
        {1e9 + 1, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
        {std::numeric_limits<double>::infinity(), false},
        {-std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plausible::inRange(c.value), c.inRange) << c.value;
}

// What a column measures decides what a typed value may be: a credit is an
// amount below 0, a price or a distance is not, and nothing infinite fits.
TEST(PlausibleValues, EachMeasureTakesWhatItCanBe) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Money, Stock and Number may be negative, but a Quantity of -5 may not. Upper limits differ:
    // Distance ends at 1e9, Hours at 1e5, Percent at 100 and Fraction at 1. Ratio is the one
    // measure here whose 0 is refused, while 0.0001 fits.
    const struct {
        Measure measure;
        double value;
        bool fits;
    } cases[] = {
        {Measure::Money, -250, true},
        {Measure::Money, 1e12, true},
        {Measure::Money, 99999999999999, false},
        {Measure::Money, -inf, false},
        {Measure::Price, -1, false},
        {Measure::Price, 0, true},
        {Measure::Price, 1e308, false},
        {Measure::Distance, -1, false},
        {Measure::Distance, 1e9, true},
        {Measure::Distance, 1e9 + 1, false},
        {Measure::Stock, -5, true},
        {Measure::Quantity, -5, false},
        {Measure::Percent, 100, true},
        {Measure::Percent, 100.5, false},
        {Measure::Fraction, 1, true},
        {Measure::Fraction, 1.5, false},
        {Measure::Hours, 1e5, true},
        {Measure::Hours, 1e5 + 1, false},
        {Measure::Year, -1, false},
        {Measure::Year, 2026, true},
        {Measure::Year, 99999999999999, false},
        {Measure::Number, nan, false},
        {Measure::Number, inf, false},
        {Measure::Number, -1e12, true},
        {Measure::Ratio, 0, false},
        {Measure::Ratio, 0.0001, true},
    };
    // Measure is cast because a scoped enum has no stream output; the number printed is its
    // enumerator value.
    for (const auto& c : cases)
        EXPECT_EQ(fits(c.measure, c.value), c.fits)
            << static_cast<int>(c.measure) << " " << c.value;
}
