/*
 * Checks the arithmetic behind the calculators: fuel and unit conversions, odometer estimates,
 * blood alcohol, loan plans and route plans. Most tests run a table of inputs against figures
 * worked out beforehand, and SCOPED_TRACE names the row that fails. Results are either rounded by
 * cents() and matched to two decimals, or compared directly when the expected value is exact.
 * Impossible input is reported in two ways: the calculators, blood alcohol and loan functions
 * throw typed exceptions, while the route planner returns a Refused reason with its results left
 * empty.
 */
#include <gtest/gtest.h>

#include "core/bloodalcohol.h"
#include "core/calculators.h"
#include "core/exceptions.h"
#include "core/loancalc.h"
#include "core/refusal.h"
#include "core/routecalc.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Rounds to two decimals. A whole number divided by 100 gives the same double as the two-decimal
// literal in a table, so the result can be compared with EXPECT_DOUBLE_EQ instead of a tolerance.
double cents(double v) {
    return std::round(v * 100) / 100;
}

// ---- converters and estimators -------------------------------------------

TEST(Calculators, ConsumptionConverterGivesEveryUnit) {
    using calculators::ConsumptionUnit;
    // Each row gives one input and the same consumption in the five units, so the column of the
    // input's own unit repeats the value. For 6.5 litres per 100 km, 100 / 6.5 = 15.38 km per
    // litre.
    const struct {
        ConsumptionUnit unit;
        double value;
        double kpl, l100, mpgUk, mpgUs, mpl;
    } cases[] = {
        {ConsumptionUnit::LitrePer100Km, 6.5, 15.38, 6.5, 43.46, 36.19, 9.56},
        {ConsumptionUnit::Kpl, 10, 10, 10, 28.25, 23.52, 6.21},
        {ConsumptionUnit::MpgUk, 40, 14.16, 7.06, 40, 33.31, 8.80},
        {ConsumptionUnit::MpgUs, 30, 12.75, 7.84, 36.03, 30, 7.93},
        {ConsumptionUnit::Mpl, 10, 16.09, 6.21, 45.46, 37.85, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        const calculators::Consumptions r = calculators::convertConsumption(c.value, c.unit);
        EXPECT_DOUBLE_EQ(cents(r.kpl), c.kpl);
        EXPECT_DOUBLE_EQ(cents(r.litrePer100Km), c.l100);
        EXPECT_DOUBLE_EQ(cents(r.mpgUk), c.mpgUk);
        EXPECT_DOUBLE_EQ(cents(r.mpgUs), c.mpgUs);
        EXPECT_DOUBLE_EQ(cents(r.mpl), c.mpl);
    }
}

TEST(Calculators, ConvertersAndEstimates) {
    using namespace calculators;
    EXPECT_DOUBLE_EQ(cents(convertVolume(10, VolumeUnit::Litre, VolumeUnit::UsGallon)), 2.64);
    // Converting a unit to itself must hand the value back without rounding, so cents() is left
    // out here.
    EXPECT_DOUBLE_EQ(convertVolume(3.3, VolumeUnit::UsGallon, VolumeUnit::UsGallon), 3.3);
    EXPECT_DOUBLE_EQ(cents(convertVolume(1, VolumeUnit::UkGallon, VolumeUnit::Litre)), 4.55);
    EXPECT_DOUBLE_EQ(cents(kmhToMph(100)), 62.14);
    EXPECT_DOUBLE_EQ(cents(mphToKmh(60)), 96.56);
    // The method decides the formula: 7 * 300 / 100 = 21, then 300 / 30 = 10, then 0.07 * 300 =
    // 21.
    EXPECT_DOUBLE_EQ(requiredFuel(7, 300, TripMethod::QuantityPer100), 21);
    EXPECT_DOUBLE_EQ(requiredFuel(30, 300, TripMethod::DistancePerQuantity), 10);
    EXPECT_DOUBLE_EQ(requiredFuel(0.07, 300, TripMethod::QuantityPerDistance), 21);
    const FuelUse use = fuelUse(450.5, 30);
    EXPECT_DOUBLE_EQ(cents(use.distancePerQuantity), 15.02);
    EXPECT_DOUBLE_EQ(cents(use.quantityPer100), 6.66);
    const QDate fill(2026, 3, 10);
    // Ten days at 40 a day add 400. The next line goes back ten days, from 10 March to 28
    // February, and still expects 10400: the number of days counts, not their direction.
    EXPECT_DOUBLE_EQ(estimateOdometer(40, fill, 10000, QDate(2026, 3, 20)), 10400);
    EXPECT_DOUBLE_EQ(estimateOdometer(40, fill, 10000, QDate(2026, 2, 28)), 10400);
    // The distance of 100 at 40 a day is 2.5 days, and the half day is dropped. Unlike the
    // odometer estimate, the date follows the sign: 9900 lies 100 below the reading and gives 8
    // March, two days before the fill.
    EXPECT_EQ(estimateDate(40, fill, 10000, 10100), QDate(2026, 3, 12));
    EXPECT_EQ(estimateDate(40, fill, 10000, 9900), QDate(2026, 3, 8));
    EXPECT_DOUBLE_EQ(distanceByDistancePerQuantity(40, 15), 600);
    EXPECT_DOUBLE_EQ(distanceByQuantityPer100(40, 8), 500);
}

// Nothing of a calculator may ever show inf or nan.
TEST(Calculators, DivisionsByZeroAreReported) {
    using namespace calculators;
    // The calls are wrapped in lambdas so that each runs inside its own EXPECT_THROW, and one that
    // fails to throw doesn't keep the rest from being tried.
    const std::vector<std::function<void()>> zero = {
        [] { convertConsumption(0, ConsumptionUnit::LitrePer100Km); },
        [] { convertConsumption(0, ConsumptionUnit::Kpl); },
        [] { convertConsumption(0, ConsumptionUnit::MpgUs); },
        [] { fuelUse(0, 30); },
        [] { fuelUse(100, 0); },
        [] { requiredFuel(0, 300, TripMethod::DistancePerQuantity); },
        [] { estimateDate(0, QDate(2026, 1, 1), 100, 200); },
        [] { distanceByQuantityPer100(40, 0); },
    };
    for (std::size_t i = 0; i < zero.size(); ++i)
        EXPECT_THROW(zero[i](), EZeroDivide) << i;
    // The divisor is small but not zero: 1e9 / 1e-9 is 1e18 days, too far for a date, so this is a
    // range error and not a division by zero.
    EXPECT_THROW(estimateDate(1e-9, QDate(2026, 1, 1), 0, 1e9), ERangeError);
    // A default-constructed QDate is invalid, so there are no days to count from it.
    EXPECT_THROW(estimateOdometer(40, QDate(), 0, QDate(2026, 1, 1)), EConvertError);
    // The product is already infinity before the call, so this checks that a non-finite value is
    // reported and not passed on.
    EXPECT_THROW(kmhToMph(1e308 * 10), EOverflow);
}

// ---- blood alcohol --------------------------------------------------------

TEST(BloodAlcohol, OneBeerFromItsUnroundedQuantity) {
    using namespace bloodalcohol;
    // 5 % of 330 ml is 16.5 ml of alcohol, held in fluid ounces. Multiplying by kMlPerFlOzRow must
    // lead back to 16.5.
    const double alcohol = drinkAlcohol(1, 5, 330, VolumeUnit::Ml);
    EXPECT_NEAR(alcohol, 0.557931, 1e-6);
    EXPECT_NEAR(alcohol * kMlPerFlOzRow, 16.5, 1e-9);
    // The drink was taken 0 hours ago and the last argument turns the cumulative method off. That
    // is why the level now equals the full level and no level per drink is filled in.
    const Result r =
        calculate({{alcohol, 0}}, {poundsOfKg(80), false, Metabolism::Normal, 0}, false);
    // 0.557931 * 5.14 / (176.37 lb * 0.73) = 0.02227. At 0.015 an hour that takes 1.48493 hours,
    // or 5345.7 seconds, and duration() cuts the fraction of a second off.
    EXPECT_NEAR(r.bac, 0.0222739, 1e-7);
    // The shown 0.558 would give 1:29:06.
    EXPECT_EQ(duration(r.hoursSober), QStringLiteral("1:29:05"));
    EXPECT_DOUBLE_EQ(r.now, r.bac);
    EXPECT_TRUE(r.rowBac.empty());
}

// Cells are compared by value and not as text, so "10" comes after "9". If either cell is empty or
// not a number, the two count as equal.
TEST(BloodAlcohol, CompareNumberCellsOrdersNumbersOnly) {
    const FormatSettings formats;
    const struct {
        const char* first;
        const char* second;
        int order;
    } cases[] = {{"3", "1", 1},   {"1", "3", -1}, {"2", "2", 0}, {"10", "9", 1},
                 {"0.5", "0", 1}, {"x", "1", 0},  {"1", "", 0},  {"", "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " vs " + c.second);
        EXPECT_EQ(bloodalcohol::CompareNumberCells(QString::fromLatin1(c.first),
                                                   QString::fromLatin1(c.second), formats),
                  c.order);
    }
}

TEST(BloodAlcohol, UnitsAndRates) {
    using namespace bloodalcohol;
    // Count times strength is 2 * 0.4 = 0.8, and 0.4 dl is converted at 3.38 fluid ounces per
    // decilitre. The litre case below uses ten times that factor, and fluid ounces need none.
    EXPECT_NEAR(drinkAlcohol(2, 40, 0.4, VolumeUnit::Dl), 0.8 * 0.4 * 3.3814022558919, 1e-12);
    EXPECT_NEAR(drinkAlcohol(1, 12, 0.75, VolumeUnit::L), 0.12 * 0.75 * 33.814022558919, 1e-12);
    EXPECT_DOUBLE_EQ(drinkAlcohol(1, 50, 2, VolumeUnit::FlOz), 1);
    const struct {
        bool female;
        Metabolism m;
        double beta;
    } rates[] = {{false, Metabolism::Slow, 0.013},   {true, Metabolism::Slow, 0.014},
                 {false, Metabolism::Normal, 0.015}, {true, Metabolism::Normal, 0.017},
                 {false, Metabolism::Fast, 0.017},   {true, Metabolism::Fast, 0.021}};
    for (const auto& c : rates)
        EXPECT_DOUBLE_EQ(eliminationRate(c.female, c.m), c.beta);
}

// The first beer reaches about 0.0223, and two hours at 0.015 would take off 0.030. The level
// stops at zero instead of going negative, so the second beer starts afresh and both rows hold the
// same value.
TEST(BloodAlcohol, CumulativeMethodWalksFromTheDrinkLongestAgo) {
    using namespace bloodalcohol;
    const double beer = drinkAlcohol(1, 5, 330, VolumeUnit::Ml);
    const Person man{poundsOfKg(80), false, Metabolism::Normal, 0.05};
    // Entered most recent first; the 3-hour drink is taken first. After two
    // hours nothing of it is left: only the second counts.
    const Result r = calculate({{beer, 1}, {beer, 3}}, man, true);
    ASSERT_EQ(r.drinks.size(), 2u);
    EXPECT_DOUBLE_EQ(r.drinks[0].hours, 3);
    ASSERT_EQ(r.rowBac.size(), 2u);
    EXPECT_DOUBLE_EQ(r.rowBac[1], r.rowBac[0]);
    // Time is counted from the latest drink, one hour ago, so the level now is one hour's
    // elimination below the peak.
    EXPECT_DOUBLE_EQ(r.elapsed, 1);
    EXPECT_NEAR(r.now, r.bac - 0.015, 1e-12);
    // Two drinks half an hour apart add up.
    const Result close = calculate({{beer, 0}, {beer, 0.5}}, man, true);
    // Here the first beer is not used up: half an hour removes 0.0075 of its 0.0223, and the
    // second beer is added to the rest.
    EXPECT_NEAR(close.bac, 2 * r.rowBac[0] - 0.5 * 0.015, 1e-12);
    // The alcohol reported is worked back from the resulting level, so it leaves out what was
    // eliminated between the drinks.
    EXPECT_NEAR(close.alcohol, man.weightLb * 0.73 * close.bac / 5.14, 1e-12);
}

TEST(BloodAlcohol, LegalDurationAndReportedInputs) {
    using namespace bloodalcohol;
    const double beer = drinkAlcohol(1, 5, 330, VolumeUnit::Ml);
    // One person is changed step by step below, so each check depends on the assignments before
    // it. The limit of 0.5 is far above the 0.0223 of one beer.
    Person p{poundsOfKg(80), false, Metabolism::Normal, 0.5};
    EXPECT_DOUBLE_EQ(calculate({{beer, 0}}, p, false).legalShown(), 0); // limit above B
    p.legalLimit = -0.01;
    const Result negative = calculate({{beer, 0}}, p, false);
    // A limit below zero can't be waited for, so the time shown is the time until sober.
    EXPECT_DOUBLE_EQ(negative.legalShown(), negative.hoursSober);
    p.legalLimit = 0.01;
    const Result between = calculate({{beer, 0}}, p, false);
    // Only the part above the limit has to go: (0.0223 - 0.01) / 0.015 is about 0.82 hours. The
    // next line shows that hours run on past 24 instead of wrapping into days.
    EXPECT_DOUBLE_EQ(between.legalShown(), (between.bac - 0.01) / 0.015);
    EXPECT_EQ(duration(27.5), QStringLiteral("27:30:00"));

    p.weightLb = 0;
    EXPECT_THROW(calculate({{beer, 0}}, p, false), EZeroDivide);
    p.weightLb = -5;
    EXPECT_THROW(calculate({{beer, 0}}, p, false), ERangeError);
    // A valid weight is restored first, so that the empty list of drinks is what raises the error.
    p.weightLb = 100;
    EXPECT_THROW(calculate({}, p, false), ERangeError);
    EXPECT_THROW(duration(std::nan("")), ERangeError);
}

// ---- loan -----------------------------------------------------------------

TEST(LoanCalc, AnnuityPlans) {
    // The arguments are the amount, the months and the yearly rate in percent. 12 % a year is 1 %
    // a month, so the first interest is 120.00 and the rest of the 1066.19 payment, 946.19,
    // reduces the debt.
    const loancalc::Plan plan = loancalc::annuityPlan(12000, 12, 12);
    ASSERT_EQ(plan.rows.size(), 12u);
    const struct {
        std::size_t row;
        double payment, interest, principal, balance;
    } rows[] = {{0, 1066.19, 120.00, 946.19, 11053.81}, {11, 1066.19, 10.56, 1055.63, 0.00}};
    for (const auto& c : rows) {
        SCOPED_TRACE(c.row);
        const loancalc::Row& r = plan.rows[c.row];
        EXPECT_EQ(r.number, static_cast<int>(c.row) + 1);
        EXPECT_DOUBLE_EQ(cents(r.payment), c.payment);
        EXPECT_DOUBLE_EQ(cents(r.interest), c.interest);
        EXPECT_DOUBLE_EQ(cents(r.principal), c.principal);
        EXPECT_DOUBLE_EQ(cents(r.balance), c.balance);
    }
    // The total adds up unrounded payments: twelve times the rounded 1066.19 would give 12794.28.
    EXPECT_DOUBLE_EQ(cents(plan.totalPayment), 12794.23);
    EXPECT_DOUBLE_EQ(cents(plan.totalInterest), 794.23);
    EXPECT_DOUBLE_EQ(cents(plan.totalPrincipal), 12000.00);

    const loancalc::Plan one = loancalc::annuityPlan(1000, 1, 6);
    ASSERT_EQ(one.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(cents(one.rows[0].payment), 1005.00);
    EXPECT_DOUBLE_EQ(cents(one.rows[0].interest), 5.00);
    EXPECT_DOUBLE_EQ(cents(one.rows[0].principal), 1000.00);
    // Compared without cents(), so the final balance must be zero itself and not a small
    // remainder.
    EXPECT_DOUBLE_EQ(one.rows[0].balance, 0);

    // No months, or fewer, is not an error: the plan just has no rows. Code that reads the first
    // row has to check for this.
    EXPECT_TRUE(loancalc::annuityPlan(1000, 0, 6).rows.empty());
    EXPECT_TRUE(loancalc::annuityPlan(1000, -3, 6).rows.empty());
}

TEST(LoanCalc, ImpossiblePlansAreReported) {
    // A zero rate or a zero amount is reported as a division by zero, negative ones as a range
    // error. The number of months is capped at kMostMonths.
    EXPECT_THROW(loancalc::annuityPlan(12000, 12, 0), EZeroDivide);
    EXPECT_THROW(loancalc::annuityPlan(0, 12, 5), EZeroDivide);
    EXPECT_THROW(loancalc::annuityPlan(12000, 12, -1), ERangeError);
    EXPECT_THROW(loancalc::annuityPlan(-5, 12, 5), ERangeError);
    EXPECT_THROW(loancalc::annuityPlan(1000, loancalc::kMostMonths + 1, 5), ERangeError);
}

// ---- route ----------------------------------------------------------------

routecalc::Input example() {
    // The reference journey: 100 / 50 + 200 / 100 = 4 hours, and 8 + 12 = 20 units of fuel costing
    // 40. The limit keeps back 10 % of the 50 capacity, so 15 of the 20 loaded can be used and 5
    // must be bought.
    routecalc::Input in;
    in.offHighway = {100, 50, 8};
    in.highway = {200, 100, 6};
    in.price = 2;
    in.capacity = 50;
    in.load = 20;
    in.limitPercent = 10;
    return in;
}

TEST(RouteCalc, PlansOfTheJourney) {
    using routecalc::Refused;
    // Returns a changed copy of the example, so a row states only what differs from it and the
    // rows can't affect one another.
    const auto with = [](const std::function<void(routecalc::Input&)>& change) {
        routecalc::Input in = example();
        change(in);
        return in;
    };
    const struct {
        const char* name;
        routecalc::Input input;
        double total;
        int hours, minutes;
        double fuel, cost, toBuy;
        int fillUps;
    } cases[] = {
        {"the example", example(), 300, 4, 0, 20, 40, 5, 1},
        {"a full tank needs nothing", with([](auto& in) { in.load = 50; }), 300, 4, 0, 20, 40, 0,
         0},
        {"two rests of 15 minutes", with([](auto& in) { in.rest1Count = 2, in.rest1Minutes = 15; }),
         300, 4, 30, 20, 40, 5, 1},
        {"a part without distance is left out, whatever its speed", with([](auto& in) {
             in.offHighway = {0, 0, 0};
         }),
         200, 2, 0, 12, 24, 0, 0},
        {"distance per quantity", with([](auto& in) {
             in.distancePerQuantity = true;
             in.offHighway.consumption = 10;
             in.highway.consumption = 20;
             in.extraCost = 5;
         }),
         300, 4, 0, 20, 45, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const routecalc::Result r = routecalc::plan(c.input);
        ASSERT_EQ(r.refused, Refused::None);
        EXPECT_DOUBLE_EQ(r.total, c.total);
        // This tests that the results are present, not that they are non-zero: a full tank gives 0
        // fill-ups and still passes. ASSERT ends the test before the lines below read an empty
        // result.
        ASSERT_TRUE(r.minutes && r.requiredFuel && r.cost && r.fuelToBuy && r.fillUps);
        EXPECT_EQ(r.hours(), c.hours);
        EXPECT_EQ(r.restMinutes(), c.minutes);
        EXPECT_DOUBLE_EQ(*r.requiredFuel, c.fuel);
        EXPECT_DOUBLE_EQ(*r.cost, c.cost);
        EXPECT_DOUBLE_EQ(*r.fuelToBuy, c.toBuy);
        EXPECT_EQ(*r.fillUps, c.fillUps);
    }
}

// A refused plan has no results at all, not even the total.
TEST(RouteCalc, RefusedInputs) {
    using routecalc::Refused;
    const auto with = [](const std::function<void(routecalc::Input&)>& change) {
        routecalc::Input in = example();
        change(in);
        return in;
    };
    // The reason matters as well as the refusal: zero and negative capacity differ, and a limit of
    // 100 is refused because it leaves nothing to drive on. With both speeds missing, the
    // off-highway part is named first.
    const struct {
        const char* name;
        routecalc::Input input;
        Refused refused;
    } cases[] = {
        {"no capacity", with([](auto& in) { in.capacity = 0; }), Refused::Capacity},
        {"a negative capacity", with([](auto& in) { in.capacity = -50; }),
         Refused::NegativeCapacity},
        {"the whole tank kept back", with([](auto& in) { in.limitPercent = 100; }), Refused::Limit},
        {"a limit above 100", with([](auto& in) { in.limitPercent = 101; }), Refused::Limit},
        {"a negative limit", with([](auto& in) { in.limitPercent = -1; }), Refused::Limit},
        {"a travelled part without speed", with([](auto& in) { in.offHighway.speed = 0; }),
         Refused::OffHighwaySpeed},
        {"a negative speed", with([](auto& in) { in.highway.speed = -100; }),
         Refused::HighwaySpeed},
        {"no speed on either part",
         with([](auto& in) { in.offHighway.speed = in.highway.speed = 0; }),
         Refused::OffHighwaySpeed},
        {"distance per quantity without consumption", with([](auto& in) {
             in.distancePerQuantity = true;
             in.offHighway.consumption = 0;
         }),
         Refused::OffHighwayConsumption},
        {"distance per quantity without highway consumption", with([](auto& in) {
             in.distancePerQuantity = true;
             in.offHighway.consumption = 10;
             in.highway.consumption = 0;
         }),
         Refused::HighwayConsumption},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const routecalc::Result r = routecalc::plan(c.input);
        EXPECT_EQ(r.refused, c.refused);
        EXPECT_DOUBLE_EQ(r.total, 0);
        EXPECT_FALSE(r.minutes || r.requiredFuel || r.cost || r.fuelToBuy || r.fillUps);
    }
}

TEST(RouteCalc, PartsWithoutDistanceNeedNothingElse) {
    routecalc::Input in = example();
    // Neither speed nor consumption matters on a part that is not travelled.
    in.distancePerQuantity = true;
    in.offHighway = {0, 0, 0};
    in.highway = {200, 100, 20};
    const routecalc::Result one = routecalc::plan(in);
    EXPECT_EQ(one.refused, routecalc::Refused::None);
    // Only the highway part counts: 200 / 20 = 10.
    EXPECT_DOUBLE_EQ(*one.requiredFuel, 10);

    in.highway = {0, 0, 0};
    const routecalc::Result none = routecalc::plan(in);
    // A journey of no length is not refused, yet its results stay empty. A caller must therefore
    // check the results themselves and not only the reason.
    EXPECT_EQ(none.refused, routecalc::Refused::None);
    EXPECT_DOUBLE_EQ(none.total, 0);
    EXPECT_FALSE(none.minutes || none.requiredFuel || none.fillUps);
}

} // namespace
