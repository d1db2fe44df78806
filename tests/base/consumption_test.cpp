/*
 * Checks how fill-up rows turn into mileage, consumption and CO2 figures, first on plain rows in
 * memory and then on a database file made anew for each test. The in-memory half feeds a table of
 * cases through recomputeConsumption and compares each written or unwritten column. The database
 * half stores fill-ups, takes the parameters from the vehicle's own record, runs FuelAverage and
 * reads the columns back as text. Totals per fuel type depend on the consumptions stored before,
 * so FuelAverage has to run before FuelAverageNew wherever computed averages are expected. A last
 * test compares those totals with a plain scan over random histories.
 */
#include "base/consumption.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/transaction.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// ------------------------------------------------------------------ pure computation

const QString kPetrol = QStringLiteral("Petrol");
// Serves both as a vehicle's second fuel type and as the fuel type of rows, so the two must stay
// the same text: matching is exact, and "petrol" does not match "Petrol".
const QString kLpg = QStringLiteral("LPG");

// One fill-up written compactly for the tables. The members are filled by position, so a new one
// belongs at the end, with a default, or the existing rows change meaning.
struct Fill {
    std::int64_t id;
    double odometer;
    double quantity;
    // A partial fill-up closes no interval: it gets consumption 0 and its quantity is carried to
    // the next full one. After a full row at 10500, 10 at 10800 and 20 full at 11000 give 30 over
    // 500, which is 6 per 100.
    bool full;
    // A missed row breaks the chain and the sums restart after it. With 40 full at 10000, a missed
    // partial 15 at 10200 and 20 full at 10500, the last row gets 20 over 300 = 6.67, where an
    // unbroken chain would give 35 over 500 = 7.
    bool missed = false;
    const char* fuelType = "Petrol";
    // Set in two cases to values that fit no odometer difference, to show that the sums don't pick
    // them up. With 55 stored on the partial row at 10200 the interval still measures 500, and 15
    // + 20 over 500 gives 7.
    std::optional<double> storedMileage = std::nullopt;
};

// Copies only the inputs and the stored mileage. The other computed columns stay as a new
// FillUpRow has them, so no case depends on earlier results in them.
FillUpRow toRow(const Fill& f) {
    FillUpRow row;
    row.id = f.id;
    row.fuelType = QString::fromUtf8(f.fuelType);
    row.odometer = f.odometer;
    row.quantity = f.quantity;
    row.full = f.full;
    row.missed = f.missed;
    row.mileage = f.storedMileage;
    return row;
}

// Expected update of one row; nullopt: the column is not written.
struct Expect {
    // Compared with the update at the same position, so a wrong order of updates shows up here
    // before the values do.
    std::int64_t id;
    // Distance from the previous row of the same fuel type, times the offset. The first row gets a
    // written 0, while a missed row gets none at all.
    std::optional<double> mileage;
    // A written 0 and an unwritten column mean different things. Rows that close no interval, or
    // whose interval has zero distance or zero quantity, get 0; an unknown unit leaves the column
    // alone on a row that does close one.
    std::optional<double> consumption;
    // Distance divided by quantity whatever the unit: 500 / 35 = 14.29 in all the unit cases. It
    // is left unwritten where no interval closes or a sum is zero, so it is never expected as 0.
    std::optional<double> distancePerUnit;
    // Worked out from the consumption per 100, for units 1 to 3 only: 7 x 2392 / 100 = 167.44 for
    // kind 1. Unit 1 reports 14.29 as consumption and still expects 167.44.
    std::optional<double> co2Average;
    // Depends on the row's own quantity alone, so partial and missed rows have it too: 40 x 2.392
    // = 95.68 for kind 1, and 95.68 x 3.7854 = 362.19 for kind 2. A quantity of 0 gives a written
    // 0.
    std::optional<double> co2Weight;
};

// Keeps the tables narrow: it marks a column that must not be written, as opposed to 0, which must
// be.
constexpr auto no = std::nullopt;

// One run of recomputeConsumption with its input and expected output. Cases leave out trailing
// members, so the defaults below are part of most expectations: changing one changes what those
// cases test.
struct Case {
    const char* name;
    std::vector<Fill> rows;
    // A row of neither fuel type has no entry here, not an entry with empty columns. Five rows
    // with one Diesel among Petrol and LPG therefore expect four entries, and a vehicle without
    // fuel types expects an empty list.
    std::vector<Expect> expected; // in the order of `rows`, touched rows only
    // The same as unit(2), which is why the first case can be called "unit 2" without passing a
    // unit.
    ConsumptionUnit unit = ConsumptionUnit::QuantityPer100Distance;
    Co2Kind co2 = Co2Kind::PetrolLitreKm;
    // Scales distances, not quantities. With 1.02 the 500 between 10000 and 10500 becomes 510, so
    // consumption falls from 7 to 35 / 510 = 6.86 and the CO2 average with it, while the CO2
    // weight stays at 83.72.
    double offset = 1.0;
    // CO2 belongs to this fuel type only. Rows matching just the second type get neither CO2
    // column, even when this one is empty.
    const char* fuelType1 = "Petrol";
    // Each fuel type has a chain of its own. LPG at 10100 and 10700 gives 36 over 600 = 6,
    // although a Petrol row at 10500 lies between them.
    const char* fuelType2 = "";
};

// The Part's worked interval: 10000 km full 40, 10500 km full 35.
const std::vector<Fill> kWorked = {{1, 10000, 40, true}, {2, 10500, 35, true}};

// Takes a bare number so that the table can also pass one that names no known unit, such as 7.
ConsumptionUnit unit(int u) {
    return static_cast<ConsumptionUnit>(u);
}
// Like unit(), for CO2 kinds: 0 and the unknown 9 must both leave the CO2 columns unwritten
// without disturbing the other three.
Co2Kind kind(int k) {
    return static_cast<Co2Kind>(k);
}

// Built once, on the first call, and returned by reference. Expected values are rounded to two
// decimals, as the test's pattern does. Rounding comes last: 30 over 510 is 5.88 and its CO2
// average 140.71, which comes from the unrounded 5.882 x 23.92; the rounded 5.88 would give
// 140.65.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // Units 1 to 5 and an unknown one, CO2 kind 1.
        {"unit 2 worked values",
         kWorked,
         {{1, 0, 0, no, no, 95.68}, {2, 500, 7, 14.29, 167.44, 83.72}}},
        {"unit 1",
         kWorked,
         {{1, 0, 0, no, no, 95.68}, {2, 500, 14.29, 14.29, 167.44, 83.72}},
         unit(1)},
        {"unit 3",
         kWorked,
         {{1, 0, 0, no, no, 95.68}, {2, 500, 0.07, 14.29, 167.44, 83.72}},
         unit(3)},
        {"unit 4 has no CO2 average",
         kWorked,
         {{1, 0, 0, no, no, 95.68}, {2, 500, 481.43, 14.29, no, 83.72}},
         unit(4)},
        {"unit 5 has no CO2 average",
         kWorked,
         {{1, 0, 0, no, no, 95.68}, {2, 500, 299.15, 14.29, no, 83.72}},
         unit(5)},
        {"unknown unit writes no consumption",
         kWorked,
         {{1, 0, 0, no, no, 95.68}, {2, 500, no, 14.29, no, 83.72}},
         unit(7)},

        // CO2 kinds; gallons are converted to litres by multiplying by 3.7854.
        {"kind 2 petrol in gallons",
         kWorked,
         {{1, 0, 0, no, no, 362.19}, {2, 500, 7, 14.29, 633.83, 316.91}},
         unit(2),
         kind(2)},
        {"kind 3 diesel",
         kWorked,
         {{1, 0, 0, no, no, 105.6}, {2, 500, 7, 14.29, 184.8, 92.4}},
         unit(2),
         kind(3)},
        {"kind 4 diesel in gallons",
         kWorked,
         {{1, 0, 0, no, no, 399.74}, {2, 500, 7, 14.29, 699.54, 349.77}},
         unit(2),
         kind(4)},
        {"kind 4 in unit 1",
         kWorked,
         {{1, 0, 0, no, no, 399.74}, {2, 500, 14.29, 14.29, 699.54, 349.77}},
         unit(1),
         kind(4)},
        {"no CO2 kind writes no CO2",
         kWorked,
         {{1, 0, 0, no, no, no}, {2, 500, 7, 14.29, no, no}},
         unit(2),
         kind(0)},
        {"unknown CO2 kind writes no CO2",
         kWorked,
         {{1, 0, 0, no, no, no}, {2, 500, 7, 14.29, no, no}},
         unit(2),
         kind(9)},

        // The lead-in and the first interval.
        {"partial between first and second full counts in the first interval",
         {{1, 10000, 40, true}, {2, 10200, 15, false, false, "Petrol", 55.0}, {3, 10500, 20, true}},
         {{1, 0, 0, no, no, 95.68}, {2, no, 0, no, no, 35.88}, {3, 300, 7, 14.29, 167.44, 47.84}}},
        {"missed partial in the lead-in resets the sums",
         {{1, 10000, 40, true}, {2, 10200, 15, false, true}, {3, 10500, 20, true}},
         {{1, 0, 0, no, no, 95.68}, {2, no, 0, no, no, 35.88}, {3, 300, 6.67, 15, 159.47, 47.84}}},
        {"rows before the first full one do not count",
         {{1, 9000, 10, false}, {2, 9500, 20, false}, {3, 10000, 40, true}, {4, 10500, 35, true}},
         {{1, 0, 0, no, no, 23.92},
          {2, no, 0, no, no, 47.84},
          {3, no, 0, no, no, 95.68},
          {4, 500, 7, 14.29, 167.44, 83.72}}},

        // After the lead-in.
        {"partial after the lead-in",
         {{1, 10000, 40, true}, {2, 10500, 35, true}, {3, 10800, 10, false}, {4, 11000, 20, true}},
         {{1, 0, 0, no, no, 95.68},
          {2, 500, 7, 14.29, 167.44, 83.72},
          {3, 300, 0, no, no, 23.92},
          {4, 200, 6, 16.67, 143.52, 47.84}}},
        {"missed partial after the lead-in",
         {{1, 10000, 40, true},
          {2, 10500, 35, true},
          {3, 10800, 10, false, true, "Petrol", 111.0},
          {4, 11000, 20, true}},
         {{1, 0, 0, no, no, 95.68},
          {2, 500, 7, 14.29, 167.44, 83.72},
          {3, no, 0, no, no, 23.92},
          {4, 200, 10, 10, 239.2, 47.84}}},
        {"missed full after the lead-in",
         {{1, 10000, 40, true},
          {2, 10500, 35, true},
          {3, 11000, 30, true, true},
          {4, 11500, 35, true}},
         {{1, 0, 0, no, no, 95.68},
          {2, 500, 7, 14.29, 167.44, 83.72},
          {3, no, 0, no, no, 71.76},
          {4, 500, 7, 14.29, 167.44, 83.72}}},
        {"offset 1.02",
         {{1, 10000, 40, true}, {2, 10500, 35, true}, {3, 10800, 10, false}, {4, 11000, 20, true}},
         {{1, 0, 0, no, no, 95.68},
          {2, 510, 6.86, 14.57, 164.16, 83.72},
          {3, 306, 0, no, no, 23.92},
          {4, 204, 5.88, 17, 140.71, 47.84}},
         unit(2),
         kind(1),
         1.02},

        // Fuel types.
        {"second fuel type gets no CO2",
         {{1, 10000, 40, true},
          {2, 10100, 30, true, false, "LPG"},
          {3, 10500, 35, true},
          {4, 10700, 36, true, false, "LPG"},
          {5, 10800, 5, true, false, "Diesel"}},
         {{1, 0, 0, no, no, 95.68},
          {2, 0, 0, no, no, no},
          {3, 500, 7, 14.29, 167.44, 83.72},
          {4, 600, 6, 16.67, no, no}},
         unit(2),
         kind(1),
         1.0,
         "Petrol",
         "LPG"},
        {"only fuel type 2",
         {{1, 10000, 40, true, false, "LPG"}, {2, 10500, 35, true, false, "LPG"}},
         {{1, 0, 0, no, no, no}, {2, 500, 7, 14.29, no, no}},
         unit(2),
         kind(1),
         1.0,
         "",
         "LPG"},
        {"fuel types match exactly", kWorked, {}, unit(2), kind(1), 1.0, "petrol", "Petrol "},
        {"no fuel types", kWorked, {}, unit(2), kind(1), 1.0, "", ""},

        // Zero sums and odometer 0.
        {"zero distance",
         {{1, 10000, 40, true}, {2, 10000, 35, true}},
         {{1, 0, 0, no, no, 95.68}, {2, 0, 0, no, no, 83.72}}},
        {"zero quantity",
         {{1, 10000, 40, true}, {2, 10500, 0, true}},
         {{1, 0, 0, no, no, 95.68}, {2, 500, 0, no, no, 0}}},
        {"a row after odometer 0 has mileage 0 and restarts the sums",
         {{1, 0, 40, true}, {2, 500, 20, false}, {3, 1000, 30, true}},
         {{1, 0, 0, no, no, 95.68}, {2, 0, 0, no, no, 47.84}, {3, 500, 6, 16.67, 143.52, 71.76}}},
        {"rows are walked by odometer",
         {{3, 11000, 35, true}, {1, 10000, 40, true}, {2, 10500, 35, true}},
         {{3, 500, 7, 14.29, 167.44, 83.72},
          {1, 0, 0, no, no, 95.68},
          {2, 500, 7, 14.29, 167.44, 83.72}}},
    };
    // The order of rows inside a case matters more than the order of cases: the last one lists
    // odometers 11000, 10000, 10500 and expects the updates back in that same order, though the
    // distances follow the odometer.
    return all;
}

::testing::AssertionResult sameValue(const char* column, const std::optional<double>& actual,
                                     const std::optional<double>& expected) {
    // Both absent is a match. One absent and one present falls through to the failure, so a 0
    // can't stand in for an unwritten column.
    if (!actual && !expected)
        return ::testing::AssertionSuccess();
    // The tolerance grows with the expected value and stays usable at 0: 1e-9 there, about 5e-7 at
    // 500. It absorbs binary noise but not a difference in the second decimal.
    if (actual && expected && std::fabs(*actual - *expected) <= 1e-9 * (1 + std::fabs(*expected)))
        return ::testing::AssertionSuccess();
    // Names an absent value in the message, since dereferencing an empty optional is undefined.
    const auto show = [](const std::optional<double>& v) {
        return v ? std::to_string(*v) : std::string("not written");
    };
    return ::testing::AssertionFailure()
           << column << ": " << show(actual) << ", expected " << show(expected);
}

TEST(RecomputeConsumption, Cases) {
    const FormatSettings fs;
    // All cases share one test, and the trace puts the case's name into any failure message.
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        std::vector<FillUpRow> rows;
        for (const Fill& f : c.rows)
            rows.push_back(toRow(f));
        ConsumptionParams params;
        params.fuelType1 = QString::fromUtf8(c.fuelType1);
        params.fuelType2 = QString::fromUtf8(c.fuelType2);
        params.unit = c.unit;
        params.co2Kind = c.co2;
        params.odometerOffset = c.offset;
        // Two decimals with default format settings, the precision in which the table is written.
        params.round = roundingByPattern(QStringLiteral("0.00"), fs);

        const std::vector<FillUpUpdate> updates = recomputeConsumption(rows, params);
        // Must stop the test when the sizes differ, because the loop indexes both lists with the
        // same i. It leaves the whole test, so later cases don't run either.
        ASSERT_EQ(updates.size(), c.expected.size());
        for (std::size_t i = 0; i < updates.size(); ++i) {
            const FillUpUpdate& u = updates[i];
            const Expect& e = c.expected[i];
            SCOPED_TRACE("row " + std::to_string(e.id));
            EXPECT_EQ(u.id, e.id);
            EXPECT_TRUE(sameValue("MILEAGE", u.mileage, e.mileage));
            EXPECT_TRUE(sameValue("CONSUMPTION", u.consumption, e.consumption));
            EXPECT_TRUE(sameValue("DISTANCEPERUNIT", u.distancePerUnit, e.distancePerUnit));
            EXPECT_TRUE(sameValue("CO2AVERAGE", u.co2Average, e.co2Average));
            EXPECT_TRUE(sameValue("CO2WEIGTH", u.co2Weight, e.co2Weight));
        }
    }
}

// Isolates the offset from rounding: equal steps of 437 and a rounding function that changes
// nothing, so each mileage after the first must come to 437 x 1.02 = 445.74.
TEST(RecomputeConsumption, OffsetRaisesEveryComputedMileageByTwoPercent) {
    std::vector<FillUpRow> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back(toRow({i + 1, 10000.0 + 437 * i, 30, true}));
    ConsumptionParams params;
    params.fuelType1 = kPetrol;
    params.odometerOffset = 1.02;
    // Passes values through unchanged; a two-decimal pattern would hide small errors in the
    // multiplication.
    params.round = [](double v) { return v; };
    const std::vector<FillUpUpdate> updates = recomputeConsumption(rows, params);
    ASSERT_EQ(updates.size(), 6u);
    // Compares the optional itself, so an unwritten mileage fails here and doesn't count as 0.
    EXPECT_EQ(updates[0].mileage, 0.0);
    for (std::size_t i = 1; i < updates.size(); ++i)
        EXPECT_DOUBLE_EQ(*updates[i].mileage, 437 * 1.02);
}

// The pattern is written with a point whatever the decimal separator in the settings, and the
// result is a number in both cases. Rounding has to work with a comma separator without losing the
// decimals.
TEST(RecomputeConsumption, RoundingFollowsThePattern) {
    FormatSettings comma;
    comma.DecimalSeparator = QLatin1Char(',');
    EXPECT_EQ(roundByPattern(14.285714, QStringLiteral("0.00"), FormatSettings{}), 14.29);
    // The double nearest to 2.675 lies slightly below it, so rounding the exact binary value would
    // give 2.67. The expected 2.68 rounds the decimal number as a person reads it.
    EXPECT_EQ(roundByPattern(2.675, QStringLiteral("0.00"), FormatSettings{}), 2.68);
    EXPECT_EQ(roundByPattern(14.285714, QStringLiteral("0.0"), comma), 14.3);
    EXPECT_EQ(roundByPattern(14.285714, QStringLiteral("0"), comma), 14.0);
    EXPECT_EQ(roundByPattern(14.285714, QStringLiteral("0.0000"), comma), 14.2857);

    std::vector<FillUpRow> rows;
    for (const Fill& f : kWorked)
        rows.push_back(toRow(f));
    ConsumptionParams params;
    params.fuelType1 = kPetrol;
    params.co2Kind = Co2Kind::PetrolLitreKm;
    // One decimal, to show that the chosen pattern reaches the columns: 14.2857 becomes 14.3,
    // 167.44 becomes 167.4 and 95.68 becomes 95.7.
    params.round = roundingByPattern(QStringLiteral("0.0"), comma);
    const std::vector<FillUpUpdate> updates = recomputeConsumption(rows, params);
    EXPECT_EQ(updates[1].distancePerUnit, 14.3);
    EXPECT_EQ(updates[1].co2Average, 167.4);
    EXPECT_EQ(updates[0].co2Weight, 95.7);
}

// An update with nothing to write changes nothing, and neither does one equal to the stored row. A
// value where the row holds none counts as a change, which is what lets a run skip rows that are
// already right.
TEST(FillUpUpdate, ChangesOnlyWhenAWrittenValueDiffers) {
    FillUpRow stored;
    stored.mileage = 500;
    stored.consumption = 7;
    FillUpUpdate update;
    EXPECT_FALSE(update.changes(stored));
    update.mileage = 500;
    update.consumption = 7;
    EXPECT_FALSE(update.changes(stored));
    update.distancePerUnit = 14.29; // stored NULL
    EXPECT_TRUE(update.changes(stored));
    // Takes the previous difference away again, so that the next check depends on 7.01 against the
    // stored 7 alone.
    update.distancePerUnit.reset();
    update.consumption = 7.01;
    EXPECT_TRUE(update.changes(stored));
}

// A space is put between prefix and source, and the prefix here already ends in one, hence two in
// the result. Without a fuel reading both texts are dropped for the dots.
TEST(OdometerSourceCaption, FuelOrDots) {
    EXPECT_EQ(odometerSourceCaption(true, QStringLiteral("source: "), QStringLiteral("Fuel")),
              QStringLiteral("source:  Fuel"));
    EXPECT_EQ(odometerSourceCaption(false, QStringLiteral("source: "), QStringLiteral("Fuel")),
              QStringLiteral("..."));
}

// ------------------------------------------------------------------ database

// A fresh database with fuel types and three vehicles: "CAR-1" (Petrol and
// LPG, unit 2, CO2 kind 1), "O'Brien's van" (fuel type "Diesel 'Eco'", unit
// 1, CO2 kind 3) and "BARE" (no fuel types, no unit, no CO2 kind).
class FuelDatabase : public ::testing::Test {
protected:
    // The constants used here are members with initialisers, which run before this body, so they
    // are already set although they are declared further down.
    FuelDatabase() {
        const QString file = folder.file(QStringLiteral("fuel.db3"));
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
        Statement list =
            db.prepare(QStringLiteral("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', ?, 1)"));
        // One prepared statement serves all four values; SQLite needs the reset after each step
        // before it accepts new bindings.
        for (const QString& type : {kPetrol, kLpg, kDiesel, kEco}) {
            list.bind(1, Value(type));
            list.step();
            list.reset();
        }
        Statement vehicle = db.prepare(
            QStringLiteral("INSERT INTO VEHICLE (IDNAME, FUELTYPE1, FUELTYPE2, CONSUMPTION, CO2) "
                           "VALUES (?, ?, ?, ?, ?)"));
        // An empty Value stands for NULL, which is how "BARE" comes to have no fuel types, unit or
        // CO2 kind.
        const auto addVehicle = [&](const QString& name, const Value& type1, const Value& type2,
                                    const Value& consumption, const Value& co2) {
            vehicle.bind(1, Value(name));
            vehicle.bind(2, type1);
            vehicle.bind(3, type2);
            vehicle.bind(4, consumption);
            vehicle.bind(5, co2);
            vehicle.step();
            vehicle.reset();
        };
        addVehicle(kCar, Value(kPetrol), Value(kLpg), Value(2), Value(1));
        addVehicle(kVan, Value(kEco), Value(), Value(1), Value(3));
        addVehicle(kBare, Value(), Value(), Value(), Value());
    }

    // Stores 999 and 99 as markers in MILEAGE and CONSUMPTION and leaves the other computed
    // columns NULL. A row nobody wrote therefore reads "999 99 NULL NULL NULL", and a marker that
    // survives shows which column was skipped. Returns the new row's ID.
    std::int64_t addFill(const QString& vehicle, const QString& fuelType, double odometer,
                         double quantity, bool full, bool missed = false) {
        Statement st = db.prepare(
            QStringLiteral("INSERT INTO FUEL (VEHICLEID, FUELTYPE, ODOMETER, QUANTITY, FULL, "
                           "MISSED, MILEAGE, CONSUMPTION) VALUES (?, ?, ?, ?, ?, ?, 999, 99)"));
        st.bind(1, Value(vehicle));
        st.bind(2, Value(fuelType));
        st.bind(3, Value(odometer));
        st.bind(4, Value(quantity));
        st.bind(5, Value(full));
        st.bind(6, Value(missed));
        st.step();
        return db.lastInsertRowId();
    }

    // MILEAGE, CONSUMPTION, DISTANCEPERUNIT, CO2AVERAGE, CO2WEIGTH of a row as text.
    QString computed(std::int64_t id) {
        // NULL is spelled out so that it differs from a written 0, and a row that is gone gives a
        // text no expectation matches.
        Statement st = db.prepare(
            QStringLiteral("SELECT MILEAGE, CONSUMPTION, DISTANCEPERUNIT, CO2AVERAGE, CO2WEIGTH "
                           "FROM FUEL WHERE ID = ?"));
        st.bind(1, Value(static_cast<long long>(id)));
        if (!st.step())
            return QStringLiteral("<missing>");
        QStringList values;
        for (int c = 0; c < 5; ++c)
            values << (st.value(c).isNull() ? QStringLiteral("NULL") : st.value(c).toString());
        return values.join(QLatin1Char(' '));
    }

    // Reads the vehicle's record at the time of the call, so a test that changes the vehicle or fs
    // must do so first. The odometer offset keeps its default.
    ConsumptionParams paramsFor(const QString& vehicle) {
        const FuelSummary summary = FuelStat(db, vehicle, fs);
        ConsumptionParams params;
        params.fuelType1 = summary.fuelType1;
        params.fuelType2 = summary.fuelType2;
        params.unit = static_cast<ConsumptionUnit>(summary.consumptionMode);
        params.co2Kind = readCo2Kind(db, vehicle);
        params.round = roundingByPattern(QStringLiteral("0.00"), fs);
        return params;
    }

    const QString kDiesel = QStringLiteral("Diesel");
    const QString kEco = QStringLiteral("Diesel 'Eco'");
    const QString kCar = QStringLiteral("CAR-1");
    const QString kVan = QStringLiteral("O'Brien's van");
    const QString kBare = QStringLiteral("BARE");
    // Declared before db and so destroyed after it: the connection goes first, then the folder
    // that holds its file.
    TempFolder folder;
    Connection db;
    FormatSettings fs;
};

// The vehicle has two fill-ups, one of each fuel type, too few to compute from. The return value
// is false, the markers stay and no transaction is left open.
TEST_F(FuelDatabase, TwoFillUpsAreLeftAlone) {
    const std::int64_t a = addFill(kCar, kPetrol, 10000, 40, true);
    const std::int64_t b = addFill(kCar, kLpg, 10500, 35, true);
    addFill(kVan, kEco, 500, 10, true); // another vehicle's rows do not count
    EXPECT_FALSE(FuelAverage(db, kCar, paramsFor(kCar)));
    EXPECT_EQ(computed(a), QStringLiteral("999 99 NULL NULL NULL"));
    EXPECT_EQ(computed(b), QStringLiteral("999 99 NULL NULL NULL"));
    EXPECT_FALSE(db.inTransaction());
}

// No fuel type has three rows here, so the minimum applies to the vehicle and not to each type.
// The Diesel row is of neither type and the van is not the one asked for, so both keep their
// markers.
TEST_F(FuelDatabase, ThreeFillUpsAreRecomputedByFuelType) {
    const std::int64_t a = addFill(kCar, kPetrol, 10500, 35, true); // stored out of order
    const std::int64_t b = addFill(kCar, kPetrol, 10000, 40, true);
    const std::int64_t c = addFill(kCar, kLpg, 10100, 30, true);
    const std::int64_t d = addFill(kCar, kLpg, 10700, 36, true);
    const std::int64_t e = addFill(kCar, kDiesel, 10800, 5, true);
    const std::int64_t other = addFill(kVan, kEco, 500, 10, true);
    EXPECT_TRUE(FuelAverage(db, kCar, paramsFor(kCar)));
    EXPECT_EQ(computed(b), QStringLiteral("0 0 NULL NULL 95.68"));
    EXPECT_EQ(computed(a), QStringLiteral("500 7 14.29 167.44 83.72"));
    EXPECT_EQ(computed(c), QStringLiteral("0 0 NULL NULL NULL"));
    EXPECT_EQ(computed(d), QStringLiteral("600 6 16.67 NULL NULL"));
    EXPECT_EQ(computed(e), QStringLiteral("999 99 NULL NULL NULL"));
    EXPECT_EQ(computed(other), QStringLiteral("999 99 NULL NULL NULL"));
    EXPECT_FALSE(db.inTransaction());
}

// The second call still returns true: the result says that the fill-ups were enough to compute,
// not that anything was stored.
TEST_F(FuelDatabase, ASecondRunWritesNothing) {
    addFill(kCar, kPetrol, 10000, 40, true);
    addFill(kCar, kPetrol, 10500, 35, true);
    addFill(kCar, kPetrol, 11000, 30, true);
    ASSERT_TRUE(FuelAverage(db, kCar, paramsFor(kCar)));
    // Created after the first run so that its writes are not counted. An UPDATE trigger fires for
    // a row even when the new values equal the old, so a count of 0 means that no row was updated
    // at all.
    db.exec(QStringLiteral("CREATE TEMP TABLE WRITES (ID INTEGER);"
                           "CREATE TEMP TRIGGER COUNTWRITES AFTER UPDATE ON main.FUEL "
                           "BEGIN INSERT INTO WRITES VALUES (NEW.ID); END;"));
    ASSERT_TRUE(FuelAverage(db, kCar, paramsFor(kCar)));
    Statement st = db.prepare(QStringLiteral("SELECT COUNT(*) FROM WRITES"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toInt64(-1), 0);
}

// RAISE(ABORT) undoes only the failing statement and leaves the transaction open with earlier
// updates in it. Only a rollback of the whole run brings back the markers on all three rows.
TEST_F(FuelDatabase, AFailureMidwayLeavesNothingWritten) {
    const std::int64_t a = addFill(kCar, kPetrol, 10000, 40, true);
    const std::int64_t b = addFill(kCar, kPetrol, 10500, 35, true);
    const std::int64_t c = addFill(kCar, kPetrol, 11000, 30, true);
    db.exec(QStringLiteral("CREATE TRIGGER REFUSE BEFORE UPDATE ON FUEL WHEN NEW.ID = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                .arg(c));
    EXPECT_THROW(FuelAverage(db, kCar, paramsFor(kCar)), ESQLDatabaseError);
    EXPECT_FALSE(db.inTransaction());
    for (const std::int64_t id : {a, b, c})
        EXPECT_EQ(computed(id), QStringLiteral("999 99 NULL NULL NULL"));
}

TEST_F(FuelDatabase, NamesWithApostrophes) {
    const std::int64_t a = addFill(kVan, kEco, 20000, 50, true);
    const std::int64_t b = addFill(kVan, kEco, 20400, 20, false);
    const std::int64_t c = addFill(kVan, kEco, 21000, 40, true);
    const FuelSummary summary = FuelStat(db, kVan, fs);
    EXPECT_EQ(summary.odometer, QStringLiteral("21000"));
    EXPECT_EQ(summary.firstOdometer, QStringLiteral("20000"));
    EXPECT_EQ(summary.coveredDistance, QStringLiteral("1000"));
    EXPECT_EQ(summary.fuelType1, kEco);
    EXPECT_EQ(summary.consumptionMode, 1);

    ASSERT_TRUE(FuelAverage(db, kVan, paramsFor(kVan)));
    EXPECT_EQ(computed(a), QStringLiteral("0 0 NULL NULL 132"));
    // The partial row's MILEAGE is not written, so the marker 999 stays, while its consumption
    // becomes 0 and its CO2 weight 20 x 2.64 = 52.8.
    EXPECT_EQ(computed(b), QStringLiteral("999 0 NULL NULL 52.8"));
    // Unit 1 over 1000 km and 60 l; kind 3: 6 l/100 km x 2640 / 100.
    EXPECT_EQ(computed(c), QStringLiteral("600 16.67 16.67 158.4 105.6"));

    const auto totals = FuelAverageNew(db, kVan, kEco, {});
    // Only the last row has a non-zero consumption, so the mean is that one stored, rounded 16.67.
    // The quantity covers every row: 50 + 20 + 40 = 110.
    EXPECT_EQ(totals[0], (FuelTypeTotals{16.67, 110.0}));
    EXPECT_FALSE(totals[1]);
}

// Without fill-ups the readings are "0" and flagged as not coming from fuel, but the vehicle's own
// settings are still returned.
TEST_F(FuelDatabase, FuelStatWithoutFillUps) {
    const FuelSummary car = FuelStat(db, kCar, fs);
    EXPECT_EQ(car.odometer, QStringLiteral("0"));
    EXPECT_FALSE(car.odometerFromFuel);
    EXPECT_EQ(car.firstOdometer, QStringLiteral("0"));
    EXPECT_FALSE(car.firstOdometerFromFuel);
    EXPECT_EQ(car.coveredDistance, QStringLiteral("0"));
    EXPECT_EQ(car.fuelType1, kPetrol);
    EXPECT_EQ(car.fuelType2, kLpg);
    EXPECT_EQ(car.consumptionMode, 2);

    db.exec(QStringLiteral("UPDATE VEHICLE SET CONSUMPTION = 4 WHERE IDNAME = 'CAR-1'"));
    EXPECT_EQ(FuelStat(db, kCar, fs).consumptionMode, 4);

    // A vehicle with NULL settings gets unit 2 and empty fuel types, and its CO2 kind is None.
    const FuelSummary bare = FuelStat(db, kBare, fs);
    EXPECT_EQ(bare.coveredDistance, QStringLiteral("0"));
    EXPECT_TRUE(bare.fuelType1.isEmpty());
    EXPECT_TRUE(bare.fuelType2.isEmpty());
    EXPECT_EQ(bare.consumptionMode, 2);
    EXPECT_EQ(readCo2Kind(db, kBare), Co2Kind::None);

    // A name that matches no vehicle gives the same defaults and does not throw.
    const FuelSummary unknown = FuelStat(db, QStringLiteral("nobody"), fs);
    EXPECT_EQ(unknown.odometer, QStringLiteral("0"));
    EXPECT_EQ(unknown.consumptionMode, 2);
}

// Decimals are kept with the separator from fs and no grouping of thousands. First and last
// reading may be of different fuel types: 12500.25 LPG less 10000.5 Petrol is 2499.75.
TEST_F(FuelDatabase, FuelStatWritesPlainNumbers) {
    addFill(kCar, kPetrol, 10000.5, 40, true);
    addFill(kCar, kLpg, 12500.25, 35, true);
    fs.DecimalSeparator = QLatin1Char(',');
    const FuelSummary summary = FuelStat(db, kCar, fs);
    EXPECT_EQ(summary.odometer, QStringLiteral("12500,25"));
    EXPECT_TRUE(summary.odometerFromFuel);
    EXPECT_EQ(summary.firstOdometer, QStringLiteral("10000,5"));
    EXPECT_TRUE(summary.firstOdometerFromFuel);
    EXPECT_EQ(summary.coveredDistance, QStringLiteral("2499,75"));
}

TEST_F(FuelDatabase, FuelAverageNewPerFuelType) {
    addFill(kCar, kPetrol, 10000, 40, true);
    addFill(kCar, kPetrol, 10500, 35, true);
    addFill(kCar, kPetrol, 10800, 10, false);
    addFill(kCar, kPetrol, 11000, 20, true);
    addFill(kVan, kPetrol, 5000, 1000, true); // another vehicle
    // Replaces the marker consumptions; without this run the average would be taken over the 99s.
    ASSERT_TRUE(FuelAverage(db, kCar, paramsFor(kCar)));

    // Consumptions 7 and 6 (the zeros do not count); 105 litres in all.
    auto totals = FuelAverageNew(db, kCar, kPetrol, kLpg);
    EXPECT_EQ(totals[0], (FuelTypeTotals{6.5, 105.0}));
    EXPECT_EQ(totals[1], FuelTypeTotals{}); // no LPG fill-ups: nothing to show

    // An empty fuel type gives no totals at all, unlike a type without rows, which gives totals
    // with both members empty.
    totals = FuelAverageNew(db, kCar, {}, {});
    EXPECT_FALSE(totals[0]);
    EXPECT_FALSE(totals[1]);
}

} // namespace

// Every digit: totals that differ in the last bit show where.
void PrintTo(const FuelTypeTotals& totals, std::ostream* os) {
    // Seventeen significant digits are enough to tell any two different doubles apart. GoogleTest
    // finds PrintTo by argument-dependent lookup, which is why it stands outside the unnamed
    // namespace.
    const auto print = [&](const std::optional<double>& value) {
        if (value)
            *os << std::setprecision(17) << *value;
        else
            *os << "none";
    };
    *os << "{avg ";
    print(totals.avgConsumption);
    *os << ", sum ";
    print(totals.usedQuantity);
    *os << "}";
}

namespace {

// The totals as the vehicle's rows give them when every row is read in the
// order of its ID, one fuel type at a time: the mean of the non-zero
// consumptions and the sum of the quantities, added up in that order.
std::optional<FuelTypeTotals> totalsReadRowByRow(Connection& db, const QString& vehicle,
                                                 const QString& fuelType) {
    // Follows FuelAverageNew in keeping "no type asked for" apart from "no rows found".
    if (fuelType.isEmpty())
        return std::nullopt;
    // NOT INDEXED makes SQLite scan the table itself, which fixes the order of adding. The CASE
    // has no ELSE, so zero and NULL consumptions both become NULL, and AVG leaves those out of its
    // count as well.
    Statement st = db.prepare(
        QStringLiteral("SELECT AVG(CASE WHEN CONSUMPTION <> 0 THEN CONSUMPTION END), SUM(QUANTITY) "
                       "FROM FUEL NOT INDEXED WHERE VEHICLEID = ?1 AND FUELTYPE = ?2"));
    st.bind(1, Value(vehicle));
    st.bind(2, Value(fuelType));
    // An aggregate without GROUP BY yields exactly one row even when nothing matches, so there is
    // always a row to read.
    st.step();
    return FuelTypeTotals{st.value(0).number(), st.value(1).number()};
}

} // namespace

// Over generated histories of several vehicles (rows of other fuel types,
// without one, with zero or no consumption, quantities with many decimals
// whose sum depends on the order of adding them), the totals are exactly
// what reading every row gives.
TEST_F(FuelDatabase, FuelAverageNewMatchesReadingEveryRow) {
    // "petrol" differs from kPetrol only in case and must not be added to its totals. The empty
    // string becomes a NULL fuel type below.
    const QStringList types = {kPetrol, kLpg, kDiesel, QStringLiteral("petrol"), QString()};
    const QStringList vehicles = {kCar, kVan, kBare};
    db.exec(QStringLiteral("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'petrol', 1)"));
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        // Puts a whole history into one commit, which spares a disk write per row. It is committed
        // before the totals are read.
        Transaction writing(db);
        db.exec(QStringLiteral("DELETE FROM FUEL"));
        // Seeded with the loop's number, so a failing history named in the trace can be generated
        // again with the same standard library.
        std::mt19937 random(seed);
        const auto pick = [&](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(random);
        };
        Statement insert = db.prepare(QStringLiteral(
            "INSERT INTO FUEL (VEHICLEID, FUELTYPE, QUANTITY, CONSUMPTION) VALUES (?, ?, ?, ?)"));
        const int rows = 20 + pick(400);
        for (int i = 0; i < rows; ++i) {
            const QString& type = types[pick(int(types.size()))];
            insert.reset();
            insert.bind(1, Value(vehicles[pick(int(vehicles.size()))]));
            insert.bind(2, type.isEmpty() ? Value() : Value(type));
            // One quantity in ten is NULL. The others are divisions by 997, which have no exact
            // binary form, so adding them in another order can change the last bit of the sum.
            insert.bind(3, pick(10) == 0 ? Value() : Value(pick(100000) / 997.0));
            // A quarter of the rows get NULL, a quarter 0 and half a value up to 1999 / 99, about
            // 20.2, so the mean must skip many rows.
            const int consumption = pick(4);
            insert.bind(4, consumption == 0   ? Value()
                           : consumption == 1 ? Value(0.0)
                                              : Value(pick(2000) / 99.0));
            insert.step();
        }
        writing.commit();
        // Also two fuel types the same, one with no rows, and empty ones.
        const std::pair<QString, QString> asked[] = {
            {kPetrol, kLpg},       {kLpg, kPetrol},   {kPetrol, kPetrol},
            {kDiesel, QString()},  {QString(), kLpg}, {QStringLiteral("Hydrogen"), kPetrol},
            {QString(), QString()}};
        for (const QString& vehicle : vehicles) {
            for (const auto& [type1, type2] : asked) {
                SCOPED_TRACE((vehicle + u'/' + type1 + u'/' + type2).toStdString());
                const auto totals = FuelAverageNew(db, vehicle, type1, type2);
                // Equality here is exact, with no tolerance: adding the same quantities in another
                // order is enough to fail.
                EXPECT_EQ(totals[0], totalsReadRowByRow(db, vehicle, type1));
                EXPECT_EQ(totals[1], totalsReadRowByRow(db, vehicle, type2));
            }
        }
        // Stops after the first failing seed, once all its vehicles and type pairs have been
        // compared, so that one cause doesn't fill the log 25 times.
        if (HasFailure())
            return;
    }
}
