/*
 * Checks how consumption per day is worked out from dated readings, and what is drawn from it. The
 * first two tests run compute, which separates the readings by type, orders them by date and
 * compares neighbours; out come averages to write back, chart points and one total per type. The
 * last test takes the other path, storedChart, which draws averages already kept in the rows. The
 * helpers place every reading in one month, so the day numbers alone give the intervals.
 */
#include <gtest/gtest.h>

#include "core/consumptionstat.h"

#include <cmath>
#include <vector>

using namespace consumptionstat;

namespace {

double twoDecimals(double v) {
    // std::round goes half away from zero; 10.0 / 3 becomes 333 / 100 = 3.33.
    return std::round(v * 100) / 100;
}

QDate day(int d) {
    return QDate(2026, 3, d);
}

Reading reading(std::int64_t id, const char* type, int d, double value,
                std::optional<double> average = std::nullopt) {
    return {id, QString::fromLatin1(type), day(d), value, average};
}

struct Case {
    const char* name;
    std::vector<Reading> readings;
    // Per type, in the order the types first appear.
    std::vector<std::vector<Update>> updates;
    // Runs parallel to updates, since one index serves both below; a new case must give them the
    // same length.
    std::vector<std::optional<double>> totals;
};

TEST(ConsumptionStat, ComputesEachTypeInDateOrder) {
    // An update goes to the earlier reading of a pair, the newest pair first. In the first case
    // the days are 1, 4 and 10: 70 to 40 over 6 days gives reading 2 an average of 5, and 100 to
    // 70 over 3 days gives reading 1 an average of 10. The total spans first to last, 60 over 9
    // days.
    const Case cases[] = {
        {"a falling quantity, stored out of date order",
         {reading(1, "Oil", 1, 100), reading(3, "Oil", 10, 40), reading(2, "Oil", 4, 70)},
         {{{2, 5, 30}, {1, 10, 30}}},
         {60.0 / 9}},
        {"a rising meter gives negative consumption",
         {reading(1, "Water", 1, 10), reading(2, "Water", 3, 13)},
         {{{1, -1.5, -3}}},
         {-1.5}},
        {"types are not mixed even when their rows alternate",
         {reading(1, "Oil", 1, 100), reading(2, "Gas", 2, 50), reading(3, "Oil", 3, 90),
          reading(4, "Gas", 7, 40)},
         {{{1, 5, 10}}, {{2, 2, 10}}},
         {5.0, 2.0}},
        {"equal values keep the earlier reading as it is",
         {reading(1, "Oil", 1, 100), reading(2, "Oil", 2, 100), reading(3, "Oil", 4, 80)},
         {{{2, 10, 20}}},
         {20.0 / 3}},
        {"readings on the same day are skipped, not divided by zero",
         {reading(1, "Oil", 1, 100), reading(2, "Oil", 1, 90), reading(3, "Oil", 5, 70)},
         {{{2, 5, 20}}},
         {7.5}},
        {"first and last on one day give no total average",
         {reading(1, "Oil", 2, 100), reading(2, "Oil", 2, 90)},
         {{}},
         {std::nullopt}},
        {"a single reading writes nothing", {reading(1, "Oil", 1, 100)}, {{}}, {std::nullopt}},
        {"a first value of 0 shows no total average",
         {reading(1, "Meter", 1, 0), reading(2, "Meter", 3, 6)},
         {{{1, -3, -6}}},
         {std::nullopt}},
        {"values are rounded as shown",
         {reading(1, "Oil", 1, 10), reading(2, "Oil", 4, 0)},
         {{{1, 3.33, 10}}},
         {10.0 / 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TypeResult> results = compute(c.readings, twoDecimals);
        ASSERT_EQ(results.size(), c.updates.size());
        for (std::size_t t = 0; t < results.size(); ++t) {
            const std::vector<Update>& got = results[t].updates;
            ASSERT_EQ(got.size(), c.updates[t].size()) << "type " << t;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].id, c.updates[t][i].id);
                EXPECT_DOUBLE_EQ(got[i].average, c.updates[t][i].average);
                EXPECT_DOUBLE_EQ(got[i].consumed, c.updates[t][i].consumed);
            }
            ASSERT_EQ(results[t].totalAverage.has_value(), c.totals[t].has_value());
            if (c.totals[t]) {
                EXPECT_DOUBLE_EQ(*results[t].totalAverage, *c.totals[t]);
            }
            // A pair on the same day divided by zero days would show up here as infinity or NaN.
            for (const Point& p : results[t].points)
                EXPECT_TRUE(std::isfinite(p.y));
        }
    }
}

TEST(ConsumptionStat, ChartPointsRunFromTheLatestReadingUnrounded) {
    const std::vector<TypeResult> r = compute(
        {reading(1, "Oil", 1, 10), reading(2, "Oil", 4, 0), reading(3, "Oil", 5, -1)}, twoDecimals);
    ASSERT_EQ(r.size(), 1u);
    // Three readings make two pairs, each drawn at its earlier day. The later pair falls by 1 in
    // one day, the other by 10 in three, and that 10.0 / 3 stays unrounded although twoDecimals
    // was passed in.
    ASSERT_EQ(r[0].points.size(), 2u);
    EXPECT_EQ(r[0].points[0].date, day(4));
    EXPECT_DOUBLE_EQ(r[0].points[0].x, 0);
    EXPECT_DOUBLE_EQ(r[0].points[0].y, 1);
    EXPECT_EQ(r[0].points[1].date, day(1));
    EXPECT_DOUBLE_EQ(r[0].points[1].y, 10.0 / 3);
}

TEST(ConsumptionStat, StoredChartDrawsTheStoredAveragesOfOneType) {
    const std::vector<Reading> rows = {
        reading(1, "Oil", 1, 100, 10.0), reading(2, "Gas", 2, 7, 1.0),
        reading(3, "Oil", 3, 80),        reading(4, "Oil", 5, 60, 99.0), // last: not drawn
        reading(5, "Oil", 2, 90, 5.0),
    };
    const TypeResult r = storedChart(rows, QStringLiteral("Oil"));
    // Oil sorts to days 1, 2, 3 and 5; day 3 has no stored average and gives no point.
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[0].date, day(2));
    EXPECT_DOUBLE_EQ(r.points[0].y, 5.0);
    EXPECT_EQ(r.points[1].date, day(1));
    ASSERT_TRUE(r.totalAverage);
    // 100 to 60 over 4 days is 10 a day; the mean of the two drawn averages would be 7.5.
    EXPECT_DOUBLE_EQ(*r.totalAverage, 10.0);
    EXPECT_TRUE(storedChart(rows, QStringLiteral("None")).points.empty());
}

} // namespace
