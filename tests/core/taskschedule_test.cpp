// The schedule rules of recurring tasks on the worked example: a task made
// on 2024-03-01 every 180 days and 15 000 at 42 000, then performed or
// skipped.
#include "core/taskschedule.h"

#include <gtest/gtest.h>

namespace {

using taskschedule::Frequency;
using taskschedule::Schedule;

// 180 days after this date is 2024-08-28, the next date in the cases below.
const QDate kCreated(2024, 3, 1);
const Frequency kBoth{180, 15000.0};

TEST(TaskSchedule, CreationSetsTheNextValuesFromTodayAndTheCurrentOdometer) {
    // A missing odometer and a reading of 0 differ: without a value there is no next odometer,
    // while 0 is a valid start and gives 0 + 15000 = 15000. An interval that is not set leaves its
    // next value empty.
    const struct {
        const char* what;
        Frequency frequency;
        std::optional<double> current;
        // The fields are the last date, the last odometer, the next date and the next odometer.
        Schedule expected;
    } cases[] = {
        {"both", kBoth, 42000.0, {{}, {}, QDate(2024, 8, 28), 57000.0}},
        {"days only", {180, {}}, 42000.0, {{}, {}, QDate(2024, 8, 28), {}}},
        {"distance only", {{}, 15000.0}, 42000.0, {{}, {}, {}, 57000.0}},
        {"no current odometer", kBoth, std::nullopt, {{}, {}, QDate(2024, 8, 28), {}}},
        {"a vehicle without readings", kBoth, 0.0, {{}, {}, QDate(2024, 8, 28), 15000.0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(taskschedule::created(c.frequency, kCreated, c.current), c.expected) << c.what;
}

// Performing counts from what was really done: 2024-08-20 plus 180 days is 2025-02-16, and 56800 +
// 15000 = 71800. Skipping counts from the planned values: 2024-08-28 plus 180 days is 2025-02-24,
// and 57000 + 15000 = 72000, with the last values left as they were.
TEST(TaskSchedule, PerformAndSkipMoveTheNextValuesOn) {
    // The cases start from the next values 2024-08-28 and 57000. Each call returns a new schedule,
    // so one case does not affect another.
    const Schedule made = taskschedule::created(kBoth, kCreated, 42000.0);
    const struct {
        const char* what;
        Schedule got;
        Schedule expected;
    } cases[] = {
        {"performed on both",
         taskschedule::performed(made, kBoth, QDate(2024, 8, 20), 56800.0),
         {QDate(2024, 8, 20), 56800.0, QDate(2025, 2, 16), 71800.0}},
        {"skipped", taskschedule::skipped(made, kBoth), {{}, {}, QDate(2025, 2, 24), 72000.0}},
        {"performed without an odometer keeps the odometer values",
         taskschedule::performed(made, kBoth, QDate(2024, 8, 20), std::nullopt),
         {QDate(2024, 8, 20), {}, QDate(2025, 2, 16), 57000.0}},
        {"performed without a date keeps the dates",
         taskschedule::performed(made, kBoth, std::nullopt, 56800.0),
         {{}, 56800.0, QDate(2024, 8, 28), 71800.0}},
        {"performed without a distance interval sets only the last odometer",
         taskschedule::performed(made, {180, {}}, QDate(2024, 8, 20), 56800.0),
         {QDate(2024, 8, 20), 56800.0, QDate(2025, 2, 16), 57000.0}},
        {"skipped with days only moves only the date",
         taskschedule::skipped(made, {180, {}}),
         {{}, {}, QDate(2025, 2, 24), 57000.0}},
        {"skipped without a next date changes nothing",
         taskschedule::skipped({{}, {}, {}, {}}, kBoth),
         {{}, {}, {}, {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

// The margin itself is included: 15 days before 2024-08-28 is 2024-08-13, which is due, while the
// day before is not. Once due, a task stays due however late it gets.
TEST(TaskSchedule, DueTestsCountTheWarningMarginAndOverdue) {
    const QDate next(2024, 8, 28);
    const struct {
        QDate today;
        bool due;
    } dates[] = {
        {QDate(2024, 8, 12), false},
        {QDate(2024, 8, 13), true}, // 15 days before
        {QDate(2024, 8, 28), true},
        {QDate(2024, 9, 30), true},
    };
    for (const auto& d : dates)
        EXPECT_EQ(taskschedule::dateDue(next, d.today, 15), d.due)
            << d.today.toString().toStdString();
    // A task without a next date is not due even years later, so one scheduled by distance alone
    // is not listed by date.
    EXPECT_FALSE(taskschedule::dateDue(std::nullopt, QDate(2030, 1, 1), 15));

    // With a margin of 500 the warning starts at 57000 - 500 = 56500, so 56499 is still too early.
    // Without a next odometer even a high reading makes nothing due.
    const struct {
        std::optional<double> next;
        double current;
        bool due;
    } odometers[] = {
        {57000.0, 56499.0, false},      {57000.0, 56500.0, true},
        {57000.0, 60000.0, true},       {57000.0, 0.0, false}, // no reading yet
        {std::nullopt, 90000.0, false},
    };
    for (const auto& o : odometers)
        EXPECT_EQ(taskschedule::odometerDue(o.next, o.current, 500), o.due) << o.current;
}

} // namespace
