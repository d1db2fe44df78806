// Services, expenses and recurring tasks made from the task catalogue and
// from recurring tasks, written to a fresh database.
#include "tasks/taskrecords.h"

#include "data/statement.h"
#include "data/value.h"
#include "support/databasetest.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace taskrecords;

// Handed to the functions as today's date. Dates a user enters, such as 2024-02-20, are chosen to
// differ from it so that the two cannot be mixed up unnoticed.
const QDate kToday(2024, 3, 1);
const QDateTime kNow(kToday, QTime(8, 30, 0));

// VAN-1 and CAR-2; the tasks 1 "Oil change" (service, category Engine,
// group Routine, 80 of labor), 2 "Parking" (expense, no price) and 3 with
// an apostrophe in its code; the recurring task 7 of VAN-1 made from task 1
// on 2024-03-01 at 42 000 (180 days, 15 000).
class TaskRecords : public DatabaseTest {
protected:
    // Task 1 already has a recurring task for VAN-1 but none for CAR-2, which gives both the
    // duplicate and the free case. The doubled apostrophe is the SQL way to write one inside a
    // text, so the stored code is O'Brien. GROUP is quoted because it is an SQL keyword.
    TaskRecords() {
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('CAR-2', 1);"
            "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('28', 'Engine', 1), "
            "('45', 'Routine', 1);"
            "INSERT INTO SERVICEITEM (ID, CODE, NAME, CATEGORY, \"GROUP\", TOTALLABPRICE, "
            "TASKTYPE, ACTIVE) VALUES (1, 'SI_000001', 'Oil change', 'Engine', 'Routine', 80, "
            "1, 1), (2, 'SI_000002', 'Parking', NULL, NULL, NULL, 2, 1), "
            "(3, 'O''Brien', 'Wash', NULL, NULL, 5, NULL, 1);"
            "INSERT INTO MAINTENANCE (ID, SICODE, SINAME, VEHICLEID, NAME, FREQDAY, FREQODO, "
            "NEXTDATE, NEXTODO, LABORCOST, TASKTYPE, \"GROUP\", ACTIVE) VALUES (7, 'SI_000001', "
            "'Oil change', 'VAN-1', 'Oil change/Engine (VAN-1)', 180, 15000, '2024-08-28', "
            "57000, 80, 1, 'Routine', 1);"));
    }

    // Reads the task through the code under test. The check is an EXPECT because ASSERT returns
    // without a value and cannot stand in a function that has one; a missing row therefore fails
    // the test and goes on with an empty Task.
    Task task(std::int64_t id) {
        const std::optional<Task> t = readTask(db, id);
        EXPECT_TRUE(t.has_value());
        return t.value_or(Task{});
    }
    // VAN-1 at `current`; the readings asked for are listed.
    Vehicle van(std::optional<double> current, bool readAll = false) {
        // The last member is the callback through which a reading is asked for. It notes the call
        // in `readings` and writes a row through the same database as the record, so the tests can
        // see whether both are kept or dropped together. It captures the fixture, so the Vehicle
        // must not outlive the test.
        return {QStringLiteral("VAN-1"), current, readAll,
                [this](const QString& vehicle, double value, Target source) {
                    readings << QStringLiteral("%1 %2 %3")
                                    .arg(vehicle)
                                    .arg(value)
                                    .arg(source == Target::Service ? "Service" : "Expense");
                    Statement st = db.prepare(QStringLiteral(
                        "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE) VALUES (?, ?, ?)"));
                    st.bind(1, Value(vehicle));
                    st.bind(2, Value(value));
                    st.bind(3, Value(QStringLiteral("2024-03-01")));
                    st.step();
                    // Thrown after the row is written and not before. Otherwise the test for a
                    // failed reading would find ODOREADING empty even if nothing had been rolled
                    // back.
                    if (failReading)
                        throw std::runtime_error("disk full");
                }};
    }

    Stamp stamp{QStringLiteral("admin"), kNow};
    QStringList readings;
    // Set by a test before it performs a task, to make the reading fail after the record has been
    // started.
    bool failReading = false;
};

// A task without a type counts as a service. Types other than 1 and 2 have no target, which the
// callers have to treat as nothing to make.
TEST_F(TaskRecords, TaskTypesDecideWhatIsMade) {
    EXPECT_EQ(targetOf(std::nullopt), Target::Service);
    EXPECT_EQ(targetOf(1), Target::Service);
    EXPECT_EQ(targetOf(2), Target::Expense);
    EXPECT_EQ(targetOf(3), std::nullopt);
    EXPECT_EQ(targetOf(4), std::nullopt);
}

TEST_F(TaskRecords, AReadingIsWantedAboveTheCurrentOdometerOrWithReadAll) {
    // The entered odometer has to be strictly above the current one, so 1 000 over 1 000 wants no
    // reading. Without a current odometer there is nothing to be above, so 900 is not wanted
    // either. readAll lifts both limits, but it cannot make a reading when no odometer was
    // entered, as the last row shows.
    const struct {
        std::optional<double> odometer, current;
        bool readAll, wanted;
    } cases[] = {
        {1200.0, 1000.0, false, true},     {1000.0, 1000.0, false, false},
        {1000.0, 1000.0, true, true},      {900.0, std::nullopt, false, false},
        {900.0, std::nullopt, true, true}, {std::nullopt, 1000.0, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readingWanted(c.odometer, c.current, c.readAll), c.wanted)
            << c.odometer.value_or(-1) << " over " << c.current.value_or(-1) << " " << c.readAll;
}

TEST_F(TaskRecords, PerformingATaskWritesAServiceOrAnExpenseWithItsOrigin) {
    // The braces hold what the user entered: the odometer, the date and whether the record is
    // closed. The entered date of 2024-02-20 becomes DATE, while the due date of this open service
    // is today, 2024-03-01. MID 14 with SID 1 leads back to the catalogue task, and TYPE is 2 here
    // against 1 for a service made from a recurring task.
    const std::int64_t service = performTask(db, task(1), Target::Service, van(42000.0),
                                             {56800.0, QDate(2024, 2, 20), false}, kToday, stamp);
    EXPECT_EQ(one(QStringLiteral("SELECT DATE || '|' || VEHICLEID || '|' || ODOMETER || '|' || "
                                 "NAME || '|' || SICODE || '|' || SINAME || '|' || MID || '|' || "
                                 "SID || '|' || LABORCOST || '|' || TYPE || '|' || CLOSED || "
                                 "'|' || DUEDATE || '|' || \"GROUP\" || '|' || CREATEDBY FROM "
                                 "SERVICE WHERE ID = %1")
                      .arg(service)),
              QStringLiteral("2024-02-20|VAN-1|56800.0|Oil change|SI_000001|Oil change|14|1|"
                             "80.0|2|0|2024-03-01|Routine|admin"));
    // 56 800 is above the current 42 000, so exactly one reading is asked for, with the service as
    // its source.
    EXPECT_EQ(readings, QStringList{QStringLiteral("VAN-1 56800 Service")});

    // A closed expense of a task without a price, and no odometer.
    readings.clear();
    // Nothing but the closed mark is entered, so the date falls back to today and the odometer
    // stays null. The missing price is written as a total of 0 and not as null. readAll is on to
    // show that even then a reading needs an odometer.
    const std::int64_t expense = performTask(db, task(2), Target::Expense, van(42000.0, true),
                                             {std::nullopt, std::nullopt, true}, kToday, stamp);
    EXPECT_EQ(one(QStringLiteral("SELECT DATE || '|' || COALESCE(ODOMETER, '-') || '|' || NAME "
                                 "|| '|' || MID || '|' || SID || '|' || TOTAL || '|' || CLOSED "
                                 "|| '|' || COALESCE(REMINDER, '-') FROM EXPENSE WHERE ID = %1")
                      .arg(expense)),
              QStringLiteral("2024-03-01|-|Parking|14|2|0.0|1|-"));
    EXPECT_TRUE(readings.isEmpty());
}

TEST_F(TaskRecords, AFailedReadingLeavesNoRecordBehind) {
    // The current 1 000 is below the entered 56 800, so a reading is asked for and the callback
    // throws. Both counts are 0 afterwards because the record and its reading are undone as one,
    // and the exception still reaches the caller.
    failReading = true;
    EXPECT_ANY_THROW(performTask(db, task(1), Target::Service, van(1000.0),
                                 {56800.0, std::nullopt, false}, kToday, stamp));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SERVICE")), QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM ODOREADING")), QStringLiteral("0"));

    // A recurring task has a third thing to undo, its schedule. NEXTODO is still 57 000; had the
    // move been kept, it would be 56 800 plus 15 000, which is 71 800.
    EXPECT_ANY_THROW(
        performRecurringTask(db, 7, van(1000.0), {56800.0, kToday, false}, kToday, stamp));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM SERVICE")), QStringLiteral("0"));
    // Read alone the column gives 57000. Joined to other text by SQLite, as in the other queries,
    // the same real is written 57000.0.
    EXPECT_EQ(one(QStringLiteral("SELECT NEXTODO FROM MAINTENANCE WHERE ID = 7")),
              QStringLiteral("57000"));
}

TEST_F(TaskRecords, ARecurringTaskIsMadeOncePerVehicleWithItsSchedule) {
    // The braces hold the frequencies, days and then distance; the flag after them is the active
    // state. The recurring task of VAN-1 made from the same task does not stand in the way, as a
    // duplicate is a matter of task and vehicle together.
    const Created made = createRecurringTask(db, task(1), QStringLiteral("CAR-2"), {180, 15000.0},
                                             true, kToday, 42000.0, stamp);
    // An ASSERT, because the id is only of use when a row was created and the query below depends
    // on it.
    ASSERT_EQ(made.outcome, CreateOutcome::Created);
    // 2024-03-01 plus 180 days is 2024-08-28, and 42 000 plus 15 000 is 57 000. The two dashes at
    // the end are the last date and last odometer, both null until the task is first performed.
    EXPECT_EQ(one(QStringLiteral("SELECT SICODE || '|' || SINAME || '|' || VEHICLEID || '|' || "
                                 "NAME || '|' || FREQDAY || '|' || FREQODO || '|' || TASKTYPE || "
                                 "'|' || NEXTDATE || '|' || NEXTODO || '|' || LABORCOST || '|' || "
                                 "ACTIVE || '|' || \"GROUP\" || '|' || COALESCE(LASTDATE, '-') "
                                 "|| COALESCE(LASTODO, '-') FROM MAINTENANCE WHERE ID = %1")
                      .arg(made.id)),
              QStringLiteral("SI_000001|Oil change|CAR-2|Oil change/Engine (CAR-2)|180|15000.0|1|"
                             "2024-08-28|57000.0|80.0|1|Routine|--"));

    // The fixture already holds this task for VAN-1 as row 7. Giving days only is a valid
    // frequency, so the outcome is Duplicate and not NoFrequency.
    EXPECT_EQ(createRecurringTask(db, task(1), QStringLiteral("VAN-1"), {180, {}}, true, kToday,
                                  42000.0, stamp)
                  .outcome,
              CreateOutcome::Duplicate);
    // Task 2 has no recurring task yet, so the missing frequencies are the only reason for the
    // refusal.
    EXPECT_EQ(
        createRecurringTask(db, task(2), QStringLiteral("VAN-1"), {}, true, kToday, 42000.0, stamp)
            .outcome,
        CreateOutcome::NoFrequency);

    // The code is bound: an apostrophe in it is a code like any other, and
    // an empty category leaves nothing between the slash and the blank.
    const Created wash = createRecurringTask(db, task(3), QStringLiteral("VAN-1"), {{}, 500.0},
                                             false, kToday, std::nullopt, stamp);
    ASSERT_EQ(wash.outcome, CreateOutcome::Created);
    EXPECT_EQ(one(QStringLiteral("SELECT NAME || '|' || COALESCE(NEXTDATE, '-') || '|' || "
                                 "COALESCE(NEXTODO, '-') || '|' || ACTIVE FROM MAINTENANCE "
                                 "WHERE ID = %1")
                      .arg(wash.id)),
              QStringLiteral("Wash/ (VAN-1)|-|-|0"));
    // The same call again finds the row just made. That row is inactive and its code contains an
    // apostrophe, and neither keeps it from counting as a duplicate.
    EXPECT_EQ(createRecurringTask(db, task(3), QStringLiteral("VAN-1"), {{}, 500.0}, false, kToday,
                                  std::nullopt, stamp)
                  .outcome,
              CreateOutcome::Duplicate);
}

TEST_F(TaskRecords, PerformingARecurringTaskWritesTheServiceAndMovesTheScheduleOn) {
    // Performed on 2024-08-20 at 56 800, before the task was due. kToday stays at 2024-03-01, so
    // the entered date and today can be told apart in the rows below.
    const Performed done = performRecurringTask(
        db, 7, van(42000.0), {56800.0, QDate(2024, 8, 20), false}, kToday, stamp);
    ASSERT_EQ(done.outcome, PerformOutcome::Performed);
    ASSERT_EQ(done.target, Target::Service);
    // DUEODOMETER is the 57 000 the task was due at before it moved on. The service is open, so
    // its due date is today and not the former next date. MID 15 with SID 7 leads back to the
    // recurring task, while SICODE and SINAME still name the catalogue task behind it.
    EXPECT_EQ(one(QStringLiteral("SELECT DATE || '|' || ODOMETER || '|' || NAME || '|' || PMNAME "
                                 "|| '|' || SICODE || '|' || SINAME || '|' || PMCODE || '|' || "
                                 "MID || '|' || SID || '|' || LABORCOST || '|' || TYPE || '|' || "
                                 "DUEODOMETER || '|' || DUEDATE || '|' || CLOSED || '|' || "
                                 "\"GROUP\" FROM SERVICE WHERE ID = %1")
                      .arg(done.id)),
              QStringLiteral("2024-08-20|56800.0|Oil change/Engine (VAN-1)|Oil change/Engine "
                             "(VAN-1)|SI_000001|Oil change|PM-7|15|7|80.0|1|57000.0|2024-03-01|0|"
                             "Routine"));
    // The next values count from what was entered: 2024-08-20 plus 180 days is 2025-02-16, and 56
    // 800 plus 15 000 is 71 800. The user of the stamp is noted as the one who changed the row.
    EXPECT_EQ(one(QStringLiteral("SELECT LASTDATE || '|' || LASTODO || '|' || NEXTDATE || '|' || "
                                 "NEXTODO || '|' || MODIFIEDBY FROM MAINTENANCE WHERE ID = 7")),
              QStringLiteral("2024-08-20|56800.0|2025-02-16|71800.0|admin"));
    EXPECT_EQ(readings, QStringList{QStringLiteral("VAN-1 56800 Service")});
}

TEST_F(TaskRecords, PerformOutcomesOfARecurringTask) {
    // Closed: the service is due on the former next date.
    const Performed closed = performRecurringTask(
        db, 7, van(60000.0), {std::nullopt, QDate(2024, 8, 20), true}, kToday, stamp);
    EXPECT_EQ(one(QStringLiteral("SELECT DUEDATE || '|' || COALESCE(ODOMETER, '-') FROM SERVICE "
                                 "WHERE ID = %1")
                      .arg(closed.id)),
              QStringLiteral("2024-08-28|-"));
    EXPECT_EQ(one(QStringLiteral("SELECT COALESCE(LASTODO, '-') || '|' || NEXTODO FROM "
                                 "MAINTENANCE WHERE ID = 7")),
              QStringLiteral("-|57000.0"));
    EXPECT_TRUE(readings.isEmpty());

    // Neither a date nor an odometer: the outcome is MissingData. One of the two is enough, as the
    // calls before and after this one show.
    EXPECT_EQ(
        performRecurringTask(db, 7, van(1.0), {std::nullopt, std::nullopt, false}, kToday, stamp)
            .outcome,
        PerformOutcome::MissingData);

    // An expense type makes an expense; any other type makes nothing.
    db.exec(QStringLiteral("UPDATE MAINTENANCE SET TASKTYPE = 2, LABORCOST = NULL"));
    // 700 is above the current odometer of 1, so a reading is asked for, this time with the
    // expense as its source. The expense is open and gets today as its reminder, and its missing
    // price becomes a total of 0.
    const Performed expense =
        performRecurringTask(db, 7, van(1.0), {700.0, std::nullopt, false}, kToday, stamp);
    EXPECT_EQ(expense.target, Target::Expense);
    EXPECT_EQ(one(QStringLiteral("SELECT MID || '|' || SID || '|' || TOTAL || '|' || REMINDER "
                                 "FROM EXPENSE WHERE ID = %1")
                      .arg(expense.id)),
              QStringLiteral("15|7|0.0|2024-03-01"));
    EXPECT_EQ(readings, QStringList{QStringLiteral("VAN-1 700 Expense")});

    db.exec(QStringLiteral("UPDATE MAINTENANCE SET TASKTYPE = 3"));
    // The expense above set LASTODO, so there is a value to compare with. Type 3 has no target,
    // and the call with 900 must neither write a record nor move the schedule.
    const QString before = one(QStringLiteral("SELECT LASTODO FROM MAINTENANCE"));
    EXPECT_EQ(performRecurringTask(db, 7, van(1.0), {900.0, kToday, false}, kToday, stamp).outcome,
              PerformOutcome::NoTarget);
    EXPECT_EQ(one(QStringLiteral("SELECT LASTODO FROM MAINTENANCE")), before);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM EXPENSE")), QStringLiteral("1"));
}

TEST_F(TaskRecords, SkippingMovesOnlyTheNextValues) {
    // The next values move on from themselves: 2024-08-28 plus 180 days is 2025-02-24, and 57 000
    // plus 15 000 is 72 000. No odometer or date is passed in, and LASTDATE stays null.
    ASSERT_TRUE(skipRecurringTask(db, 7, stamp));
    EXPECT_EQ(one(QStringLiteral("SELECT NEXTDATE || '|' || NEXTODO || '|' || "
                                 "COALESCE(LASTDATE, '-') FROM MAINTENANCE WHERE ID = 7")),
              QStringLiteral("2025-02-24|72000.0|-"));
    // No recurring task has the ID 99, which is told by false and not by an exception.
    EXPECT_FALSE(skipRecurringTask(db, 99, stamp));
}

} // namespace
