/*
 * Exercises the rules behind a trip's figures and joined records without opening a window. The
 * tests without the fixture feed plain values to the distance and income functions, while the
 * fixture's tests run the list queries, the expense sum and the income transfer against seeded
 * rows. Those rows refer to a trip through MID 9, the trip's ID in SID and a vehicle name, and a
 * row belongs to a trip's list when all three agree. The sum taken from the database then goes
 * into the cost comparison.
 */
#include "base/linkedcost.h"
#include "trips/triprecords.h"

#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/dataset.h"
#include "support/databasetest.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using triprecords::LinkedList;

// Trip 5 of VAN-1 and trip 6 of VAN-1; each list holds one row of trip 5
// of VAN-1 and rows that differ from it in one way only: another trip,
// another vehicle, another module.
class TripRecords : public DatabaseTest {
protected:
    TripRecords() {
        // The trips get explicit IDs because the SID values of the other rows point at them. The
        // two expenses of trip 5 add up to 40.004 + 60 = 100.004, an amount that equals the trip's
        // cost of 100 at two decimals but not at three.
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('VAN-2', 1);"
            "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES (23, 'Freight', 1);"
            "INSERT INTO TRIP (ID, VEHICLEID, NAME, COST, CLOSED) VALUES "
            "(5, 'VAN-1', 'Tour', 100, 0), (6, 'VAN-1', 'Back', NULL, 1);"
            "INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID) VALUES "
            "('VAN-1', 'Toll', 40.004, 9, 5), ('VAN-1', 'Park', 60, 9, 5),"
            "('VAN-1', 'x', 1, 9, 6), ('VAN-2', 'x', 2, 9, 5), ('VAN-1', 'x', 4, 7, 5);"
            "INSERT INTO FUEL (VEHICLEID, ODOMETER, QUANTITY, MID, SID) VALUES "
            "('VAN-1', 100, 10, 9, 5), ('VAN-1', 200, 10, 9, 6), ('VAN-2', 300, 10, 9, 5),"
            "('VAN-1', 400, 10, 5, 5);"
            "INSERT INTO TRIPSTOP (VEHICLEID, LOCATION, MID, SID) VALUES "
            "('VAN-1', 'Depot', 9, 5), ('VAN-1', 'Port', 9, 6), ('VAN-2', 'Yard', 9, 5);"
            "INSERT INTO TIRETRACK (VEHICLE, ODOMETER, MID, SID) VALUES "
            "('VAN-1', 100, 9, 5), ('VAN-1', 200, 9, 6), ('VAN-2', 300, 9, 5),"
            "('VAN-1', 400, 4, 5);"));
    }

    // Statement and parameters must come from the same list and go in before open(). The result is
    // the number of records the opened query holds.
    int listed(LinkedList list, std::int64_t trip, const QString& vehicle) {
        Dataset ds(QStringLiteral("list"), QString());
        ds.setSql(triprecords::listSql(list), triprecords::listParams(list, trip, vehicle));
        ds.open(db);
        return ds.recordCount();
    }

    FormatSettings fs;
};

TEST(TripDistance, IsTheEndLessTheStartOrZeroWhenEitherIsMissing) {
    const FormatSettings fs;
    const struct {
        const char *start, *end, *distance;
    } cases[] = {
        {"1000", "1250.5", "250.5"}, {"1000", "1000", "0"}, {"1200", "1000", "-200"},
        {"", "1000", "0"},           {"1000", " ", "0"},    {"0.1", "0.3", "0.2"},
    };
    // A blank text counts as missing just as an empty one does, and a negative distance is kept:
    // 1000 - 1200 gives -200. The last case guards the number's text, since 0.3 - 0.1 in doubles
    // is slightly below 0.2 and must still read "0.2".
    for (const auto& c : cases)
        EXPECT_EQ(
            triprecords::distanceText(QString::fromLatin1(c.start), QString::fromLatin1(c.end), fs),
            QString::fromLatin1(c.distance))
            << c.start << " .. " << c.end;
    // Text that is present but not a number throws, so it is not mistaken for a missing odometer,
    // which would give zero.
    EXPECT_THROW(triprecords::distanceText(QStringLiteral("12km"), QStringLiteral("20"), fs),
                 EConvertError);
}

TEST_F(TripRecords, EachListHoldsTheRowsOfTheTripAndVehicleOnly) {
    for (LinkedList list :
         {LinkedList::Fuel, LinkedList::Expense, LinkedList::Stops, LinkedList::Tire}) {
        // Trip 5 of VAN-1 has two expenses, Toll and Park, and one row in each other table.
        const int list5 = list == LinkedList::Expense ? 2 : 1;
        EXPECT_EQ(listed(list, 5, QStringLiteral("VAN-1")), list5) << static_cast<int>(list);
        EXPECT_EQ(listed(list, 6, QStringLiteral("VAN-1")), 1) << static_cast<int>(list);
        EXPECT_EQ(listed(list, 5, QStringLiteral("VAN-2")), 1) << static_cast<int>(list);
        EXPECT_EQ(listed(list, 0, QStringLiteral("VAN-1")), 0) << static_cast<int>(list);
        // A vehicle name that is SQL text stays a value.
        EXPECT_EQ(listed(list, 5, QStringLiteral("VAN-1' OR '1'='1")), 0);
    }
}

TEST_F(TripRecords, TheCostControlComparesAmountsRoundedAsShown) {
    // Reads the real sum of Toll and Park, so the cases below compare a stored total and not a
    // made-up one.
    const std::optional<double> sum =
        linkedcost::sum(db, linkedcost::Parent::Trip, 5, QStringLiteral("VAN-1"));
    ASSERT_TRUE(sum);
    EXPECT_DOUBLE_EQ(*sum, 100.004);
    // Both amounts are brought to the pattern's decimals before they are compared: 100.01 against
    // 100.004 becomes 100.01 against 100.00 and differs. A missing cost is no mismatch, whereas a
    // missing sum counts like zero, so a cost of 10 differs from it and a cost of 0 does not.
    const struct {
        std::optional<double> cost;
        std::optional<double> sum;
        const char* pattern;
        bool mismatch;
    } cases[] = {
        {100.0, sum, "0.00", false}, // 100.004 shows as 100.00
        {100.0, sum, "0.000", true}, // but not with three decimals
        {100.01, sum, "0.00", true}, //
        {std::nullopt, sum, "0.00", false},
        {10.0, std::nullopt, "0.00", true}, // against no expense at all
        {0.0, std::nullopt, "0.00", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linkedcost::costMismatch(c.cost, c.sum, QString::fromLatin1(c.pattern), fs),
                  c.mismatch)
            << c.cost.value_or(-1) << " " << c.pattern;
    // No expense row matches this pair, and the result is then an empty optional, not a sum of
    // zero.
    EXPECT_FALSE(linkedcost::sum(db, linkedcost::Parent::Trip, 6, QStringLiteral("VAN-2")));
}

TEST(TripIncome, IsANumberOtherThanZero) {
    const struct {
        Value income;
        bool has;
    } cases[] = {
        {Value(), false},    {Value(QString()), false}, {Value(0), false},
        {Value(0.0), false}, {Value("0"), false},       {Value("abc"), false},
        {Value(12.5), true}, {Value("7"), true},        {Value(-3), true},
    };
    // Text is judged by the number it holds, so "7" counts and "0" does not. "abc" gives false
    // without throwing, and a negative income counts as income.
    for (const auto& c : cases)
        EXPECT_EQ(triprecords::hasIncome(c.income), c.has) << c.income.toString().toStdString();
}

TEST(TripIncome, TheIncomeRowTakesTheTripsValues) {
    triprecords::TripIncome trip;
    trip.id = 5;
    trip.to = Value(QStringLiteral("Acme"));
    trip.name = Value(QStringLiteral("Tour"));
    trip.dateFrom = Value(QStringLiteral("2026-03-01"));
    trip.odometerStart = Value(1000);
    trip.odometerEnd = Value(1250);
    trip.distance = Value(250);
    trip.income = Value(QStringLiteral("120.5"));
    const QDateTime now(QDate(2026, 3, 5), QTime(10, 0));
    const auto columns = triprecords::incomeColumns(
        trip, QStringLiteral("VAN-1"), QStringLiteral("Freight"), QStringLiteral("admin"), now);
    // The empty optional tells a column that is left out from one that is present with a NULL
    // value; the ENDDATE check below depends on that difference.
    const auto valueOf = [&columns](const char* name) -> std::optional<Value> {
        for (const NewColumn& c : columns)
            if (c.name == QLatin1String(name))
                return c.value;
        return std::nullopt;
    };
    // The income arrives as the text "120.5" and must leave as the number 120.5 under COST. MID
    // and SID are the link back to the trip, and MODIFIEDON is the passed time written as text.
    const struct {
        const char* column;
        Value value;
    } expected[] = {
        {"VEHICLEID", Value("VAN-1")},
        {"TYPE", Value("Freight")},
        {"CUSTOMER", Value("Acme")},
        {"DESCRIPTION", Value("Tour")},
        {"STARTDATE", Value("2026-03-01")},
        {"ODOMETERFROM", Value(1000)},
        {"ODOMETERTO", Value(1250)},
        {"DISTANCE", Value(250)},
        {"MID", Value(9)},
        {"SID", Value(5)},
        {"COST", Value(120.5)},
        {"CREATEDBY", Value("admin")},
        {"MODIFIEDON", Value("2026-03-05 10:00:00")},
    };
    for (const auto& e : expected) {
        const std::optional<Value> v = valueOf(e.column);
        ASSERT_TRUE(v) << e.column;
        EXPECT_EQ(*v, e.value) << e.column;
    }
    EXPECT_FALSE(valueOf("ENDDATE")); // the trip has no end date

    trip.to = Value(QString());
    const auto blankTo = triprecords::incomeColumns(
        trip, QStringLiteral("VAN-1"), QStringLiteral("Freight"), QStringLiteral("admin"), now);
    // The name is checked first because the next line relies on the position: a changed column
    // order stops the test here.
    ASSERT_EQ(blankTo[2].name, QStringLiteral("CUSTOMER"));
    EXPECT_TRUE(blankTo[2].value.isNull()) << "an empty customer is stored as NULL";
}

TEST_F(TripRecords, ATripTransfersItsIncomeOnceAndAClosedTripNone) {
    triprecords::TripIncome trip;
    trip.id = 5;
    trip.name = Value(QStringLiteral("Tour"));
    trip.income = Value(80);
    const QDateTime now(QDate(2026, 3, 5), QTime(10, 0));
    // Captures by reference, so changing trip.id further down makes the same call work on another
    // trip.
    const auto transfer = [&] {
        return triprecords::transferIncome(db, trip, QStringLiteral("VAN-1"),
                                           QStringLiteral("Freight"), QStringLiteral("admin"), now);
    };
    EXPECT_EQ(transfer(), triprecords::Transfer::Done);
    // The trip's destination is left unset, so CUSTOMER is NULL. IFNULL is needed because joining
    // a NULL with || would make the whole text NULL.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) || '|' || MAX(COST) || '|' || "
                                 "IFNULL(MAX(CUSTOMER), 'none') FROM INCOME WHERE SID = 5")),
              QStringLiteral("1|80.0|none"));
    EXPECT_EQ(transfer(), triprecords::Transfer::AlreadyTransferred);

    trip.id = 6; // closed
    EXPECT_EQ(transfer(), triprecords::Transfer::TripClosed);
    // The count covers the whole table, which shows that neither refused call left a row behind.
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM INCOME")), QStringLiteral("1"));
}

} // namespace
