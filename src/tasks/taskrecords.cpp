/*
 * Reads tasks and recurring tasks and turns them into SERVICE, EXPENSE and MAINTENANCE rows. A
 * perform collects column and value pairs, first those of commonColumns and then those of its
 * target, adds the stamps and inserts the row. After that the odometer callback runs and, for a
 * recurring task, the schedule is moved on. The writing functions each open their own Transaction
 * and commit as the last step before returning success, so an exception or an early return on the
 * way leaves without a commit.
 */
#include "tasks/taskrecords.h"

#include "base/costorigin.h"
#include "core/dateformat.h"
#include "data/connection.h"
#include "data/insertrow.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/value.h"

#include <vector>

namespace taskrecords {

namespace {

// Dates are stored as text in the form that dateOf reads back, so the two have to change together:
// 5 March 2024 becomes 2024-03-05.
QString storedDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QDate> dateOf(const Value& v) {
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Only the first ten characters count, so a stored "2024-03-05 14:30:00" still gives its date.
    // Text that is no date is treated like an empty column.
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<std::int64_t> integerOf(const Value& v) {
    const std::optional<double> n = v.number();
    if (!n)
        return std::nullopt;
    // The cast cuts off a fraction: 2.9 becomes 2.
    return static_cast<std::int64_t>(*n);
}

// Only a missing number becomes NULL; a 0 is stored as 0.
Value orNull(const std::optional<double>& v) {
    return v ? Value(*v) : Value();
}
Value orNull(const std::optional<QDate>& v) {
    return v ? Value(storedDate(*v)) : Value();
}
// The text is not trimmed, so one made of blanks is stored as it is.
Value orNull(const QString& text) {
    return text.isEmpty() ? Value() : Value(text);
}

void registerIfWanted(const Vehicle& vehicle, const std::optional<double>& odometer,
                      Target target) {
    // The callback may be unset, which turns registration off. readingWanted is false for a
    // missing odometer, and that is what allows it to be dereferenced in the call.
    if (vehicle.registerReading &&
        readingWanted(odometer, vehicle.currentOdometer, vehicle.readAll))
        vehicle.registerReading(vehicle.id, *odometer, target);
}

// The columns a service and an expense made from a task or a recurring
// task share.
std::vector<NewColumn> commonColumns(const Vehicle& vehicle, const Performance& performance,
                                     const QDate& today, const QString& name, int module,
                                     std::int64_t source) {
    // Without a typed date the row takes today, while a missing odometer is stored as NULL.
    return {{QStringLiteral("DATE"), Value(storedDate(performance.date.value_or(today)))},
            {QStringLiteral("VEHICLEID"), orNull(vehicle.id)},
            {QStringLiteral("ODOMETER"), orNull(performance.odometer)},
            {QStringLiteral("NAME"), Value(name)},
            {QStringLiteral("MID"), Value(module)},
            {QStringLiteral("SID"), Value(source)},
            {QStringLiteral("CLOSED"), Value(performance.closed)}};
}

} // namespace

std::optional<Target> targetOf(const std::optional<std::int64_t>& taskType) {
    if (!taskType || *taskType == 1)
        return Target::Service;
    if (*taskType == 2)
        return Target::Expense;
    // A stored type of 3, for example, ends here, and performRecurringTask then answers NoTarget.
    return std::nullopt;
}

std::optional<Task> readTask(Connection& db, std::int64_t id) {
    // The columns are read by position further down, so the order of this list and the indexes
    // have to stay in step. GROUP is quoted because it is an SQL keyword.
    Statement st = db.prepare(
        QStringLiteral("SELECT ID, CODE, NAME, CATEGORY, \"GROUP\", TOTALLABPRICE, TASKTYPE, "
                       "ACTIVE FROM SERVICEITEM WHERE ID = ?"));
    // Parameters are numbered from 1, the values of a row from 0.
    st.bind(1, Value(id));
    if (!st.step())
        return std::nullopt;
    Task t;
    t.id = st.value(0).toInt64(0);
    t.code = st.value(1).toString();
    t.name = st.value(2).toString();
    t.category = st.value(3).toString();
    t.group = st.value(4).toString();
    t.laborCost = st.value(5).number();
    t.type = integerOf(st.value(6));
    t.active = st.value(7).isTrue();
    return t;
}

std::optional<RecurringTask> readRecurringTask(Connection& db, std::int64_t id) {
    // Read by position as in readTask: a column added in the middle shifts the indexes of those
    // after it.
    Statement st = db.prepare(QStringLiteral(
        "SELECT ID, SICODE, SINAME, VEHICLEID, NAME, FREQDAY, FREQODO, LASTDATE, LASTODO, "
        "NEXTDATE, NEXTODO, LABORCOST, TASKTYPE, \"GROUP\", ACTIVE FROM MAINTENANCE WHERE ID = ?"));
    st.bind(1, Value(id));
    if (!st.step())
        return std::nullopt;
    RecurringTask r;
    r.id = st.value(0).toInt64(0);
    r.code = st.value(1).toString();
    r.taskName = st.value(2).toString();
    r.vehicle = st.value(3).toString();
    r.name = st.value(4).toString();
    // An empty FREQDAY leaves the day interval unset, which is not the same as an interval of 0
    // days.
    if (const auto days = integerOf(st.value(5)))
        r.frequency.days = static_cast<int>(*days);
    r.frequency.distance = st.value(6).number();
    r.schedule.lastDate = dateOf(st.value(7));
    r.schedule.lastOdometer = st.value(8).number();
    r.schedule.nextDate = dateOf(st.value(9));
    r.schedule.nextOdometer = st.value(10).number();
    r.laborCost = st.value(11).number();
    r.type = integerOf(st.value(12));
    r.group = st.value(13).toString();
    r.active = st.value(14).isTrue();
    return r;
}

bool readingWanted(const std::optional<double>& odometer,
                   const std::optional<double>& currentOdometer, bool readAll) {
    if (!odometer)
        return false;
    // The comparison is strict: with a current odometer of 50000, a typed 50001 gives a reading,
    // but 50000 does so only with readAll. If the current odometer is unknown, readAll decides
    // alone.
    if (currentOdometer && *currentOdometer < *odometer)
        return true;
    return readAll;
}

// The caller chooses the target; task.type is not looked at here. The task is used as it was
// passed in and is not read again inside the transaction.
std::int64_t performTask(Connection& db, const Task& task, Target target, const Vehicle& vehicle,
                         const Performance& performance, const QDate& today, const Stamp& stamp) {
    Transaction transaction(db);
    std::vector<NewColumn> columns =
        commonColumns(vehicle, performance, today, task.name, costorigin::Task, task.id);
    std::int64_t id = 0;
    if (target == Target::Service) {
        columns.push_back({QStringLiteral("SICODE"), Value(task.code)});
        columns.push_back({QStringLiteral("SINAME"), Value(task.name)});
        // A service keeps an unknown cost as NULL, whereas the expense branch writes a TOTAL of 0.
        columns.push_back({QStringLiteral("LABORCOST"), orNull(task.laborCost)});
        columns.push_back({QStringLiteral("TYPE"), Value(QStringLiteral("2"))});
        // An open service is due today even if another date was typed for it; a closed one gets no
        // DUEDATE.
        if (!performance.closed)
            columns.push_back({QStringLiteral("DUEDATE"), Value(storedDate(today))});
        // An empty group leaves the column out of the insert instead of setting it to NULL.
        if (!task.group.isEmpty())
            columns.push_back({QStringLiteral("GROUP"), Value(task.group)});
        addNewRowStamps(columns, stamp.user, stamp.now);
        id = insertRow(db, QStringLiteral("SERVICE"), columns);
    } else {
        columns.push_back({QStringLiteral("TOTAL"), Value(task.laborCost.value_or(0.0))});
        if (!performance.closed)
            columns.push_back({QStringLiteral("REMINDER"), Value(storedDate(today))});
        addNewRowStamps(columns, stamp.user, stamp.now);
        id = insertRow(db, QStringLiteral("EXPENSE"), columns);
    }
    // This has to stay between the insert and the commit: if the registration throws, the new row
    // is not kept either.
    registerIfWanted(vehicle, performance.odometer, target);
    transaction.commit();
    return id;
}

Created createRecurringTask(Connection& db, const Task& task, const QString& vehicle,
                            const taskschedule::Frequency& frequency, bool active,
                            const QDate& today, const std::optional<double>& currentOdometer,
                            const Stamp& stamp) {
    Transaction transaction(db);
    Statement same =
        db.prepare(QStringLiteral("SELECT ID FROM MAINTENANCE WHERE SICODE = ? AND VEHICLEID = ?"));
    // The search runs in the same transaction as the insert it guards.
    same.bind(1, Value(task.code));
    same.bind(2, Value(vehicle));
    // Tested before the frequency, so a request that fails both tests is reported as Duplicate.
    // Both early returns come before any write.
    if (same.step())
        return {CreateOutcome::Duplicate, 0};
    // One interval is enough, for example 180 days without a distance.
    if (!frequency.days && !frequency.distance)
        return {CreateOutcome::NoFrequency, 0};
    const taskschedule::Schedule next = taskschedule::created(frequency, today, currentOdometer);
    // For a task "Oil change" of category "Engine" and the vehicle "VAN1", NAME becomes "Oil
    // change/Engine (VAN1)". SINAME keeps the bare task name.
    std::vector<NewColumn> columns = {
        {QStringLiteral("SICODE"), Value(task.code)},
        {QStringLiteral("SINAME"), Value(task.name)},
        {QStringLiteral("VEHICLEID"), orNull(vehicle)},
        {QStringLiteral("NAME"), Value(task.name + QLatin1Char('/') + task.category +
                                       QStringLiteral(" (") + vehicle + QLatin1Char(')'))},
        {QStringLiteral("FREQDAY"),
         frequency.days ? Value(static_cast<std::int64_t>(*frequency.days)) : Value()},
        {QStringLiteral("FREQODO"), orNull(frequency.distance)},
        {QStringLiteral("TASKTYPE"), task.type ? Value(*task.type) : Value()},
        {QStringLiteral("NEXTDATE"), orNull(next.nextDate)},
        {QStringLiteral("NEXTODO"), orNull(next.nextOdometer)},
        {QStringLiteral("LABORCOST"), orNull(task.laborCost)},
        {QStringLiteral("ACTIVE"), Value(active)},
        {QStringLiteral("GROUP"), orNull(task.group)}};
    addNewRowStamps(columns, stamp.user, stamp.now);
    const std::int64_t id = insertRow(db, QStringLiteral("MAINTENANCE"), columns);
    transaction.commit();
    return {CreateOutcome::Created, id};
}

Performed performRecurringTask(Connection& db, std::int64_t recurringTask, const Vehicle& vehicle,
                               const Performance& performance, const QDate& today,
                               const Stamp& stamp) {
    // Tested before the transaction is opened, so nothing is read or locked for it. The
    // Target::Service in this result and in the NoTarget one only fills the field and says nothing
    // about the task.
    if (!performance.odometer && !performance.date)
        return {PerformOutcome::MissingData, Target::Service, 0};
    Transaction transaction(db);
    const std::optional<RecurringTask> task = readRecurringTask(db, recurringTask);
    // A recurring task that no longer exists and one whose type makes nothing both give an empty
    // target, so both end as NoTarget. Past the test below, task is known to hold a value.
    const std::optional<Target> target = task ? targetOf(task->type) : std::nullopt;
    if (!target)
        return {PerformOutcome::NoTarget, Target::Service, 0};

    std::vector<NewColumn> columns =
        commonColumns(vehicle, performance, today, task->name, costorigin::RecurringTask, task->id);
    std::int64_t id = 0;
    if (*target == Target::Service) {
        // PMNAME is the recurring task's own name, SINAME the name of the catalogue task it was
        // made from.
        columns.push_back({QStringLiteral("PMNAME"), Value(task->name)});
        columns.push_back({QStringLiteral("SICODE"), Value(task->code)});
        columns.push_back({QStringLiteral("SINAME"), Value(task->taskName)});
        // The recurring task with ID 12 gives "PM-12".
        columns.push_back(
            {QStringLiteral("PMCODE"), Value(QStringLiteral("PM-") + QString::number(task->id))});
        columns.push_back({QStringLiteral("LABORCOST"), orNull(task->laborCost)});
        columns.push_back({QStringLiteral("TYPE"), Value(QStringLiteral("1"))});
        // This is the value from before the schedule moves on: a task due at 60000 and performed
        // at 60350 gives a DUEODOMETER of 60000.
        if (task->schedule.nextOdometer)
            columns.push_back({QStringLiteral("DUEODOMETER"), Value(*task->schedule.nextOdometer)});
        // An open service is due today; a closed one keeps the due date it
        // was done for.
        columns.push_back({QStringLiteral("DUEDATE"), performance.closed
                                                          ? orNull(task->schedule.nextDate)
                                                          : Value(storedDate(today))});
        if (!task->group.isEmpty())
            columns.push_back({QStringLiteral("GROUP"), Value(task->group)});
        addNewRowStamps(columns, stamp.user, stamp.now);
        id = insertRow(db, QStringLiteral("SERVICE"), columns);
    } else {
        // TOTAL gets a number even when the task has no cost.
        columns.push_back({QStringLiteral("TOTAL"), Value(task->laborCost.value_or(0.0))});
        if (!performance.closed)
            columns.push_back({QStringLiteral("REMINDER"), Value(storedDate(today))});
        addNewRowStamps(columns, stamp.user, stamp.now);
        id = insertRow(db, QStringLiteral("EXPENSE"), columns);
    }
    // Runs before the schedule update, so a failing registration leaves the stored schedule as it
    // was too.
    registerIfWanted(vehicle, performance.odometer, *target);

    // The schedule gets the date and odometer as typed, without the fallback to today. If only an
    // odometer was given, the new row is dated today, but performed receives no date.
    const taskschedule::Schedule moved = taskschedule::performed(
        task->schedule, task->frequency, performance.date, performance.odometer);
    Statement update = db.prepare(QStringLiteral(
        "UPDATE MAINTENANCE SET LASTDATE = ?, LASTODO = ?, NEXTDATE = ?, NEXTODO = ?, "
        "MODIFIEDBY = ?, MODIFIEDON = ? WHERE ID = ?"));
    // The bindings follow the order of the question marks, with the ID for the WHERE last. The
    // creator stamps are not touched, since the row is only changed.
    update.bind(1, orNull(moved.lastDate));
    update.bind(2, orNull(moved.lastOdometer));
    update.bind(3, orNull(moved.nextDate));
    update.bind(4, orNull(moved.nextOdometer));
    update.bind(5, orNull(stamp.user));
    update.bind(6, Value(storedDateTime(stamp.now)));
    update.bind(7, Value(task->id));
    update.step();
    transaction.commit();
    return {PerformOutcome::Performed, *target, id};
}

bool skipRecurringTask(Connection& db, std::int64_t recurringTask, const Stamp& stamp) {
    Transaction transaction(db);
    const std::optional<RecurringTask> task = readRecurringTask(db, recurringTask);
    // The row is read inside the transaction, so a task deleted in the meantime ends here without
    // a write.
    if (!task)
        return false;
    const taskschedule::Schedule moved = taskschedule::skipped(task->schedule, task->frequency);
    // LASTDATE and LASTODO are left out on purpose of the skip: nothing was performed, so only the
    // next values and the modifier stamps change.
    Statement update = db.prepare(
        QStringLiteral("UPDATE MAINTENANCE SET NEXTDATE = ?, NEXTODO = ?, MODIFIEDBY = ?, "
                       "MODIFIEDON = ? WHERE ID = ?"));
    update.bind(1, orNull(moved.nextDate));
    update.bind(2, orNull(moved.nextOdometer));
    update.bind(3, orNull(stamp.user));
    update.bind(4, Value(storedDateTime(stamp.now)));
    update.bind(5, Value(task->id));
    update.step();
    transaction.commit();
    return true;
}

} // namespace taskrecords
