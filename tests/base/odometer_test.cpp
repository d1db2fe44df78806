/*
 * Checks the odometer register on a real database created in a temporary folder for each test.
 * Tests fill the register through the fixture, call an odoregister function and then look at the
 * returned value or at the table itself through SQL. The summary cases cover which reading starts
 * and ends the distance and where its source text comes from; the others cover skipping repeats,
 * the stored stamps, refused vehicles and deletion. Time is passed in as kNow, so no result
 * depends on the clock.
 */
#include "base/odometer.h"

#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "support/databasetest.h"
#include "support/odometerfleet.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using odometerfleet::StoredReading;
using odoregister::BoxTexts;

namespace {

// Month, day, hour, minute and second have one digit each, so a missing leading zero would show in
// the stored stamps.
const QDateTime kNow(QDate(2026, 3, 5), QTime(7, 8, 9));

// The odometer fleet: CAR1 and CAR2, no readings.
class OdometerTest : public ::testing::Test {
protected:
    OdometerTest() { db.open(odometerfleet::create(folder)); }

    void storeReadings(const std::vector<StoredReading>& readings) {
        odometerfleet::storeReadings(db, readings);
    }
    void setPurchaseOdometer(std::optional<double> value) {
        odometerfleet::setPurchaseOdometer(db, value);
    }
    QString query(const char* sql) { return firstValue(db, QString::fromUtf8(sql)); }

    // Declared before db, so the connection is destroyed first and the folder is not removed under
    // an open database.
    TempFolder folder;
    Connection db;
    TextTable texts;
};

// What the box showed before the summary, as the fill-up summary left it.
const BoxTexts kBefore{"250", "500", "source:  Fuel", "750", "source:  Fuel"};

TEST_F(OdometerTest, SummaryOfTheVehicleReadings) {
    const struct {
        const char* what;
        std::vector<StoredReading> readings;
        std::optional<double> purchase; // CAR1's purchase odometer
        const char* vehicle;
        char decimalSeparator;
        // In order: distance, start value, its source, end value, its source. With readings 1500
        // and 3000, a purchase value of 1000 becomes the start and gives 3000 - 1000 = 2000 from
        // "Vehicle". A purchase value of 2000 is passed over, leaving 3000 - 1500 = 1500.
        BoxTexts expected;
    } cases[] = {
        {"no readings: the box and the purchase odometer stay unshown",
         {},
         1000,
         "CAR1",
         '.',
         kBefore},
        {"only another vehicle has readings", {{"CAR2", 4000, "Fuel"}}, 1000, "CAR1", '.', kBefore},
        {"no vehicle selected", {{"CAR1", 4000, "Fuel"}}, {}, "", '.', kBefore},
        {"one reading",
         {{"CAR1", 5000, "Fuel"}},
         {},
         "CAR1",
         '.',
         {"0", "5000", "source:  Fuel", "5000", "source:  Fuel"}},
        {"purchase odometer below the first reading counts from the purchase",
         {{"CAR1", 1500, "Fuel"}, {"CAR1", 3000, "Trip"}},
         1000,
         "CAR1",
         '.',
         {"2000", "1000", "source:  Vehicle", "3000", "source:  Trip"}},
        {"purchase odometer equal to the first reading",
         {{"CAR1", 1500, "Fuel"}, {"CAR1", 3000, "Trip"}},
         1500,
         "CAR1",
         '.',
         {"1500", "1500", "source:  Fuel", "3000", "source:  Trip"}},
        {"purchase odometer above the first reading",
         {{"CAR1", 1500, "Fuel"}, {"CAR1", 3000, "Trip"}},
         2000,
         "CAR1",
         '.',
         {"1500", "1500", "source:  Fuel", "3000", "source:  Trip"}},
        {"two vehicles with equal values: each shows its own source (first vehicle)",
         {{"CAR2", 4000, "Trip"}, {"CAR1", 2000, "Note"}, {"CAR1", 4000, "Fuel"}},
         {},
         "CAR1",
         '.',
         {"2000", "2000", "source:  Note", "4000", "source:  Fuel"}},
        {"two vehicles with equal values: each shows its own source (second vehicle)",
         {{"CAR1", 4000, "Fuel"}, {"CAR2", 4000, "Trip"}},
         {},
         "CAR2",
         '.',
         {"0", "4000", "source:  Trip", "4000", "source:  Trip"}},
        {"equal highest readings: the one stored first gives the source",
         {{"CAR1", 1000, "Service"}, {"CAR1", 3000, "Trip"}, {"CAR1", 3000, "Fuel"}},
         {},
         "CAR1",
         '.',
         {"2000", "1000", "source:  Service", "3000", "source:  Trip"}},
        {"fractions are written with the decimal separator of the formats",
         {{"CAR1", 1000.5, "Fuel"}, {"CAR1", 3000.25, "Trip"}},
         {},
         "CAR1",
         ',',
         {"1999,75", "1000,5", "source:  Fuel", "3000,25", "source:  Trip"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so this must replace the rows of the round before;
        // otherwise the vehicle's earlier readings would enter its summary.
        storeReadings(c.readings);
        setPurchaseOdometer(c.purchase);
        FormatSettings fs;
        // Used for the distance as well as the readings: 3000.25 - 1000.5 = 1999.75 is shown as
        // "1999,75".
        fs.DecimalSeparator = QLatin1Char(c.decimalSeparator);
        EXPECT_EQ(
            odoregister::odometerSummary(db, QString::fromLatin1(c.vehicle), kBefore, texts, fs),
            c.expected);
    }
}

TEST_F(OdometerTest, OnlyTheSameReadingOfTheSameVehicleOnTheSameDayIsSkipped) {
    // The register's first row belongs to another vehicle, and the reading
    // that repeats is not the vehicle's first either.
    const std::vector<StoredReading> stored = {
        {"CAR2", 12000, "Fuel"},
        {"CAR1", 11000, "Trip", "2026-03-04"},
        {"CAR1", 12500, "Fuel"},
    };
    const struct {
        const char* what;
        odoregister::Reading reading;
        bool appended;
    } cases[] = {
        {"same vehicle, day, value and source", {"CAR1", 12500, "Fuel"}, false},
        {"the first row's values, for the vehicle that has them", {"CAR2", 12000, "Fuel"}, false},
        {"a reading only another vehicle has", {"CAR1", 12000, "Fuel"}, true},
        {"another source", {"CAR1", 12500, "Trip"}, true},
        {"another value", {"CAR1", 12500.5, "Fuel"}, true},
        {"the same as a reading of another day", {"CAR1", 11000, "Trip"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeReadings(stored);
        // The day compared is the one in kNow, 2026-03-05. CAR1's 11000 from "Trip" is stored
        // under 2026-03-04, so registering it now appends a fourth row, while the repeats leave
        // three.
        EXPECT_EQ(odoregister::registerReading(db, c.reading, {QStringLiteral("admin"), kNow}),
                  c.appended);
        EXPECT_EQ(query("SELECT COUNT(*) FROM ODOREADING"), c.appended ? "4" : "3");
    }
}

TEST_F(OdometerTest, AStoredReadingCarriesTheDayOfRegistrationAndTheStamps) {
    ASSERT_TRUE(
        odoregister::registerReading(db, {QStringLiteral("CAR1"), 12000.5, QStringLiteral("Fuel")},
                                     {QStringLiteral("admin"), kNow}));
    // Joined into one string to check the row at once; in SQL a NULL in any of these columns would
    // make the whole result NULL. typeof shows that the odometer is stored as a number, and DATE
    // holds the day alone while CREATEDON has the time too.
    EXPECT_EQ(query("SELECT VEHICLEID || '|' || typeof(ODOMETER) || '|' || ODOMETER || '|' || "
                    "DATE || '|' || SOURCE || '|' || CREATEDBY || '|' || CREATEDON "
                    "FROM ODOREADING"),
              QStringLiteral("CAR1|real|12000.5|2026-03-05|Fuel|admin|2026-03-05 07:08:09"));

    // A reading typed by hand is stored also when the register has it.
    odoregister::appendReading(db, {QStringLiteral("CAR1"), 12000.5, QStringLiteral("Fuel")},
                               {QStringLiteral("admin"), kNow});
    EXPECT_EQ(query("SELECT COUNT(*) FROM ODOREADING"), QStringLiteral("2"));

    // Without a logged-in name the creator stays empty: the column refers to
    // a user, and no user has an empty name.
    odoregister::appendReading(db, {QStringLiteral("CAR1"), 13000, QStringLiteral("Trip")},
                               {QString(), kNow});
    // Asks for the type because NULL and an empty text could look alike once read into a string.
    EXPECT_EQ(query("SELECT typeof(CREATEDBY) FROM ODOREADING WHERE ODOMETER = 13000"),
              QStringLiteral("null"));
}

TEST_F(OdometerTest, AReadingOfAnUnknownVehicleIsRefusedAndNothingStays) {
    for (const char* vehicle : {"", "NOSUCHCAR"}) {
        SCOPED_TRACE(vehicle);
        EXPECT_THROW(odoregister::registerReading(
                         db, {QString::fromLatin1(vehicle), 100, QStringLiteral("Fuel")},
                         {QStringLiteral("admin"), kNow}),
                     ESQLDatabaseError);
        // A transaction left open by the failed insert would carry over into the next round on the
        // same connection.
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(query("SELECT COUNT(*) FROM ODOREADING"), QStringLiteral("0"));
    }
}

TEST_F(OdometerTest, DeletingAVehicleReadingsLeavesTheOtherVehicles) {
    // CAR2 shares the value and source of a CAR1 reading, so a deletion that matched on those
    // instead of the vehicle would be noticed.
    storeReadings({{"CAR1", 100, "Fuel"}, {"CAR2", 100, "Fuel"}, {"CAR1", 200, "Trip"}});
    EXPECT_EQ(odoregister::deleteVehicleReadings(db, QStringLiteral("CAR1")), 2);
    // GROUP_CONCAT gives one name per remaining row, so a plain "CAR2" proves that exactly one row
    // is left.
    EXPECT_EQ(query("SELECT GROUP_CONCAT(VEHICLEID) FROM ODOREADING"), QStringLiteral("CAR2"));
    // An empty vehicle name matches nothing; it must not be read as "all vehicles".
    EXPECT_EQ(odoregister::deleteVehicleReadings(db, QString()), 0);
    EXPECT_EQ(query("SELECT COUNT(*) FROM ODOREADING"), QStringLiteral("1"));
}

} // namespace
