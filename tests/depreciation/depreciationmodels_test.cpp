// The stored depreciation models: their rates as the calculator reads them
// and a new model written all or nothing.
#include "depreciation/depreciationmodels.h"

#include "core/depreciation.h"
#include "support/databasetest.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Checks the stored depreciation models against a database that already holds three of them.
// rates() turns a model's rows into an array of 20 rates in which year n sits at index n - 1, and
// the calculator and incorrectRateYear() work on that array. create() writes a list value and 20
// rate rows together, stamped with the user and the fixed time below.
class DepreciationModels : public DatabaseTest {
protected:
    int count(const QString& sql) { return one(sql).toInt(); }

    const QDateTime now{QDate(2026, 3, 4), QTime(10, 30)};
};

TEST_F(DepreciationModels, SeededModelsAndTheirRates) {
    EXPECT_EQ(depreciationmodels::names(db),
              QStringList({QStringLiteral("Low_5.3"), QStringLiteral("Medium_5.3"),
                           QStringLiteral("High_5.3")}));
    const depreciation::Rates low = depreciationmodels::rates(db, QStringLiteral("Low_5.3"));
    EXPECT_DOUBLE_EQ(low[0], 0.1);
    EXPECT_DOUBLE_EQ(low[3], 0.08);
    EXPECT_DOUBLE_EQ(low[19], 0.01);
    double total = 0;
    for (double r : low)
        total += r;
    // The 20 rates add up to 1, so the model writes off the whole price by year 20. The sum is of
    // floating-point values, hence the tolerance.
    EXPECT_NEAR(total, 1.0, 1e-9);
    // The seeded Low model gives the table the calculator shows.
    const depreciation::Result r = depreciation::newVehicle(20000, 3, low);
    // Three years at 0.1 take 30 % of 20000, which leaves 14000.
    EXPECT_NEAR(r.rows.back().value, 14000, 1e-6);
}

TEST_F(DepreciationModels, MissingYearReadsAsZero) {
    db.exec(QStringLiteral("DELETE FROM DEPRECIATION WHERE MODELID='Medium_5.3' AND YEAR=2"));
    const depreciation::Rates medium = depreciationmodels::rates(db, QStringLiteral("Medium_5.3"));
    EXPECT_DOUBLE_EQ(medium[0], 0.15);
    // The gap stays at its own index: year 3 is still found at index 2 and does not move up.
    EXPECT_DOUBLE_EQ(medium[1], 0);
    EXPECT_DOUBLE_EQ(medium[2], 0.16);
    // The quotes are part of a name that no model has. Pasted into the SQL text it would match
    // every row; taken as a value it matches none and gives 20 zeros.
    const depreciation::Rates none = depreciationmodels::rates(db, QStringLiteral("x' OR '1'='1"));
    for (double r : none)
        EXPECT_EQ(r, 0);
}

TEST_F(DepreciationModels, NewModelIsTwentyStampedRowsAndAListValue) {
    depreciationmodels::create(db, QStringLiteral("Truck"), QStringLiteral("admin"), now);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIST WHERE TYPE='29' AND VALUE='Truck' "
                                   "AND ACTIVE=1")),
              1);
    // Counting distinct years between 1 and 20 gives 20 only when each year is present with the
    // right stamps.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT YEAR) FROM DEPRECIATION WHERE "
                                   "MODELID='Truck' AND DEPRATE=0 AND CREATEDBY='admin' AND "
                                   "MODIFIEDBY='admin' AND CREATEDON='2026-03-04 10:30:00' AND "
                                   "YEAR BETWEEN 1 AND 20")),
              20);
    EXPECT_TRUE(depreciationmodels::names(db).contains(QStringLiteral("Truck")));
}

// A name that is already a value of another list fails on the list's unique
// value: no rate row is left behind.
TEST_F(DepreciationModels, TakenNameWritesNothing) {
    db.exec(QStringLiteral("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('1', 'Taken', 1)"));
    EXPECT_ANY_THROW(
        depreciationmodels::create(db, QStringLiteral("Taken"), QStringLiteral("admin"), now));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEPRECIATION WHERE MODELID='Taken'")), 0);
    // The one row left is the value of the other list inserted above.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LIST WHERE VALUE='Taken'")), 1);
}

} // namespace

namespace {

// A year's rate is a share of the price: from 0 to 1 (100 %). Only the
// years a calculation reads are looked at.
TEST(DepreciationRateCheck, FirstYearOutsideNoneToAllOfThePrice) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> changed; // year, rate
        int years;
        std::optional<int> expected;
    };
    // Both limits are allowed: 0 and 1 pass, -0.01 and 1.0001 do not. With years 3 and 5 both
    // wrong, the earlier one is returned. Asking for 25 years stops at the 20 stored, and asking
    // for 0 looks at none. NaN needs its own case because it is neither below 0 nor above 1.
    const std::vector<Case> cases = {
        {"every rate a share", {}, 20, std::nullopt},
        {"no loss and the whole price", {{1, 0.0}, {2, 1.0}}, 3, std::nullopt},
        {"below 0", {{2, -0.01}}, 3, 2},
        {"above the whole price", {{8, 1.0001}}, 8, 8},
        {"a percent typed as a number", {{3, 10.0}, {5, 20.0}}, 20, 3},
        {"not a number", {{1, std::nan("")}}, 1, 1},
        {"a year the calculation does not read", {{5, 1.5}}, 4, std::nullopt},
        {"years beyond the model's 20", {{20, -1.0}}, 25, 20},
        {"no year", {{1, -1.0}}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        depreciation::Rates rates;
        // Every year starts with a valid rate, so only the changed years can be reported.
        rates.fill(0.05);
        for (const auto& [year, rate] : c.changed)
            rates[static_cast<std::size_t>(year - 1)] = rate;
        EXPECT_EQ(depreciationmodels::incorrectRateYear(rates, c.years), c.expected);
    }
}

} // namespace
