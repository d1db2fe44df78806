// The reminders over the database: UpdateReminder over the whole table with
// each vehicle's own odometer, the Main list's count and the gauges.
#include "reminders/reminders.h"

#include "data/connection.h"
#include "data/statement.h"
#include "support/databasetest.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

namespace {

const QDate kToday(2026, 6, 15);

class RemindersTest : public DatabaseTest {
protected:
    RemindersTest() {
        folder.enter();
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

// A run holds until something it reads changes: a write of the reminders,
// the vehicles or the readings on this connection, another workstation's
// commit of anything, or the next day. Other writes of this connection leave
// it standing.
TEST_F(RemindersTest, ALastRunHoldsUntilWhatItReadsChanges) {
    db.exec(QStringLiteral("INSERT INTO REMINDER (VEHICLEID, NAME, STARTDATE, ENDDATE, ACTIVE) "
                           "VALUES ('VAN-1', 'Running', '2026-06-05', '2026-06-25', 1)"));
    const struct {
        const char* what;
        std::function<void()> change;
        bool holds;
    } cases[] = {
        {"nothing", [] {}, true},
        {"a fill-up",
         [&] { db.exec(QStringLiteral("INSERT INTO FUEL (VEHICLEID) VALUES ('VAN-1')")); }, true},
        {"a reading",
         [&] {
             db.exec(QStringLiteral("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE) VALUES "
                                    "('VAN-1', 13500, '2026-06-15')"));
         },
         false},
        {"a reminder",
         [&] { db.exec(QStringLiteral("UPDATE REMINDER SET ENDDATE = '2026-06-30'")); }, false},
        {"a vehicle", [&] { db.exec(QStringLiteral("UPDATE VEHICLE SET ACTIVE = 1")); }, false},
        {"another workstation's commit",
         [&] {
             Connection other;
             other.open(dbPath());
             other.exec(QStringLiteral("INSERT INTO FUEL (VEHICLEID) VALUES ('CAR-2')"));
         },
         false},
    };
    reminders::LastRecompute last;
    EXPECT_FALSE(last.holds(db, kToday)) << "no run yet";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reminders::UpdateReminder(db, kToday);
        last.note(db, kToday);
        ASSERT_TRUE(last.holds(db, kToday));
        c.change();
        EXPECT_EQ(last.holds(db, kToday), c.holds);
    }
    EXPECT_FALSE(last.holds(db, kToday.addDays(1)));
    // The file opened again: what was read before says nothing of it.
    db.open(dbPath());
    EXPECT_FALSE(last.holds(db, kToday));
    // Run again on what changed, it holds again.
    reminders::UpdateReminder(db, kToday);
    last.note(db, kToday);
    EXPECT_TRUE(last.holds(db, kToday));
}

TEST_F(RemindersTest, UpdateReminderSplitsARowOfBothKinds) {
    db.exec(QStringLiteral(
        "INSERT INTO REMINDER (VEHICLEID, NAME, STARTDATE, ENDDATE, STARTODO, ENDODO, ACTIVE, "
        "GAUGE) VALUES ('VAN-1', 'Both', '2026-06-05', '2026-06-25', 10000, 14000, 1, '2')"));
    reminders::UpdateReminder(db, kToday);
    EXPECT_EQ(one("SELECT COUNT(*) FROM REMINDER WHERE NAME = 'Both'"), QStringLiteral("2"));
    EXPECT_EQ(one("SELECT STARTDATE || '|' || COALESCE(STARTODO, '-') || '|' || GAUGE || '|' || "
                  "STATUS FROM REMINDER WHERE NAME = 'Both' ORDER BY ID LIMIT 1"),
              QStringLiteral("2026-06-05|-|2|50"));
    EXPECT_EQ(one("SELECT COALESCE(STARTDATE, '-') || '|' || STARTODO || '|' || ENDODO || '|' "
                  "|| VEHICLEID || '|' || ACTIVE || '|' || COALESCE(GAUGE, '-') || '|' || STATUS "
                  "FROM REMINDER WHERE NAME = 'Both' ORDER BY ID DESC LIMIT 1"),
              QStringLiteral("-|10000|14000|VAN-1|1|-|25"));
    // A second run finds nothing left to split.
    reminders::UpdateReminder(db, kToday);
    EXPECT_EQ(one("SELECT COUNT(*) FROM REMINDER"), QStringLiteral("2"));
}

// The odometer that counts is the highest reading of the reminder's own
// vehicle, whatever order the readings were stored in and whatever readings
// without an odometer it has; a vehicle with no reading, or with readings
// without odometers only, leaves its odometer reminders as they were.
TEST_F(RemindersTest, OdometerRemindersTakeTheHighestReadingOfTheirOwnVehicle) {
    db.exec(QStringLiteral(
        "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('TRUCK-4', 1), ('BARE-5', 1);"
        "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
        "('TRUCK-4', 12500, '2026-01-01', 'Fuel'), ('TRUCK-4', NULL, '2026-01-02', 'Note'), "
        "('TRUCK-4', 9000, '2026-01-03', 'Trip'), ('BARE-5', NULL, '2026-01-01', 'Note');"
        "INSERT INTO REMINDER (VEHICLEID, NAME, STARTODO, ENDODO, ACTIVE, STATUS) VALUES "
        "('TRUCK-4', 'Truck', 10000, 14000, 1, NULL), ('BARE-5', 'Bare', 10000, 14000, 1, 42), "
        "('VAN-1', 'Van due', 9000, 13000, 1, NULL), ('VAN-1', 'Van ahead', 13500, 20000, 1, "
        "NULL), ('CAR-2', 'Car passed', 5000, 10000, 1, NULL)"));
    EXPECT_EQ(reminders::currentOdometer(db, QStringLiteral("TRUCK-4")), 12500);
    EXPECT_EQ(reminders::currentOdometer(db, QStringLiteral("BARE-5")), 0);
    EXPECT_TRUE(reminders::UpdateReminder(db, kToday));
    EXPECT_EQ(values("Truck"), QStringLiteral("1500|4000|38|1"));
    EXPECT_EQ(values("Bare"), QStringLiteral("-|-|42|-"));
    EXPECT_EQ(values("Van due"), QStringLiteral("0|4000|0|1"));        // due at 13000
    EXPECT_EQ(values("Van ahead"), QStringLiteral("6500|6500|100|0")); // not started
    EXPECT_EQ(values("Car passed"), QStringLiteral("0|5000|0|1"));
    // Everything stands as computed: nothing is written a second time.
    EXPECT_FALSE(reminders::UpdateReminder(db, kToday));
    // A new reading moves the reminder on.
    db.exec(QStringLiteral("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
                           "('TRUCK-4', 13000, '2026-06-01', 'Fuel')"));
    EXPECT_TRUE(reminders::UpdateReminder(db, kToday));
    EXPECT_EQ(values("Truck"), QStringLiteral("1000|4000|25|1"));
}

// UpdateReminder reads with no transaction open, so another workstation can
// take the write lock at every statement that reads; it writes in one
// transaction, which holds the lock at every statement that writes. It
// reads the odometers of the vehicles with odometer reminders only.
TEST_F(RemindersTest, UpdateReminderReadsWithoutTheWriteLockAndOnlyTheOdometersItNeeds) {
    db.exec(QStringLiteral(
        "INSERT INTO REMINDER (VEHICLEID, NAME, STARTDATE, ENDDATE, STARTODO, ENDODO, ACTIVE) "
        "VALUES ('VAN-1', 'Van odo', NULL, NULL, 10000, 14000, 1), "
        "('CAR-2', 'Car date', '2026-06-05', '2026-06-25', NULL, NULL, 1), "
        "('BUS-3', 'Bus both', '2026-06-05', '2026-06-25', 10000, 14000, 1)"));
    Connection other;
    other.open(dbPath());
    sqlite3_busy_timeout(other.handle(), 0);

    struct Probe {
        sqlite3* other;
        int reads = 0, readsLocked = 0, writes = 0, writesFree = 0;
        QStringList odometersRead;
    } probe{};
    probe.other = other.handle();
    const auto trace = [](unsigned, void* context, void* statement, void*) -> int {
        auto& p = *static_cast<Probe*>(context);
        char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        const QString sql = QString::fromUtf8(expanded).trimmed();
        sqlite3_free(expanded);
        const bool read = sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
        const bool write = sql.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) ||
                           sql.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
        if (!read && !write)
            return 0;
        // Another workstation asks for the write lock, waiting for nothing.
        const bool free =
            sqlite3_exec(p.other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (free)
            sqlite3_exec(p.other, "ROLLBACK", nullptr, nullptr, nullptr);
        if (read) {
            ++p.reads;
            p.readsLocked += free ? 0 : 1;
            if (sql.contains(QLatin1String("ODOREADING")))
                p.odometersRead << sql.section(QLatin1Char('\''), 1, 1);
        } else {
            ++p.writes;
            p.writesFree += free ? 1 : 0;
        }
        return 0;
    };
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, trace, &probe);
    EXPECT_TRUE(reminders::UpdateReminder(db, kToday));
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);

    EXPECT_GT(probe.reads, 0);
    EXPECT_EQ(probe.readsLocked, 0);
    EXPECT_GT(probe.writes, 0);
    EXPECT_EQ(probe.writesFree, 0);
    probe.odometersRead.sort();
    EXPECT_EQ(probe.odometersRead, (QStringList{"BUS-3", "VAN-1"}));
    EXPECT_EQ(values("Van odo"), QStringLiteral("1000|4000|25|1"));
    EXPECT_EQ(values("Car date"), QStringLiteral("10|20|50|1"));
}

// A row another workstation changed between UpdateReminder's reading and
// its writing keeps what that workstation wrote; a row it split meanwhile is
// not split twice.
TEST_F(RemindersTest, ARowChangedWhileUpdateReminderReadsKeepsTheOtherWrite) {
    db.exec(QStringLiteral(
        "INSERT INTO REMINDER (VEHICLEID, NAME, STARTDATE, ENDDATE, STARTODO, ENDODO, ACTIVE) "
        "VALUES ('VAN-1', 'Changed', NULL, NULL, 10000, 14000, 1), "
        "('VAN-1', 'Both', '2026-06-05', '2026-06-25', 10000, 14000, 1), "
        "('CAR-2', 'Kept', NULL, NULL, 10000, 14000, 1)"));
    Connection other;
    other.open(dbPath());
    // The other workstation writes once the reading is done, just before
    // the writing begins.
    struct Writer {
        Connection* other;
        bool done = false;
    } writer{&other};
    const auto trace = [](unsigned, void* context, void* statement, void*) -> int {
        auto& w = *static_cast<Writer*>(context);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (!w.done && sql && QByteArray(sql).startsWith("BEGIN")) {
            w.done = true;
            w.other->exec(QStringLiteral(
                "UPDATE REMINDER SET ENDODO = 18000, STATUS = 7 WHERE NAME = 'Changed';"
                "UPDATE REMINDER SET STARTODO = NULL, ENDODO = NULL WHERE NAME = 'Both';"
                "INSERT INTO REMINDER (VEHICLEID, NAME, STARTODO, ENDODO, ACTIVE) VALUES "
                "('VAN-1', 'Both', 10000, 14000, 1)"));
        }
        return 0;
    };
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, trace, &writer);
    reminders::UpdateReminder(db, kToday);
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    ASSERT_TRUE(writer.done);
    EXPECT_EQ(values("Changed"), QStringLiteral("-|-|7|-"));
    EXPECT_EQ(values("Kept"), QStringLiteral("3000|4000|75|1"));
    EXPECT_EQ(one("SELECT COUNT(*) FROM REMINDER WHERE NAME = 'Both'"), QStringLiteral("2"));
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
    EXPECT_EQ(one("SELECT COALESCE(GAUGE, '-') FROM REMINDER WHERE ID = 1"), QStringLiteral("-"));
    EXPECT_EQ(one("SELECT GAUGE FROM REMINDER WHERE ID = 2"), QStringLiteral("3"));
    EXPECT_EQ(one("SELECT GAUGE FROM REMINDER WHERE ID = 3"), QStringLiteral("3"));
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
