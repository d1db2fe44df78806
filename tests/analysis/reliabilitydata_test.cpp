// What the reliability index reads of a vehicle: the fill-ups of its main
// fuel type, its repairs and breakdowns as events, and its unplanned costs
// per month.
#include "analysis/reliabilitydata.h"

#include "data/connection.h"
#include "data/newdatabase.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ReliabilityData : public ::testing::Test {
protected:
    // Services are inserted out of date order and with three types, of which only type 2 is read
    // as a repair. One fill-up each has a consumption of 0, none at all, or another fuel, so each
    // reason for leaving a fill-up out is met once.
    ReliabilityData() {
        const QString file = folder.file(QStringLiteral("rel.db3"));
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
        db.exec(QStringLiteral(
            "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1), ('4', 'LPG', 1);"
            "INSERT INTO VEHICLE (IDNAME, ACTIVE, YEAR, FUELTYPE1) VALUES "
            "('VAN-1', 1, 2020, 'Diesel'), ('VAN-2', 1, NULL, NULL);"
            "INSERT INTO FUEL (VEHICLEID, FUELTYPE, DATE, ODOMETER, CONSUMPTION) VALUES "
            "('VAN-1', 'Diesel', '2021-01-10', 10000, 6),"
            "('VAN-1', 'Diesel', '2021-02-10', 11000, 0),"
            "('VAN-1', 'Diesel', '2021-03-10', 12000, NULL),"
            "('VAN-1', 'LPG', '2021-04-10', 13000, 9),"
            "('VAN-1', 'Diesel', '2022-01-10', 20000, 7),"
            "('VAN-2', 'Diesel', '2022-01-10', 20000, 8);"
            "INSERT INTO SERVICE (VEHICLEID, TYPE, DATE, ODOMETER, TOTALCOST, UNPLANNED) VALUES "
            "('VAN-1', '2', '2021-06-01', 15000, 300, 1),"
            "('VAN-1', '1', '2021-07-01', 16000, 100, 1),"
            "('VAN-1', '2', '2021-06-20', 15500, 50, 1),"
            "('VAN-1', '3', '2022-02-01', 21000, 70, 0);"
            "INSERT INTO EXPENSE (VEHICLEID, NAME, DATE, TOTAL, UNPLANNED) VALUES "
            "('VAN-1', 'tow', '2022-03-05', 80, 1), ('VAN-1', 'wash', '2022-03-06', 5, 0),"
            "('VAN-1', 'x', NULL, 9, 1);"
            "INSERT INTO BREAKDOWN (NAME, VEHICLEID, STARTDATE, ENDDATE, ODOMETER, COST) VALUES "
            "('gear', 'VAN-1', '2019-12-30', '2020-01-04', 500, 250),"
            "('tyre', 'VAN-1', '2022-05-01', NULL, 22000, 40);"));
    }

    TempFolder folder;
    Connection db;
};

TEST_F(ReliabilityData, TheVehicleAndItsFillUpsOfTheMainFuelWithAConsumption) {
    const reliability::Vehicle van = reliability::vehicleOf(db, QStringLiteral("VAN-1"));
    EXPECT_EQ(van.year, 2020);
    EXPECT_EQ(van.fuelType1, QStringLiteral("Diesel"));
    const reliability::Vehicle bare = reliability::vehicleOf(db, QStringLiteral("VAN-2"));
    // A missing year stays apart from a year of 0 by being an empty optional, while a missing fuel
    // type becomes an empty string.
    EXPECT_FALSE(bare.year.has_value());
    EXPECT_TRUE(bare.fuelType1.isEmpty());

    // The fuel type is an argument and is not looked up here, so the caller passes the vehicle's
    // main one. VAN-2 also has a Diesel fill-up, which must not appear.
    const auto fills = reliability::fillUps(db, QStringLiteral("VAN-1"), QStringLiteral("Diesel"));
    ASSERT_EQ(fills.size(), 2u); // 0, empty and LPG left out
    EXPECT_EQ(fills[0].consumption, 6);
    EXPECT_EQ(fills[1].date, QDate(2022, 1, 10));
}

TEST_F(ReliabilityData, EventsAreFillUpsRepairsAndBreakdownsInRankOrder) {
    // Fill-ups are read first and passed in, so events sees only those already filtered by fuel
    // and consumption. It reads the repairs and breakdowns itself.
    const auto fills = reliability::fillUps(db, QStringLiteral("VAN-1"), QStringLiteral("Diesel"));
    std::vector<reliability::Event> events =
        reliability::events(db, QStringLiteral("VAN-1"), fills, 2020);
    // Mileage and date agree here, so the rank follows both.
    const struct {
        // Age is the year of the event less the first year 2020, plus 1: 2021 gives 2 and 2022
        // gives 3. The breakdown that began in 2019 gives 0.
        QDate date;
        int age;
        double mileage;
        const char* kind;
    } expected[] = {
        {QDate(2019, 12, 30), 0, 500, "breakdown"}, {QDate(2021, 1, 10), 2, 10000, "fill-up"},
        {QDate(2021, 6, 1), 2, 15000, "repair"},    {QDate(2021, 6, 20), 2, 15500, "repair"},
        {QDate(2022, 1, 10), 3, 20000, "fill-up"},  {QDate(2022, 5, 1), 3, 22000, "breakdown"},
    };
    // The loop indexes expected by the position in events, so the sizes must agree before it
    // starts.
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        const reliability::Event& e = events[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(e.date, expected[i].date);
        EXPECT_EQ(e.age, expected[i].age);
        EXPECT_EQ(e.mileage, expected[i].mileage);
        // A std::string, since == on two char pointers would compare addresses instead of text.
        const std::string kind = expected[i].kind;
        // Exactly one of these three marks is set per event, and it tells what kind the event is.
        EXPECT_EQ(e.fuelAverage.has_value(), kind == "fill-up");
        EXPECT_EQ(e.serviceCost.has_value(), kind == "repair");
        EXPECT_EQ(e.breakdown, kind == "breakdown");
        // The rank is the sum of the places by mileage and by date, each counted from 1. Both
        // places are i + 1 here, so the third event has 3 + 3 = 6.
        EXPECT_EQ(e.rank, int(2 * (i + 1)));
    }
    // Whole days from 2019-12-30 to 2020-01-04, counted across the turn of the year.
    EXPECT_EQ(events[0].duration, 5);
    EXPECT_EQ(events[5].duration, 0); // not ended
    EXPECT_EQ(events[5].breakdownCost, 40);

    // Age 0 with a duration: the calculation goes on past it.
    const reliability::Totals t = reliability::calculate(events, {6.5, 25000.0});
    // A floating division by an age of 0 would give infinity or NaN, and isfinite turns down both.
    EXPECT_TRUE(std::isfinite(t.total));
}

TEST_F(ReliabilityData, UnplannedCostsPerMonth) {
    const auto services = reliability::unplannedByMonth(db, QStringLiteral("VAN-1"),
                                                        reliability::Unplanned::Services);
    ASSERT_EQ(services.size(), 2u);
    EXPECT_EQ(services[0].month, QStringLiteral("2021-06"));
    // 300 + 50 from the two June repairs. July's 100 comes from a type 1 service: the unplanned
    // mark decides here, not the type, so this sum takes in services that are no events. The
    // planned one of 2022 is left out.
    EXPECT_EQ(services[0].sum, 350);
    EXPECT_EQ(services[1].month, QStringLiteral("2021-07"));
    const auto expenses = reliability::unplannedByMonth(db, QStringLiteral("VAN-1"),
                                                        reliability::Unplanned::Expenses);
    ASSERT_EQ(expenses.size(), 1u); // the undated one is left out
    EXPECT_EQ(expenses[0].month, QStringLiteral("2022-03"));
    // Only the tow counts, as the wash of the same month was planned.
    EXPECT_EQ(expenses[0].sum, 80);
    // A vehicle without such costs gives an empty list, not months with a sum of 0.
    EXPECT_TRUE(
        reliability::unplannedByMonth(db, QStringLiteral("VAN-2"), reliability::Unplanned::Services)
            .empty());
}

} // namespace
