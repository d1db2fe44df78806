// The comparison table's columns: which vehicles get one, and the rows of a
// column over the distance of the vehicle's fill-ups.
#include "analysis/comparison.h"

#include "base/texttable.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/statement.h"
#include "support/startedstatements.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>


namespace {

// VAN-1: fill-ups from 1000 to 3000 km and a few costs; OLD-2 is inactive
// but has costs; ONE-3 has a single fill-up; MILES-4 counts in miles.
class ComparisonTest : public ::testing::Test {
protected:
    // The cost parts of the first two services are 10, 20, 40, 80 and 1, 2, 4, 8, so a wrong
    // column or a missed service type gives a sum of its own. The Petrol fill-up at 2000 lies
    // between the Diesel ones and leaves the distance at 3000 - 1000.
    ComparisonTest() {
        const QString file = folder.file(QStringLiteral("cmp.db3"));
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
        db.exec(QStringLiteral(
            "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1), ('4', 'Petrol', 1),"
            "('18', 'km', 1), ('18', 'mi', 1);"
            "INSERT INTO VEHICLE (IDNAME, ACTIVE, PURCHASEPRICE, ACTUALVALUE, FUELTYPE1, "
            "FUELTYPE2, DISTANCEUNIT) VALUES ('VAN-1', 1, 10000, 4000, 'Diesel', 'Petrol', 'km'),"
            "('OLD-2', 0, 500, 0, 'Diesel', NULL, 'km'), ('ONE-3', 1, NULL, NULL, 'Diesel', "
            "NULL, 'km'), ('MILES-4', 1, NULL, NULL, 'Diesel', NULL, 'mi');"
            "INSERT INTO FUEL (VEHICLEID, FUELTYPE, ODOMETER, COST, QUANTITY) VALUES "
            "('VAN-1', 'Diesel', 1000, 60, 40), ('VAN-1', 'Diesel', 3000, 40, 20.5),"
            "('VAN-1', 'Petrol', 2000, 50, 30), ('OLD-2', 'Diesel', 10, 99, 9),"
            "('ONE-3', 'Diesel', 5000, 70, 35), ('MILES-4', 'Diesel', 100, 10, 5),"
            "('MILES-4', 'Diesel', 600, 10, 5);"
            "INSERT INTO INCOME (VEHICLEID, COST) VALUES ('VAN-1', 25);"
            "INSERT INTO SERVICE (VEHICLEID, TYPE, PARTCOST, MATERIALCOST, LABORCOST, OTHERCOST, "
            "TOTALCOST) VALUES ('VAN-1', '1', 10, 20, 40, 80, 150), ('VAN-1', '2', 1, 2, 4, 8, "
            "15), ('VAN-1', '3', 100, 100, 100, 100, 400);"));
    }

    // Collects the columns in the order in which build hands them to the callback. Each column is
    // copied, so the result can be used after build has returned.
    std::vector<comparison::Column> columns(const CostSwitches& on = CostSwitches{}) {
        std::vector<comparison::Column> out;
        comparison::build(db, {on, QStringLiteral("0.00"), QStringLiteral("EUR")}, fs,
                          [&](const comparison::Column& c) { out.push_back(c); });
        return out;
    }
    // Counts rows from 1, as the tables of expected figures do, while cells counts from 0.
    static QString row(const comparison::Column& c, int row) { return c.cells.value(row - 1); }

    TempFolder folder;
    Connection db;
    FormatSettings fs;
};

// OLD-2 stands second in the table but is inactive, so its fill-up cost of 99 does not earn it a
// column and ONE-3 moves up to index 1.
TEST_F(ComparisonTest, EveryActiveVehicleGetsAColumnInTableOrder) {
    const std::vector<comparison::Column> cols = columns();
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[0].vehicle, QStringLiteral("VAN-1"));
    EXPECT_EQ(cols[1].vehicle, QStringLiteral("ONE-3"));
    EXPECT_EQ(cols[2].vehicle, QStringLiteral("MILES-4"));
    for (const comparison::Column& c : cols)
        EXPECT_EQ(c.cells.size(), comparison::figureRows()) << c.vehicle.toStdString();
}

TEST_F(ComparisonTest, TheRowsOfAColumn) {
    // Default switches: fuel #1, tire (from tire), service total of every type.
    const comparison::Column van = columns().at(0);
    // Rows 19 to 23 sum the three services: 10 + 1 + 100 is 111, and the totals 150 + 15 + 400 are
    // 565. The total in row 31 is 100 for Diesel plus 565. Petrol (50) and income (25) have their
    // own rows but stay out of it, as their switches are off. The averages divide by the 2000 km
    // of row 30: 665 / 2000 is 0.33 and 565 / 2000 is 0.28.
    const std::pair<int, const char*> expected[] = {
        {1, "10000"},
        {2, "4000"},
        {6, "25"},
        {9, "0"},
        {19, "111"},
        {20, "122"},
        {21, "144"},
        {22, "188"},
        {23, "565"},
        {25, "100"},
        {26, "50"},
        {27, "150"},
        {28, "60.50"},
        {29, "30.00"},
        {30, "2000"},
        {31, "665.00 EUR"},
        {32, "0.33 EUR/1km"},
        {33, "0.05 EUR/1km"},
        {34, "0.05 EUR/1km"},
        {35, "0.00 EUR/1km"},
        {36, "0.28 EUR/1km"},
        {42, "0.00 EUR/1km"},
    };
    for (const auto& [r, text] : expected)
        EXPECT_EQ(row(van, r), QString::fromLatin1(text)) << "row " << r;
}

TEST_F(ComparisonTest, TheSwitchesChangeTheTotalAndTheAverages) {
    CostSwitches on;
    on.Vf2 = true;   // fuel cost #2 joins the total
    // With the switch for all types off, the 150 of the type 1 service drops out and 15 + 400
    // remain.
    on.Vs10 = false; // services of the repair and other types only
    on.Vs7 = on.Vs9 = true;
    on.Vo2 = true; // income lowers it
    const comparison::Column van = columns(on).at(0);
    EXPECT_EQ(row(van, 23), QStringLiteral("415"));
    // 100 + 50 fuel + 415 service - 25 income.
    EXPECT_EQ(row(van, 31), QStringLiteral("540.00 EUR"));
    // 415 / 2000 is 0.2075, shown as 0.21. Income counts as a negative cost, so the next row has
    // -25 / 2000, shown as -0.01.
    EXPECT_EQ(row(van, 36), QStringLiteral("0.21 EUR/1km"));
    EXPECT_EQ(row(van, 42), QStringLiteral("-0.01 EUR/1km"));
}

TEST_F(ComparisonTest, WithoutADistanceTheAveragesAreZeroAndUnitsFollowTheVehicle) {
    const std::vector<comparison::Column> cols = columns();
    const comparison::Column& one = cols.at(1);
    // A single fill-up is both the lowest and the highest odometer, so the distance is 0.
    EXPECT_EQ(row(one, 30), QStringLiteral("0"));
    // Dividing by that distance is avoided: the averages show a bare 0, without decimals, currency
    // or unit. The total in row 31 does not depend on the distance and keeps its 70.
    for (int r = 32; r <= 42; ++r)
        EXPECT_EQ(row(one, r), QStringLiteral("0")) << r;
    EXPECT_EQ(row(one, 31), QStringLiteral("70.00 EUR"));
    // Two fill-ups of 10 over 600 - 100 miles give 20 / 500.
    EXPECT_EQ(row(cols.at(2), 32), QStringLiteral("0.04 EUR/1mi"));
}

TEST_F(ComparisonTest, NoActiveVehicleNoColumnAndLabelsComeFromTheTextTable) {
    db.exec(QStringLiteral("UPDATE VEHICLE SET ACTIVE=0"));
    EXPECT_TRUE(columns().empty());
    const QStringList labels = comparison::rowLabels(TextTable());
    ASSERT_EQ(labels.size(), comparison::figureRows());
    EXPECT_EQ(labels.first(), QStringLiteral("Purchase price"));
    // Index 30 is row 31, the total checked in the tests above. Labels and cells are matched by
    // position alone, so a row added to one must be added to the other.
    EXPECT_EQ(labels[30], QStringLiteral("Total Vehicle Cost"));
    EXPECT_EQ(labels.last(), QStringLiteral("Average Income Cost"));
}

// The distance of a vehicle's fill-ups reads its odometers from the index of
// fill-ups with an odometer, never the fill-up rows; a fill-up without an
// odometer changes nothing.
TEST_F(ComparisonTest, TheFillUpDistanceReadsTheOdometerIndexOnly) {
    db.exec(QStringLiteral("INSERT INTO FUEL (VEHICLEID, FUELTYPE, ODOMETER, COST, QUANTITY) "
                           "VALUES ('VAN-1', 'Diesel', NULL, 5, 2)"));
    // Outlives the block below, so the recorded SQL is still there once the recording has ended.
    QStringList started;
    {
        // The recorder lives only for this one call, so neither the insert above nor the query
        // plan below gets into the list.
        StartedStatements log(db);
        EXPECT_EQ(comparison::fillUpDistance(db, QStringLiteral("VAN-1"), fs),
                  QStringLiteral("2000"));
        started = log.sql();
    }
    ASSERT_EQ(started.size(), 1);
    // SQLite then describes how it would run the very statement that fillUpDistance started, so
    // the check follows the query when its text changes.
    Statement plan = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + started.front());
    QStringList lines;
    // Column 3 of a query plan row is its readable description.
    while (plan.step())
        lines << plan.value(3).toString();
    const QStringList fuel = lines.filter(QStringLiteral(" FUEL "));
    // Without this check the loop below would pass on an empty list. On failure the whole plan is
    // printed.
    ASSERT_FALSE(fuel.isEmpty()) << lines.join(u'|').toStdString();
    // COVERING means that the index alone answers the query and no table row is read. SEARCH rules
    // out a scan of the whole index, and the blank after the name rules out an index whose name
    // merely starts the same way.
    for (const QString& line : fuel)
        EXPECT_TRUE(line.startsWith(
            QStringLiteral("SEARCH FUEL USING COVERING INDEX IX_FUEL_VEHICLEID_ODOMETER ")))
            << line.toStdString();
}

} // namespace
