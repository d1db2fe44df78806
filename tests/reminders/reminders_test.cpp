// The reminders over the database: UpdateReminder over the whole table with
// each vehicle's own odometer, the Main list's count and the gauges.
#include "base/reminders.h"

#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/statement.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

const QDate kToday(2026, 6, 15);

class RemindersTest : public ::testing::Test {
protected:
    RemindersTest() {
        folder.enter();
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('CAR-2', 1), ('BUS-3', 1);"
            "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
            "('VAN-1', 13000, '2026-01-01', 'Fuel'), ('CAR-2', 11000, '2026-01-01', 'Fuel')"));
    }

    // "DUE|MAXIMUM|STATUS|RUN" of the reminder named so.
    QString values(const char* name) {
        Statement st = db.prepare(QStringLiteral(
            "SELECT COALESCE(DUE, '-') || '|' || COALESCE(MAXIMUM, '-') || '|' || "
            "COALESCE(STATUS, '-') || '|' || COALESCE(RUN, '-') FROM REMINDER WHERE NAME = ?"));
        st.bind(1, Value(QString::fromUtf8(name)));
        return st.step() ? st.value(0).toString() : QStringLiteral("<none>");
    }
    QString query(const char* sql) {
        Statement st = db.prepare(QString::fromUtf8(sql));
        return st.step() ? st.value(0).toString() : QStringLiteral("<none>");
    }

    TempFolder folder;
    QString file = folder.file(QStringLiteral("fleet.db3"));
    Connection db;
};

} // namespace

TEST_F(RemindersTest, UpdateReminderRecomputesEveryActiveRowWithItsVehiclesOdometer) {
    db.exec(QStringLiteral(
        "INSERT INTO REMINDER (VEHICLEID, NAME, STARTDATE, ENDDATE, STARTODO, ENDODO, ACTIVE, "
        "STATUS) VALUES "
        "('VAN-1', 'Tomorrow', '2026-06-16', '2026-06-26', NULL, NULL, 1, NULL), "
        "('VAN-1', 'Running', '2026-06-05', '2026-06-25', NULL, NULL, 1, NULL), "
        "('VAN-1', 'Expired', '2026-05-01', '2026-06-14', NULL, NULL, 1, NULL), "
        // Same range, each against its own vehicle's odometer.
        "('VAN-1', 'Van odo', NULL, NULL, 10000, 14000, 1, NULL), "
        "('CAR-2', 'Car odo', NULL, NULL, 10000, 14000, 1, NULL), "
        "('BUS-3', 'Bus odo', NULL, NULL, 10000, 14000, 1, 42), "
        "('VAN-1', 'Inactive', '2026-06-05', '2026-06-25', NULL, NULL, 0, 42), "
        "('VAN-1', 'Empty range', '2026-06-15', '2026-06-15', NULL, NULL, 1, NULL)"));
    reminders::UpdateReminder(db, kToday);
    EXPECT_EQ(values("Tomorrow"), QStringLiteral("10|10|100|0"));
    EXPECT_EQ(values("Running"), QStringLiteral("10|20|50|1"));
    EXPECT_EQ(values("Expired"), QStringLiteral("0|44|0|1"));
    EXPECT_EQ(values("Van odo"), QStringLiteral("1000|4000|25|1"));
    EXPECT_EQ(values("Car odo"), QStringLiteral("3000|4000|75|1"));
    EXPECT_EQ(values("Bus odo"), QStringLiteral("-|-|42|-")); // no reading: unchanged
    EXPECT_EQ(values("Inactive"), QStringLiteral("-|-|42|-"));
    EXPECT_EQ(values("Empty range"), QStringLiteral("0|0|0|1"));
}

TEST_F(RemindersTest, UpdateReminderSplitsARowOfBothKinds) {
    db.exec(QStringLiteral(
        "INSERT INTO REMINDER (VEHICLEID, NAME, STARTDATE, ENDDATE, STARTODO, ENDODO, ACTIVE, "
        "GAUGE) VALUES ('VAN-1', 'Both', '2026-06-05', '2026-06-25', 10000, 14000, 1, '2')"));
    reminders::UpdateReminder(db, kToday);
    EXPECT_EQ(query("SELECT COUNT(*) FROM REMINDER WHERE NAME = 'Both'"), QStringLiteral("2"));
    EXPECT_EQ(query("SELECT STARTDATE || '|' || COALESCE(STARTODO, '-') || '|' || GAUGE || '|' || "
                    "STATUS FROM REMINDER WHERE NAME = 'Both' ORDER BY ID LIMIT 1"),
              QStringLiteral("2026-06-05|-|2|50"));
    EXPECT_EQ(query("SELECT COALESCE(STARTDATE, '-') || '|' || STARTODO || '|' || ENDODO || '|' "
                    "|| VEHICLEID || '|' || ACTIVE || '|' || COALESCE(GAUGE, '-') || '|' || STATUS "
                    "FROM REMINDER WHERE NAME = 'Both' ORDER BY ID DESC LIMIT 1"),
              QStringLiteral("-|10000|14000|VAN-1|1|-|25"));
    // A second run finds nothing left to split.
    reminders::UpdateReminder(db, kToday);
    EXPECT_EQ(query("SELECT COUNT(*) FROM REMINDER"), QStringLiteral("2"));
}

TEST_F(RemindersTest, TheMainListCountsTheVehiclesRowsAtOrBelowTheLimit) {
    db.exec(QStringLiteral("INSERT INTO REMINDER (VEHICLEID, NAME, STATUS, ACTIVE) VALUES "
                           "('VAN-1', 'A', 50, 1), ('VAN-1', 'B', 51, 1), ('VAN-1', 'C', 10, 0), "
                           "('CAR-2', 'D', 5, 1)"));
    EXPECT_EQ(reminders::mainListCount(db, QStringLiteral("VAN-1"), false, 50), 1);
    EXPECT_EQ(reminders::mainListCount(db, QStringLiteral("VAN-1"), false, 100), 2);
    EXPECT_EQ(reminders::mainListCount(db, QStringLiteral("VAN-1"), true, 0), 3);
    // A quote in a vehicle's name is a value, not SQL.
    EXPECT_EQ(reminders::mainListCount(db, QStringLiteral("x' OR '1'='1"), false, 100), 0);
}

TEST_F(RemindersTest, AGaugeHoldsOneReminderOfTheVehicle) {
    db.exec(
        QStringLiteral("INSERT INTO REMINDER (ID, VEHICLEID, NAME, STATUS, ACTIVE, GAUGE) VALUES "
                       "(1, 'VAN-1', 'First', 80, 1, '3'), (2, 'VAN-1', 'Second', 40, 1, NULL), "
                       "(3, 'CAR-2', 'Other', 10, 1, '3')"));
    reminders::assignGauge(db, QStringLiteral("VAN-1"), 2, 3);
    EXPECT_EQ(query("SELECT COALESCE(GAUGE, '-') FROM REMINDER WHERE ID = 1"), QStringLiteral("-"));
    EXPECT_EQ(query("SELECT GAUGE FROM REMINDER WHERE ID = 2"), QStringLiteral("3"));
    EXPECT_EQ(query("SELECT GAUGE FROM REMINDER WHERE ID = 3"), QStringLiteral("3"));
    const auto g = reminders::gauges(db, QStringLiteral("VAN-1"));
    for (int i : {0, 1, 3, 4})
        EXPECT_FALSE(g[static_cast<std::size_t>(i)].has_value()) << i;
    ASSERT_TRUE(g[2].has_value());
    EXPECT_EQ(g[2]->name, QStringLiteral("Second"));
    EXPECT_EQ(g[2]->status, 40);
}

TEST_F(RemindersTest, CurrentOdometerIsTheHighestReadingOrZero) {
    EXPECT_EQ(reminders::currentOdometer(db, QStringLiteral("VAN-1")), 13000);
    EXPECT_EQ(reminders::currentOdometer(db, QStringLiteral("BUS-3")), 0);
}
