// The terms of the reliability index, the order of its events and the
// colour class of its total.
#include "core/reliability.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using reliability::Event;

// A fill-up with neither repair nor breakdown data, so that just the fuel and age terms can differ
// from 0.
Event fillUp(double consumption, int age) {
    Event e;
    e.fuelAverage = consumption;
    e.age = age;
    return e;
}

// With consumption 6 against a reference of 5 the fuel term is (6 - 5) / 5 = 0.2. Costs are
// divided by the odometer, 1000 / 100000 = 0.01, and the age term is age times odometer over a
// million, 2 * 100000 / 1000000 = 0.2. A breakdown counts 1 for itself, and its duration is
// divided by 100 times the age: 10 / 200 = 0.05.
TEST(ReliabilityTerms, EachTermOfAnEvent) {
    Event repair;
    repair.serviceCost = 1000;
    repair.age = 2;
    Event breakdown;
    breakdown.breakdown = true;
    breakdown.breakdownCost = 500;
    breakdown.duration = 10;
    breakdown.age = 2;
    Event openBreakdown = breakdown; // no end date: no duration
    openBreakdown.duration = 0;
    Event early = breakdown; // a year before the model year
    early.age = 0;

    // A missing or zero divisor makes its term 0 and leaves the others alone: at odometer 0 a
    // breakdown still counts 1 plus 0.05 for its duration.
    const struct {
        const char* name;
        Event event;
        reliability::Inputs in;
        reliability::Terms expected;
    } cases[] = {
        {"fuel over the reference", fillUp(6, 1), {5.0, 100000.0}, {0.2, 0, 0, 0, 0, 0.1}},
        {"fuel without a reference", fillUp(6, 1), {0.0, 100000.0}, {0, 0, 0, 0, 0, 0.1}},
        {"repair per distance", repair, {5.0, 100000.0}, {0, 0.01, 0, 0, 0, 0.2}},
        {"breakdown", breakdown, {5.0, 100000.0}, {0, 0, 1, 0.005, 0.05, 0.2}},
        {"breakdown not ended", openBreakdown, {5.0, 100000.0}, {0, 0, 1, 0.005, 0, 0.2}},
        {"odometer 0", breakdown, {5.0, 0.0}, {0, 0, 1, 0, 0.05, 0}},
        {"no odometer", repair, {5.0, std::nullopt}, {0, 0, 0, 0, 0, 0}},
        {"age 0 is not divided by", early, {5.0, 100000.0}, {0, 0, 1, 0.005, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // termsOf uses this to compare an event's age with the previous one. It starts empty for
        // each case, so the age term isn't suppressed by the case before.
        std::optional<int> lastAge;
        const reliability::Terms t = reliability::termsOf(c.event, c.in, lastAge);
        EXPECT_NEAR(t.fuel, c.expected.fuel, 1e-12);
        EXPECT_NEAR(t.service, c.expected.service, 1e-12);
        EXPECT_NEAR(t.breakdownCase, c.expected.breakdownCase, 1e-12);
        EXPECT_NEAR(t.breakdownCost, c.expected.breakdownCost, 1e-12);
        EXPECT_NEAR(t.duration, c.expected.duration, 1e-12);
        EXPECT_NEAR(t.age, c.expected.age, 1e-12);
        // Catches a division by zero, which would give infinity or NaN and spoil the total.
        EXPECT_TRUE(std::isfinite(t.sum()));
    }
}

TEST(ReliabilityTerms, TheAgeTermCountsWhenTheAgeChanges) {
    // Consumption equals the reference and the odometer is 1000000, so fuel adds 0 and the age
    // term is the age itself.
    std::vector<Event> events{fillUp(5, 1), fillUp(5, 1), fillUp(5, 2), fillUp(5, 1)};
    const reliability::Totals totals = reliability::calculate(events, {5.0, 1000000.0});
    // Ages 1, 1, 2, 1: the first, third and fourth count (1 + 2 + 1).
    EXPECT_NEAR(totals.age, -4, 1e-12);
    // Each event's value is the negated sum of its terms, and its index is the running sum so far:
    // -1, then -1 + 0, then -1 - 2 = -3, then -4.
    const double values[] = {-1, 0, -2, -1};
    const double running[] = {-1, -1, -3, -4};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_NEAR(events[i].value, values[i], 1e-12) << i;
        EXPECT_NEAR(events[i].index, running[i], 1e-12) << i;
    }
    EXPECT_NEAR(totals.total, -4, 1e-12);
}

TEST(ReliabilityTerms, TotalsGroupTheTermsAndAreNegated) {
    Event breakdown;
    breakdown.breakdown = true;
    breakdown.breakdownCost = 1000;
    breakdown.duration = 4;
    breakdown.age = 2;
    Event repair;
    repair.serviceCost = 2000;
    repair.age = 2;
    // All three events have age 2, so the age term of 0.2 counts once, at the fill-up.
    std::vector<Event> events{fillUp(6, 2), repair, breakdown};
    const reliability::Totals t = reliability::calculate(events, {5.0, 100000.0});
    EXPECT_NEAR(t.fuel, -0.2, 1e-12);
    EXPECT_NEAR(t.service, -0.02, 1e-12);
    // The breakdown total joins three terms: 1 for the case, 1000 / 100000 for the cost and 4 / (2
    // * 100) for the duration.
    EXPECT_NEAR(t.breakdown, -(1 + 0.01 + 0.02), 1e-12);
    EXPECT_NEAR(t.age, -0.2, 1e-12);
    EXPECT_NEAR(t.total, t.fuel + t.service + t.breakdown + t.age, 1e-12);
    EXPECT_NEAR(events.back().index, t.total, 1e-12);
}

// The model year itself is age 1, so 2024 for a 2020 model is 5 and the year before is 0. The
// duration counts the days between the dates, across 29 February here. A missing date gives no age
// but a duration of 0, and the mean of nothing is empty, not 0.
TEST(ReliabilityTerms, AgeAndDuration) {
    EXPECT_EQ(reliability::ageOf(QDate(2020, 5, 1), 2020), 1);
    EXPECT_EQ(reliability::ageOf(QDate(2024, 1, 1), 2020), 5);
    EXPECT_EQ(reliability::ageOf(QDate(2019, 12, 31), 2020), 0);
    EXPECT_EQ(reliability::ageOf(QDate(), 2020), std::nullopt);
    EXPECT_EQ(reliability::durationDays(QDate(2024, 2, 27), QDate(2024, 3, 2)), 4);
    EXPECT_EQ(reliability::durationDays(QDate(2024, 2, 27), QDate()), 0);
    EXPECT_EQ(reliability::durationDays(QDate(), QDate(2024, 3, 2)), 0);
    EXPECT_EQ(reliability::meanOf({}), std::nullopt);
    EXPECT_DOUBLE_EQ(*reliability::meanOf({5, 6, 7.5}), 6.166666666666667);
}

// The rank adds an event's place by mileage and by date, counting one place
// twice where the other is missing.
TEST(ReliabilityOrder, RankAddsThePlacesByMileageAndByDate) {
    // The letter's character code is stored as the service cost, a field that order() has to carry
    // along unchanged, and is turned back into a letter below.
    const auto event = [](const char* name, std::optional<double> mileage, QDate date) {
        Event e;
        e.mileage = mileage;
        e.date = date;
        e.serviceCost = name[0]; // tells the events apart
        return e;
    };
    // By mileage the places are B 1, D 2, A 3; by date they are C 1, A 2, B 3. So A gets 3 + 2 = 5
    // and B 1 + 3 = 4, while C doubles its only place to 2 and D to 4. E has neither, gets no rank
    // and goes last.
    std::vector<Event> events{event("A", 300, QDate(2024, 1, 3)),
                              event("B", 100, QDate(2024, 1, 5)),
                              event("C", std::nullopt, QDate(2024, 1, 1)), event("D", 200, QDate()),
                              event("E", std::nullopt, QDate())};
    reliability::order(events);
    const struct {
        char name;
        std::optional<int> rank;
    } expected[] = {{'C', 2}, {'B', 4}, {'D', 4}, {'A', 5}, {'E', std::nullopt}};
    // Has to hold before the loop, which indexes expected by the position in events.
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(char(*events[i].serviceCost), expected[i].name) << i;
        EXPECT_EQ(events[i].rank, expected[i].rank) << i;
    }
}

// With limits -5 and -10, a total of exactly -5 is still Good, but exactly -10 is already Bad. The
// red limit is decisive when the two are swapped: 0 lies above -5, yet not above a red limit of 1,
// so it is Bad.
TEST(ReliabilityLevel, TheLimitsBelongToTheBetterSideExceptRed) {
    const struct {
        double total;
        reliability::Level level;
    } cases[] = {
        {3, reliability::Level::Good},        {0, reliability::Level::Good},
        {-5, reliability::Level::Good},       {-5.01, reliability::Level::Warning},
        {-9.99, reliability::Level::Warning}, {-10, reliability::Level::Bad},
        {-40, reliability::Level::Bad},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reliability::levelOf(c.total, -5, -10), c.level) << c.total;
    // A red limit above the yellow one: red wins.
    EXPECT_EQ(reliability::levelOf(0, -5, 1), reliability::Level::Bad);
}

} // namespace
