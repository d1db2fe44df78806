/*
 * Checks the yearly loss in value of a vehicle bought new or used. A Rates table gives each year's
 * share of the new price, and newVehicle and usedVehicle turn it into one row per age plus
 * statistics over the whole span. For a used vehicle newPriceOfUsed works back from the price paid
 * to the new price, which usedVehicle needs as its first argument.
 */
#include <gtest/gtest.h>

#include "core/depreciation.h"
#include "core/exceptions.h"

#include <vector>

using namespace depreciation;

namespace {

// The rates of the seeded models.
constexpr Rates kLow = {0.1,  0.1,  0.1,  0.08, 0.09, 0.08, 0.06, 0.06, 0.05, 0.05,
                        0.04, 0.04, 0.03, 0.04, 0.03, 0.01, 0.01, 0.01, 0.01, 0.01};
// These pass 1 early: they add up to 1.00 after 16 years and 1.04 after 20, while kLow reaches
// 1.00 only in its last year.
constexpr Rates kHigh = {0.22, 0.22, 0.22, 0.04, 0.04, 0.04, 0.03, 0.03, 0.03, 0.02,
                         0.02, 0.02, 0.01, 0.02, 0.02, 0.02, 0.01, 0.01, 0.01, 0.01};

struct Expected {
    int age;
    double cost;
    double value;
};

// Sums of rates such as 0.1 are not exact in binary, hence the tolerance. A failed ASSERT leaves
// this helper only; the calling test goes on.
void expectRows(const Result& result, const std::vector<Expected>& expected) {
    ASSERT_EQ(result.rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.rows[i].age, expected[i].age);
        EXPECT_NEAR(result.rows[i].cost, expected[i].cost, 1e-6);
        EXPECT_NEAR(result.rows[i].value, expected[i].value, 1e-6);
    }
}

TEST(Depreciation, NewVehicleRowsAndStatistics) {
    const Result r = newVehicle(20000, 3, kLow);
    // Each rate applies to the new price and not to what is left: year 2 costs another 2000, not
    // 10% of 18000.
    expectRows(r, {{0, 0, 20000}, {1, 2000, 18000}, {2, 4000, 16000}, {3, 6000, 14000}});
    EXPECT_DOUBLE_EQ(r.rows[2].rate, 0.1);
    ASSERT_TRUE(r.statistics);
    EXPECT_NEAR(r.statistics->total, 6000, 1e-6);
    EXPECT_NEAR(r.statistics->totalPercent, 30, 1e-9);
    EXPECT_NEAR(r.statistics->annual, 2000, 1e-6);
    EXPECT_NEAR(r.statistics->annualPercent, 10, 1e-9);
    EXPECT_EQ(r.statistics->finalAge, 3);
    EXPECT_NEAR(r.statistics->resale, 14000, 1e-6);
}

TEST(Depreciation, UsedVehicleCountsFromThePurchase) {
    // Three years at 0.1 leave 0.7 of the new price, and 14000 / 0.7 = 20000.
    const double price = newPriceOfUsed(14000, 3, kLow);
    EXPECT_NEAR(price, 20000, 1e-6);
    const Result r = usedVehicle(20000, 14000, 3, 5, kLow);
    // The cost starts at 0 on purchase but still follows the new price: 0.08 * 20000 = 1600, then
    // 0.09 * 20000 = 1800 more. The percentages below relate to the 14000 paid.
    expectRows(r, {{3, 0, 14000}, {4, 1600, 12400}, {5, 3400, 10600}});
    ASSERT_TRUE(r.statistics);
    EXPECT_NEAR(r.statistics->total, 3400, 1e-6);
    EXPECT_NEAR(r.statistics->annual, 1700, 1e-6); // over 2 years
    EXPECT_NEAR(r.statistics->totalPercent, 3400.0 / 14000 * 100, 1e-9);
    EXPECT_NEAR(r.statistics->annualPercent, 1700.0 / 14000 * 100, 1e-9);
    EXPECT_EQ(r.statistics->finalAge, 5);
    EXPECT_NEAR(r.statistics->resale, 10600, 1e-6);
}

TEST(Depreciation, UsedVehicleWithoutYearsLeftHasNoStatistics) {
    // A final age below or equal to the age at purchase leaves no years to divide by.
    for (int finalAge : {1, 3}) {
        SCOPED_TRACE(finalAge);
        const Result r = usedVehicle(20000, 14000, 3, finalAge, kLow);
        expectRows(r, {{3, 0, 14000}});
        EXPECT_FALSE(r.statistics);
    }
}

// High_5.3 adds up to 1.04: after 20 years the value stops at 0.
TEST(Depreciation, ValueNeverFallsBelowZero) {
    const Result r = newVehicle(10000, 20, kHigh);
    for (const Row& row : r.rows)
        EXPECT_GE(row.value, 0) << row.age;
    EXPECT_NEAR(r.rows.back().value, 0, 1e-6);
    EXPECT_NEAR(r.rows.back().cost, 10000, 1e-6);
    EXPECT_NEAR(r.statistics->totalPercent, 100, 1e-9);
}

TEST(Depreciation, MissingYearCountsAsZero) {
    Rates rates = kLow;
    rates[1] = 0; // year 2 has no row
    const Result r = newVehicle(1000, 3, rates);
    expectRows(r, {{0, 0, 1000}, {1, 100, 900}, {2, 100, 900}, {3, 200, 800}});
}

TEST(Depreciation, DivisorsThatCannotBeUsed) {
    EXPECT_THROW(newVehicle(0, 3, kLow), EZeroDivide);
    EXPECT_THROW(usedVehicle(20000, 0, 3, 5, kLow), EZeroDivide);
    // Two halves add up to exactly 1, so the divisor is exactly 0; with 0.6 it turns negative,
    // which is a different error.
    Rates all = {};
    all[0] = 0.5;
    all[1] = 0.5;
    EXPECT_THROW(newPriceOfUsed(1000, 2, all), EZeroDivide);
    all[1] = 0.6;
    EXPECT_THROW(newPriceOfUsed(1000, 2, all), EInvalidOp);
}

} // namespace
