#include "core/plausiblevalues.h"

#include <gtest/gtest.h>

#include <limits>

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
