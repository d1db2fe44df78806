// The quick report's statements over a small fleet, and how their rows
// become chart points.
#include "statistics/quickreportdata.h"

#include "data/connection.h"
#include "data/newdatabase.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

using namespace quickreport;

namespace {

// Follows the quick report from its SQL statements to its chart points. The fixture builds a new
// small fleet database for each test, run() executes a statement on it, and the rows are copied
// out as texts and handed to consumptionPoints() or periodPoints(). The tests named
// QuickReportPoints need no database and feed those conversions, and distributionPoints(), with
// values made by hand. All statements run through one shared Dataset, so a result must be used or
// copied before the next run().
const Range kYear2025{QDate(2025, 1, 1), QDate(2025, 12, 31)};

class QuickReportStatements : public ::testing::Test {
protected:
    // Runs before each test, so no test sees another's rows. The file has to be created before the
    // connection can open it.
    void SetUp() override {
        const QString file = folder.file(QStringLiteral("fleet.db3"));
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
        // CAR-1's costs in and around 2025; CAR-2's must never count. The
        // tire bought and the tire operation of May cost the same.
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('CAR-1', 1), ('CAR-2', 1), ('O''Neil', "
            "1);"
            "INSERT INTO FUEL (VEHICLEID, DATE, COST, CONSUMPTION) VALUES "
            "('CAR-1', '2024-12-31', 70, 6.0), ('CAR-1', '2025-01-10', 100, 6.5),"
            "('CAR-1', '2025-03-01', 0, 0), ('CAR-1', '2025-12-31', 50, 7.25),"
            "('CAR-2', '2025-02-01', 999, 9), ('O''Neil', '2025-02-01', 11, 4);"
            "INSERT INTO SERVICE (VEHICLEID, DATE, TOTALCOST) VALUES ('CAR-1', '2025-06-01', 300);"
            "INSERT INTO EXPENSE (VEHICLEID, NAME, DATE, TOTAL, MID) VALUES "
            "('CAR-1', 'wash', '2025-02-01', 20, 5), ('CAR-1', 'insurance', '2025-02-01', 400, 3),"
            "('CAR-1', 'tire fit', '2025-05-20', 30, 4), ('CAR-1', 'lease', '2026-01-01', 80, 2),"
            "('CAR-2', 'insurance', '2025-02-01', 500, 3);"
            "INSERT INTO TIRES (TIREID, VEHICLE, PURDATE, PURPRICE) VALUES "
            "('T1', 'CAR-1', '2025-05-02', 40), ('T2', 'CAR-2', '2025-05-02', 41);"
            "INSERT INTO TIRETRACK (TIREID, VEHICLE, DATE, COST) VALUES "
            "('T1', 'CAR-1', '2025-05-10', 40), ('T1', 'CAR-1', '2025-08-10', 15);"));
    }

    // Closes the dataset first, because it may still hold the previous statement's result. The
    // reference returned is to the shared member, so the next call replaces the rows behind it.
    Dataset& run(const Query& st) {
        query.close();
        query.setSql(st.sql, st.params);
        query.open(db);
        return query;
    }
    // A category may need more than one statement, as its costs can lie in several tables; their
    // sums are added up. A statement without rows counts as 0.
    double sum(Category c, const QString& vehicle = QStringLiteral("CAR-1")) {
        double total = 0;
        for (const Query& st : sumStatements(c, vehicle, kYear2025)) {
            const Dataset& ds = run(st);
            total += ds.isEmpty() ? 0 : ds.row(0).value(0).toDouble(0);
        }
        return total;
    }
    // Copies the rows out as texts, so the result stays valid when the shared dataset runs another
    // statement.
    std::vector<PeriodRow> periods(Category c, bool months) {
        const Dataset& ds = run(periodStatement(c, months, QStringLiteral("CAR-1"), kYear2025));
        std::vector<PeriodRow> rows;
        for (int i = 0; i < ds.recordCount(); ++i)
            rows.push_back({ds.row(i).value(0).toString(), ds.row(i).value(1).toString()});
        return rows;
    }

    // The order of these members matters: they are destroyed from last to first, so the query and
    // the connection are gone before the folder that holds their file.
    TempFolder folder;
    Connection db;
    Dataset query{QStringLiteral("qryAdHocNoConn"), QString()};
};

TEST_F(QuickReportStatements, SumsOfEachCategoryWithinTheRange) {
    struct Case {
        Category category;
        double expected;
    };
    // Expense is only the wash of 20, because the rows with MID 3 and 4 belong to Insurance and
    // Tire and would otherwise count twice. The 55 under Tire are the operations of 40 and 15. The
    // tire of CAR-2, at 41, stays out.
    const Case cases[] = {
        {Category::Fuel, 150}, // both ends of the range count, 2024 does not
        {Category::Maintenance, 300},   {Category::Expense, 20},
        {Category::Tire, 40 + 30 + 55},                         // bought, expense MID 4, operations
        {Category::Insurance, 400},     {Category::Leasing, 0}, // 2026 is outside
        {Category::Payment, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.category));
        EXPECT_DOUBLE_EQ(sum(c.category), c.expected);
    }
}

// The vehicle's name is bound, not pasted into the statement.
TEST_F(QuickReportStatements, VehicleNameWithAnApostrophe) {
    EXPECT_DOUBLE_EQ(sum(Category::Fuel, QStringLiteral("O'Neil")), 11);
    // Pasted into the statement, this text would form a condition that is true for all rows.
    // Bound, it is just a name that no vehicle has, so the sum is 0.
    EXPECT_DOUBLE_EQ(sum(Category::Fuel, QStringLiteral("x' OR '1'='1")), 0);
}

TEST_F(QuickReportStatements, ConsumptionRowsBecomePoints) {
    const Dataset& ds = run(consumptionStatement(QStringLiteral("CAR-1"), kYear2025));
    std::vector<ConsumptionRow> rows;
    for (int i = 0; i < ds.recordCount(); ++i)
        rows.push_back({ds.row(i).value(0).toString(), ds.row(i).value(1).toString()});
    // CAR-1 has four fill-ups, but the one of 2024-12-31 lies a day before the range.
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<Point> points = consumptionPoints(rows);
    ASSERT_EQ(points.size(), 2u); // the fill-up of consumption 0 is left out
    EXPECT_EQ(points[0].x, 1);
    EXPECT_EQ(points[0].y, 6.5);
    EXPECT_EQ(points[0].label, QStringLiteral("2025-01-10"));
    // x is the row's position counted from 1, not the point's: the omitted second row leaves a
    // gap, so the last point stands at 3.
    EXPECT_EQ(points[1].x, 3);
    EXPECT_EQ(points[1].label, QStringLiteral("2025-12-31")); // the "To" day
}

TEST_F(QuickReportStatements, EmptyRangeGivesNoPoints) {
    const Range empty{QDate(2020, 1, 1), QDate(2020, 12, 31)};
    const Dataset& ds = run(consumptionStatement(QStringLiteral("CAR-1"), empty));
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(consumptionPoints({}).empty());
}

// A tire bought and an operation of the same price in the same month both
// count: the sources are joined without dropping equal rows.
TEST_F(QuickReportStatements, TireMonthsCarryEverySource) {
    // The flags are merge and cumulated: the rows of one month are added into one point, without a
    // running total. May is the purchase of 40, the operation of 40 and the expense of 30,
    // together 110.
    const std::vector<Point> points = periodPoints(periods(Category::Tire, true), true, false);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].label, QStringLiteral("2025-05"));
    EXPECT_DOUBLE_EQ(points[0].y, 40 + 40 + 30);
    EXPECT_EQ(points[1].label, QStringLiteral("2025-08"));
    EXPECT_DOUBLE_EQ(points[1].y, 15);
    EXPECT_LT(points[0].x, points[1].x);
}

TEST_F(QuickReportStatements, FuelPerMonthInPeriodOrder) {
    const std::vector<PeriodRow> rows = periods(Category::Fuel, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].period, QStringLiteral("2025-01"));
    EXPECT_EQ(rows[1].value, QStringLiteral("0")); // March: left out of the points
    // Not merged, but cumulated: January gives 100, and December adds its 50 to make 150.
    const std::vector<Point> points = periodPoints(rows, false, true);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[1].y, 150);
}

TEST(QuickReportPoints, TimeLine) {
    struct Case {
        const char* name;
        std::vector<PeriodRow> rows;
        bool merge;
        bool cumulated;
        std::vector<std::pair<QString, double>> expected;
    };
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    // merge adds up rows of the same period, and cumulated carries the total onwards. With both,
    // 2024 gives 10 + 5 = 15, and 2025 gives 0 + 7 on top of that, 22. A period of 0 or with an
    // empty value gets no point, even when the running total is already above 0.
    const std::vector<Case> cases = {
        {"yearly fuel cumulated",
         {{s("2023"), s("100")}, {s("2024"), s("0")}, {s("2025"), s("50")}},
         false,
         true,
         {{s("2023"), 100}, {s("2025"), 150}}},
        {"yearly fuel",
         {{s("2023"), s("100")}, {s("2024"), s("")}, {s("2025"), s("50")}},
         false,
         false,
         {{s("2023"), 100}, {s("2025"), 50}}},
        {"one tire row", {{s("2025"), s("80")}}, true, false, {{s("2025"), 80}}},
        {"tire periods merged and cumulated",
         {{s("2024"), s("10")}, {s("2024"), s("5")}, {s("2025"), s("0")}, {s("2025"), s("7")}},
         true,
         true,
         {{s("2024"), 15}, {s("2025"), 22}}},
        {"nothing above 0", {{s("2025"), s("0")}}, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Point> points = periodPoints(c.rows, c.merge, c.cumulated);
        // Stops the test on a wrong count, since the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(points.size(), c.expected.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].label, c.expected[i].first);
            EXPECT_DOUBLE_EQ(points[i].y, c.expected[i].second);
            // Only the rising order of x is required here, not its exact values.
            if (i > 0) {
                EXPECT_GT(points[i].x, points[i - 1].x);
            }
        }
    }
}

TEST(QuickReportPoints, Distribution) {
    std::array<QString, kCategories> captions;
    for (int i = 0; i < kCategories; ++i)
        captions[std::size_t(i)] = QStringLiteral("c%1").arg(i + 1);
    // An optional without a value stands for a category that is not ticked, while 0.0 is a ticked
    // one without costs. The difference decides whether a slice exists at all.
    std::array<std::optional<double>, kCategories> all{};
    all.fill(0.0);
    EXPECT_TRUE(distributionPoints(all, captions).empty()); // every sum 0: no pie

    all[0] = 150;
    std::vector<Point> points = distributionPoints(all, captions);
    ASSERT_EQ(points.size(), 7u); // only fuel above 0: seven slices, six of 0
    EXPECT_EQ(points[0].y, 150);
    EXPECT_EQ(points[6].y, 0);
    EXPECT_EQ(points[6].x, 7);

    // Left without values except for two. A slice's x is its index plus 1, so index 1 goes to 2
    // with caption "c2" and index 4 goes to 5, whatever else is ticked.
    std::array<std::optional<double>, kCategories> some{};
    some[1] = 300;
    some[4] = 400;
    points = distributionPoints(some, captions);
    ASSERT_EQ(points.size(), 2u); // only the ticked ones, at their fixed places
    EXPECT_EQ(points[0].x, 2);
    EXPECT_EQ(points[0].label, QStringLiteral("c2"));
    EXPECT_EQ(points[1].x, 5);
}

} // namespace
