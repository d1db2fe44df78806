/*
 * Checks the fuel stock code from its text helpers up to booking a fill-up in a database. The
 * first tests feed tables of values to functions that need no database. The later ones share a
 * fixture that fills a vehicle, fuel type and inventory set, then call the real queries and
 * bookings and read the tables back with plain SQL. The stock text links the two halves: it is
 * built from an inventory row, and its leading ID leads a booking back to that row. A booking must
 * either store the fill-up, the lowered stock and the dependent rows together or leave the tables
 * as they were.
 */
#include "fuel/fillup.h"
#include "fuel/fuelstock.h"

#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/refusal.h"
#include "support/databasetest.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// ------------------------------------------------------------------ without a database

TEST(StockText, JoinsIdPartNumberStockAndNameWithoutBlanks) {
    // The text carries no price, so the second item may lack one. Stock is written without
    // padding: 850 stays "850" and 12.5 keeps its single decimal.
    FormatSettings fs;
    EXPECT_EQ(stockText({17, QStringLiteral("DSL01"), QStringLiteral("Diesel"), 850, 1.45}, fs),
              QStringLiteral("17-DSL01-850-Diesel"));
    EXPECT_EQ(stockText({3, QStringLiteral("LPG"), QStringLiteral("Gas"), 12.5, std::nullopt}, fs),
              QStringLiteral("3-LPG-12.5-Gas"));
}

// The number before the first hyphen is the ID, and the rest may be outdated or missing, as in
// "4". An ID must be positive: "0-X-1-Y" gives none, and "-5-x" has nothing in front of its
// hyphen.
TEST(StockText, TheLeadingIdNamesTheStockRow) {
    const struct {
        const char* text;
        std::optional<std::int64_t> id;
    } cases[] = {
        {"17-DSL01-850-Diesel", 17},
        {"17-DSL01-999-Diesel", 17}, // a stock that changed since the list was filled
        {"4", 4},
        {"", std::nullopt},
        {"abc-1-2-x", std::nullopt},
        {"-5-x", std::nullopt},
        {"0-X-1-Y", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stockIdOf(QString::fromUtf8(c.text)), c.id) << c.text;
}

// The distances are summed and compared with the mileage. In the first case 30 + 25 = 55 is more
// than 50, so it is refused; in the last the decimals add up to 10.5 against 10. With "abc"
// skipped, 30 + 15 = 45 stays under 50. A mileage that is empty or not a number refuses nothing.
TEST(DistanceDistribution, OnlyANumericMileageBelowTheNumericDistancesIsRefused) {
    FormatSettings fs;
    const struct {
        const char* mileage;
        QStringList distances;
        bool exceeds;
    } cases[] = {
        {"50", {"30", "", "25", "", "", "", ""}, true},
        {"55", {"30", "", "25", "", "", "", ""}, false},    // equal is fine
        {"50", {"30", "abc", "15", "", "", "", ""}, false}, // "abc" counts nothing
        {"", {"30", "", "25", "", "", "", ""}, false},
        {"abc", {"30", "", "25", "", "", "", ""}, false},
        {"0", {"", "", "", "", "", "", ""}, false},
        {"10", {"1.5", "2.5", "3", "1", "1", "1", "0.5"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distributionExceedsMileage(QString::fromUtf8(c.mileage), c.distances, fs),
                  c.exceeds)
            << c.mileage << " / " << c.distances.join(QLatin1Char(',')).toStdString();
}

// The texts stand in the order quantity, unit price, cost. The one being computed is not read as
// input: the second case already holds a cost of "1" and still gets 40 * 1.455 = 58.20. If either
// of the other two is empty there is no result, which differs from an error.
TEST(FuelCalculators, ComputeWithTheDefaultDecimalPattern) {
    FormatSettings fs;
    const QString pattern = QStringLiteral("0.00");
    const struct {
        FuelCalculation calculation;
        FuelAmountTexts texts;
        std::optional<QString> result;
    } cases[] = {
        {FuelCalculation::Cost, {"40", "1.5", ""}, QStringLiteral("60.00")},
        {FuelCalculation::Cost, {"40", "1.455", "1"}, QStringLiteral("58.20")},
        {FuelCalculation::Quantity, {"", "1.5", "60"}, QStringLiteral("40.00")},
        {FuelCalculation::UnitPrice, {"40", "", "58"}, QStringLiteral("1.45")},
        {FuelCalculation::Cost, {"40", "", "60"}, std::nullopt},
        {FuelCalculation::Quantity, {"40", "1.5", ""}, std::nullopt},
        {FuelCalculation::UnitPrice, {"", "1.5", "60"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calculateFuel(c.calculation, c.texts, pattern, fs), c.result);

    // Text that is present but not a number throws instead of giving an empty result, so callers
    // must handle both outcomes.
    EXPECT_THROW(calculateFuel(FuelCalculation::Cost, {"4x", "1.5", ""}, pattern, fs),
                 EConvertError);
    // A zero divisor is an error too. Quantity divides the cost by the unit price, and the unit
    // price divides the cost by the quantity, so each has its own zero to check.
    EXPECT_THROW(calculateFuel(FuelCalculation::Quantity, {"", "0", "60"}, pattern, fs),
                 EZeroDivide);
    EXPECT_THROW(calculateFuel(FuelCalculation::UnitPrice, {"0", "", "60"}, pattern, fs),
                 EZeroDivide);
}

// The two bounds are judged independently: below means less than the first, above means more than
// the second. With the bounds 20 and 9 a consumption of 10 is therefore both. A null or empty
// bound switches its side off, and a null or zero consumption raises neither alarm.
TEST(ConsumptionAlarms, CompareTheComputedConsumptionWithBothBounds) {
    const struct {
        Value consumption, alarm1, alarm2;
        bool below, above;
    } cases[] = {
        {Value(5.5), Value(6.0), Value(), true, false},
        {Value(9.0), Value(), Value(8.0), false, true},
        {Value(7.0), Value(6.0), Value(8.0), false, false},
        {Value(7.0), Value(8.0), Value(6.0), true, true},   // overlapping bounds
        {Value(0.0), Value(6.0), Value(8.0), false, false}, // no interval closed
        {Value(), Value(6.0), Value(8.0), false, false},
        {Value(5.0), Value(""), Value(""), false, false},
        {Value(10), Value(20), Value(9), true, true},
    };
    for (const auto& c : cases) {
        const ConsumptionAlarms alarms = consumptionAlarms(c.consumption, c.alarm1, c.alarm2);
        EXPECT_EQ(alarms.below, c.below) << c.consumption.toString().toStdString();
        EXPECT_EQ(alarms.above, c.above) << c.consumption.toString().toStdString();
    }
}

// ------------------------------------------------------------------ database

// A fresh database with the vehicle "TRUCK-1" (Diesel) and the inventory rows
// 17 (fuel, 850 at 1.45), 18 (fuel, none left) and 19 (oil, not fuel).
class FuelStockDatabase : public DatabaseTest {
protected:
    // GoogleTest builds a new fixture for each test, so these rows are back in their starting
    // state every time. TRUCK-1 gets the alarm bounds 6 and 9, while VAN-2 has none and stands for
    // a vehicle without alarms.
    FuelStockDatabase() {
        db.exec(QStringLiteral(
            "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1);"
            "INSERT INTO VEHICLE (IDNAME, ACTIVE, ALARM1, ALARM2) VALUES ('TRUCK-1', 1, 6, 9),"
            " ('VAN-2', 1, NULL, NULL);"
            "INSERT INTO PART (PARTNUMBER, NAME) VALUES ('DSL01', 'Diesel'), ('DSL02', 'Diesel'),"
            " ('OIL1', 'Oil');"
            "INSERT INTO PARTINVENTORY (ID, PARTNUMBER, NAME, INSTOCK, UNITPRICE, FUEL) VALUES"
            " (17, 'DSL01', 'Diesel', 850, 1.45, 1), (18, 'DSL02', 'Diesel', 0, 1.5, 1),"
            " (19, 'OIL1', 'Oil', 40, 9, 0);"));
    }

    QString inStock() {
        return one(QStringLiteral("SELECT INSTOCK FROM PARTINVENTORY WHERE ID=17"));
    }
    // The table name is joined into the SQL as it stands, so pass fixed names from the tests. The
    // count comes back as text.
    QString count(const char* table) {
        return one(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table));
    }

    // A new fill-up of `quantity` from the given stock text.
    static FillUpValues newFillUp(double quantity, double cost) {
        FillUpValues f;
        // ID is null and the id member stays unset, which makes this a new row. STOCKOK goes in
        // false and MISSED null; the booking test reads them back as 1 and 0, so the booking has
        // to fill in both.
        f.columns = {{QStringLiteral("ID"), Value()},
                     {QStringLiteral("VEHICLEID"), Value("TRUCK-1")},
                     {QStringLiteral("FUELTYPE"), Value("Diesel")},
                     {QStringLiteral("DATE"), Value("2026-03-05")},
                     {QStringLiteral("ODOMETER"), Value(12500.0)},
                     {QStringLiteral("QUANTITY"), Value(quantity)},
                     {QStringLiteral("UNITPRICE"), Value(1.45)},
                     {QStringLiteral("COST"), Value(cost)},
                     {QStringLiteral("FROMSTOCK"), Value(true)},
                     {QStringLiteral("STOCKID"), Value("17-DSL01-850-Diesel")},
                     {QStringLiteral("STOCKOK"), Value(false)},
                     {QStringLiteral("MISSED"), Value()}};
        return f;
    }
    static FuelStockBooking booking(bool movement) {
        FuelStockBooking b;
        b.stockText = QStringLiteral("17-DSL01-850-Diesel");
        b.user = QStringLiteral("admin");
        // A fixed time lets the tests compare the stored timestamps exactly.
        b.now = QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9));
        // The pair gives the FROM and TO of the movement row. Left unset, the booking writes no
        // movement and returns no movement ID.
        if (movement)
            b.movement.emplace(QStringLiteral("Part stock"), QStringLiteral("Fuel"));
        return b;
    }

    FormatSettings fs;
};

TEST_F(FuelStockDatabase, OnlyFuelRowsWithStockAreOffered) {
    // Row 18 drops out because its stock is 0, and row 19 because it is not marked as fuel, which
    // leaves row 17.
    const std::vector<FuelStockItem> items = fuelStockItems(db);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(stockText(items[0], fs), QStringLiteral("17-DSL01-850-Diesel"));
    EXPECT_EQ(items[0].unitPrice, 1.45);

    // Taking the whole stock is allowed: 850 of 850 holds, and half a unit more does not.
    EXPECT_TRUE(fuelStockHolds(db, QStringLiteral("17-DSL01-850-Diesel"), 850));
    EXPECT_FALSE(fuelStockHolds(db, QStringLiteral("17-DSL01-850-Diesel"), 850.5));
    // Found by its ID although its stock changed since the text was made.
    EXPECT_TRUE(fuelStockHolds(db, QStringLiteral("17-DSL01-900-Diesel"), 40));
    // An unknown ID or a null text answers false and does not throw.
    EXPECT_FALSE(fuelStockHolds(db, QStringLiteral("99-X-1-Y"), 1));
    EXPECT_FALSE(fuelStockHolds(db, QString(), 1));
}

TEST_F(FuelStockDatabase, BookingStoresTheFillUpLowersTheStockAndWritesItsRows) {
    for (const bool movement : {true, false}) {
        SCOPED_TRACE(movement ? "with movement" : "without movement");
        // Both rounds share one database, so the stock and the three written tables must be reset.
        // Otherwise the second round would start from 810 and count the rows of the first.
        db.exec(QStringLiteral("UPDATE PARTINVENTORY SET INSTOCK=850 WHERE ID=17;"
                               "DELETE FROM PARTUSED; DELETE FROM MOVEMENT; DELETE FROM FUEL;"));
        const BookedFillUp booked =
            bookFillUpFromStock(db, newFillUp(40, 58), booking(movement), fs);

        // 850 - 40 = 810.
        EXPECT_EQ(inStock(), QStringLiteral("810"));
        // SQLite writes a real number as 40.0 when it is joined into text, hence the decimals here
        // but not in the stock read on its own. Joining with a null gives null, so this also
        // proves that none of these columns is null.
        EXPECT_EQ(
            one(QStringLiteral(
                    "SELECT VEHICLEID||'/'||QUANTITY||'/'||FROMSTOCK||'/'||STOCKOK||'/'||MISSED"
                    " FROM FUEL WHERE ID=%1")
                    .arg(booked.fillUpId)),
            QStringLiteral("TRUCK-1/40.0/1/1/0"));
        EXPECT_EQ(count("FUEL"), QStringLiteral("1"));
        // SID ties the parts-used row to the fill-up and PIID ties it to the inventory row. The
        // total of 58 matches 40 * 1.45. User and time come from the booking, not from the
        // fill-up.
        EXPECT_EQ(
            one(QStringLiteral(
                    "SELECT SID||'/'||PIID||'/'||PARTNUMBER||'/'||NAME||'/'||VEHICLEID||'/'||"
                    "QUANTITY||'/'||UNITPRICE||'/'||TOTALPRICE||'/'||FUEL||'/'||CREATEDBY||'/'||"
                    "MODIFIEDON FROM PARTUSED WHERE ID=%1")
                    .arg(booked.partUsedId)),
            QStringLiteral("%1/17/DSL01/Diesel/TRUCK-1/40.0/1.45/58.0/1/admin/"
                           "2026-03-05 07:08:09")
                .arg(booked.fillUpId));
        EXPECT_EQ(count("PARTUSED"), QStringLiteral("1"));
        if (movement) {
            // Stops the test here if the ID is missing, because it is dereferenced below.
            ASSERT_TRUE(booked.movementId);
            // FROM and TO are SQL keywords and need the quotes. ITEM keeps the stock text as it
            // was handed in, so it still shows 850 after the stock has dropped to 810. SID again
            // holds the ID of the fill-up.
            EXPECT_EQ(one(QStringLiteral(
                              "SELECT NAME||'/'||ITEM||'/'||DATE||'/'||\"FROM\"||'/'||\"TO\"||'/'||"
                              "QUANTITY||'/'||CLOSED||'/'||MID||'/'||SID FROM MOVEMENT WHERE ID=%1")
                              .arg(*booked.movementId)),
                      QStringLiteral("Diesel/17-DSL01-850-Diesel/2026-03-05 07:08:09/Part stock/"
                                     "Fuel/40.0/1/8/%1")
                          .arg(booked.fillUpId));
        } else {
            EXPECT_FALSE(booked.movementId);
        }
        EXPECT_EQ(count("MOVEMENT"), movement ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

TEST_F(FuelStockDatabase, BookingAStoredFillUpUpdatesItByItsId) {
    // Row 6 belongs to the same vehicle, so an update that did not filter by ID would show up in
    // it.
    db.exec(QStringLiteral("INSERT INTO FUEL (ID, VEHICLEID, ODOMETER, QUANTITY, NOTE) VALUES "
                           "(5, 'TRUCK-1', 12500, 40, 'old'), (6, 'TRUCK-1', 12000, 30, 'other')"));
    FillUpValues fillUp = newFillUp(40, 58);
    // This member selects the row to update; the ID entry among the columns is still null. No
    // loaded values are set, so the stored 'old' is no obstacle to the update.
    fillUp.id = 5;
    fillUp.columns.emplace_back(QStringLiteral("NOTE"), Value("booked later"));
    const BookedFillUp booked = bookFillUpFromStock(db, fillUp, booking(false), fs);
    EXPECT_EQ(booked.fillUpId, 5);
    // Still two rows: the fill-up was updated, not inserted again.
    EXPECT_EQ(count("FUEL"), QStringLiteral("2"));
    EXPECT_EQ(one(QStringLiteral("SELECT NOTE||'/'||STOCKOK FROM FUEL WHERE ID=5")),
              QStringLiteral("booked later/1"));
    EXPECT_EQ(one(QStringLiteral("SELECT NOTE||'/'||STOCKOK FROM FUEL WHERE ID=6")),
              QStringLiteral("other/0"));
    EXPECT_EQ(one(QStringLiteral("SELECT SID FROM PARTUSED")), QStringLiteral("5"));
    EXPECT_EQ(inStock(), QStringLiteral("810"));
}

// Booked from stock, a stored fill-up is written only while it holds what
// was read: another user's change or delete meanwhile refuses the booking
// and keeps his values, as every other save does.
TEST_F(FuelStockDatabase, BookingAFillUpAnotherUserChangedIsRefused) {
    const struct {
        const char* name;
        const char* otherUser;
    } cases[] = {
        {"changed", "UPDATE FUEL SET NOTE='his' WHERE ID=5"},
        {"deleted", "DELETE FROM FUEL WHERE ID=5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the row that the previous round changed or deleted.
        db.exec(QStringLiteral("DELETE FROM FUEL; INSERT INTO FUEL (ID, VEHICLEID, ODOMETER, "
                               "QUANTITY, NOTE) VALUES (5, 'TRUCK-1', 12500, 40, 'old')"));
        FillUpValues fillUp = newFillUp(40, 58);
        fillUp.id = 5;
        fillUp.columns.emplace_back(QStringLiteral("NOTE"), Value("mine"));
        // What this user read before the other one wrote. The order matters: the snapshot says
        // 'old', and the statement run below then makes the stored row differ from it or vanish.
        fillUp.loaded = {{QStringLiteral("ID"), Value(5)},
                         {QStringLiteral("VEHICLEID"), Value("TRUCK-1")},
                         {QStringLiteral("ODOMETER"), Value(12500.0)},
                         {QStringLiteral("QUANTITY"), Value(40.0)},
                         {QStringLiteral("NOTE"), Value("old")},
                         {QStringLiteral("PICTURE"), Value(QByteArray("\x01"))}};
        db.exec(QString::fromUtf8(c.otherUser));
        // Taken after the other user's write, so the comparison below proves that his note, or his
        // delete, survives the refused booking.
        const QString before = one(QStringLiteral("SELECT GROUP_CONCAT(NOTE) FROM FUEL"));
        EXPECT_THROW(bookFillUpFromStock(db, fillUp, booking(true), fs), ERecordChanged);
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(one(QStringLiteral("SELECT GROUP_CONCAT(NOTE) FROM FUEL")), before);
        EXPECT_EQ(inStock(), QStringLiteral("850"));
        EXPECT_EQ(count("PARTUSED"), QStringLiteral("0"));
    }
    // Unchanged since it was read, it is booked (a loaded value of bytes is
    // not compared).
    db.exec(QStringLiteral("DELETE FROM FUEL; INSERT INTO FUEL (ID, VEHICLEID, ODOMETER, "
                           "QUANTITY, NOTE) VALUES (5, 'TRUCK-1', 12500, 40, 'old')"));
    FillUpValues fillUp = newFillUp(40, 58);
    fillUp.id = 5;
    // The stored row was inserted without a picture, yet the loaded one holds a byte. Since this
    // booking succeeds, the refusals above are due to the changed note or the missing row and not
    // to the picture.
    fillUp.loaded = {{QStringLiteral("ID"), Value(5)},
                     {QStringLiteral("NOTE"), Value("old")},
                     {QStringLiteral("PICTURE"), Value(QByteArray("\x01"))}};
    EXPECT_EQ(bookFillUpFromStock(db, fillUp, booking(false), fs).fillUpId, 5);
    // 850 - 40: the refused bookings above took nothing from the stock.
    EXPECT_EQ(inStock(), QStringLiteral("810"));
}

TEST_F(FuelStockDatabase, AFailedBookingWritesNothing) {
    struct Case {
        const char* name;
        double quantity;
        const char* stockText;
        std::optional<std::int64_t> storedId;
        const char* sabotage; // SQL run before the booking
    };
    // The first five cases fail on the given values: 900 exceeds the stock of 850, the quantity
    // must be positive, and neither inventory row 99 nor fill-up 77 exists. The two triggers
    // instead abort an insert inside the booking, so whatever was written before it has to be
    // rolled back.
    const Case cases[] = {
        {"stock too small", 900, "17-DSL01-850-Diesel", std::nullopt, ""},
        {"no quantity", 0, "17-DSL01-850-Diesel", std::nullopt, ""},
        {"negative quantity", -5, "17-DSL01-850-Diesel", std::nullopt, ""},
        {"unknown stock row", 40, "99-X-1-Y", std::nullopt, ""},
        {"stored fill-up gone", 40, "17-DSL01-850-Diesel", 77, ""},
        {"parts-used row refused", 40, "17-DSL01-850-Diesel", std::nullopt,
         "CREATE TRIGGER refuse BEFORE INSERT ON PARTUSED BEGIN SELECT RAISE(ABORT, 'no'); END"},
        {"movement row refused", 40, "17-DSL01-850-Diesel", std::nullopt,
         "CREATE TRIGGER refuse BEFORE INSERT ON MOVEMENT BEGIN SELECT RAISE(ABORT, 'no'); END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A trigger from the previous round would otherwise make this booking fail for the wrong
        // reason. IF EXISTS covers the rounds that created none.
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        if (*c.sabotage)
            db.exec(QString::fromUtf8(c.sabotage));
        FillUpValues fillUp = newFillUp(c.quantity, c.quantity * 1.45);
        fillUp.id = c.storedId;
        // A movement is requested in every case, because the last trigger can fire only when a
        // movement row is inserted.
        FuelStockBooking b = booking(true);
        b.stockText = QString::fromUtf8(c.stockText);
        EXPECT_THROW(bookFillUpFromStock(db, fillUp, b, fs), EDatabaseError);
        // A transaction left open would swallow the following rounds. The tables are not reset
        // between rounds, so anything a failed booking left behind shows up in these checks.
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(inStock(), QStringLiteral("850"));
        EXPECT_EQ(count("FUEL"), QStringLiteral("0"));
        EXPECT_EQ(count("PARTUSED"), QStringLiteral("0"));
        EXPECT_EQ(count("MOVEMENT"), QStringLiteral("0"));
    }
}

TEST_F(FuelStockDatabase, MileageIsProposedFromTheHighestEarlierFillUp) {
    // A petrol fill-up counts as well; another vehicle's fill-ups do not.
    db.exec(QStringLiteral("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Petrol', 1);"
                           "INSERT INTO FUEL (VEHICLEID, FUELTYPE, ODOMETER) VALUES"
                           " ('TRUCK-1', 'Diesel', 11000), ('TRUCK-1', 'Petrol', 12000),"
                           " ('TRUCK-1', 'Diesel', 13000), ('VAN-2', 'Diesel', 12400),"
                           " ('VAN-2', 'Diesel', 0)"));
    // The mileage is the entered odometer less the highest lower one of the same vehicle: 12500 -
    // 12000 = 500, where the petrol fill-up counts and the later 13000 does not. It is locked when
    // that earlier reading is above 0; otherwise 0 is proposed and left open. An odometer that is
    // empty, zero or not a number gives no proposal.
    const struct {
        const char* vehicle;
        const char* odometer;
        std::optional<QString> mileage;
        bool locked;
    } cases[] = {
        {"TRUCK-1", "12500", QStringLiteral("500"), true},
        {"TRUCK-1", "13000.5", QStringLiteral("0.5"), true},
        {"TRUCK-1", "10000", QStringLiteral("0"), false}, // the first fill-up
        {"VAN-2", "12600", QStringLiteral("200"), true},
        {"VAN-2", "100", QStringLiteral("0"), false}, // the earlier one stands at 0
        {"NEW-3", "500", QStringLiteral("0"), false},
        {"TRUCK-1", "", std::nullopt, false},
        {"TRUCK-1", "0", std::nullopt, false},
        {"TRUCK-1", "12x", std::nullopt, false},
        {"TRUCK-1", "' OR 1=1 --", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.vehicle) + " " + c.odometer);
        const std::optional<MileageProposal> p =
            proposeMileage(db, QString::fromLatin1(c.vehicle), QString::fromUtf8(c.odometer), fs);
        // Both must be present or both absent before the values are compared. For cases without a
        // proposal the locked entry is not checked.
        ASSERT_EQ(p.has_value(), c.mileage.has_value());
        if (p) {
            EXPECT_EQ(p->mileage, *c.mileage);
            EXPECT_EQ(p->locked, c.locked);
        }
    }
}

TEST_F(FuelStockDatabase, AlarmsOfAStoredFillUpUseItsVehiclesBounds) {
    db.exec(QStringLiteral("INSERT INTO FUEL (ID, VEHICLEID, CONSUMPTION) VALUES"
                           " (1, 'TRUCK-1', 5.2), (2, 'TRUCK-1', 9.5), (3, 'TRUCK-1', 7),"
                           " (4, 'VAN-2', 5.2)"));
    // TRUCK-1 has the bounds 6 and 9, so 5.2 is below, 9.5 is above and 7 lies between. The same
    // 5.2 raises nothing for VAN-2, which has no bounds. An unknown fill-up or vehicle gives no
    // alarm instead of an error, even when the ID exists under another vehicle, as with "NONE" and
    // 1.
    const struct {
        const char* vehicle;
        std::int64_t id;
        bool below, above;
    } cases[] = {
        {"TRUCK-1", 1, true, false}, {"TRUCK-1", 2, false, true},   {"TRUCK-1", 3, false, false},
        {"VAN-2", 4, false, false},  {"TRUCK-1", 99, false, false}, {"NONE", 1, false, false},
    };
    for (const auto& c : cases) {
        const ConsumptionAlarms a =
            checkConsumptionAlarms(db, QString::fromLatin1(c.vehicle), c.id);
        EXPECT_EQ(a.below, c.below) << c.vehicle << c.id;
        EXPECT_EQ(a.above, c.above) << c.vehicle << c.id;
    }
}

} // namespace
