/*
 * Keeps the computed columns of REMINDER (DUE, MAXIMUM, STATUS, RUN) in step with the day and the
 * odometer readings, and answers the Main page's questions about the list and the gauges.
 * UpdateReminder reads and computes everything first, then writes in one transaction. Its updates
 * repeat the values read in their WHERE clause, so a row changed in between is left alone.
 * LastRecompute remembers the state of the database after a run, which lets recomputeWhenStale
 * skip a run that would find the same input.
 */
#include "reminders/reminders.h"

#include "core/reminderstatus.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/value.h"
#include "data/writelog.h"

#include <QSet>
#include <QStringList>

#include <vector>

namespace reminders {

namespace {

// Only the first ten characters, yyyy-MM-dd, are read, so a time of day after them is ignored.
// Text that is no date gives an invalid QDate, the same as null.
QDate storedDate(const Value& v) {
    if (v.isNull())
        return {};
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// A row of both kinds as read: it becomes a date row and a new odometer row.
struct Mixed {
    // Kept as the Values that were read, because UpdateReminder binds them again to check that the
    // row is still the same.
    Value id, vehicle, name, startDate, startOdo, endOdo, active;
    bool activeInSql = false; // what "WHERE ACTIVE" makes of `active`
};

// An active row as read, with the values it holds now.
struct Stored {
    Value id, vehicle, startDate, endDate, startOdo, endOdo;
    Value due, maximum, status, run;
};

// Finds rows with both a start date and a start odometer, active or not; the end values may be
// missing. The CASE lets the database decide what counts as active, by the same rule as WHERE
// ACTIVE.
std::vector<Mixed> readMixed(Connection& db) {
    std::vector<Mixed> mixed;
    Statement find = db.prepare(
        QStringLiteral("SELECT ID, VEHICLEID, NAME, STARTDATE, STARTODO, ENDODO, ACTIVE, "
                       "CASE WHEN ACTIVE THEN 1 ELSE 0 END FROM REMINDER "
                       "WHERE STARTDATE IS NOT NULL AND STARTODO IS NOT NULL ORDER BY ID"));
    while (find.step())
        mixed.push_back({find.value(0), find.value(1), find.value(2), find.value(3), find.value(4),
                         find.value(5), find.value(6), find.value(7).toInt64(0) != 0});
    return mixed;
}

// Active rows that are about to be split are in this list too, so UpdateReminder has to recognise
// them by ID.
std::vector<Stored> readActive(Connection& db) {
    std::vector<Stored> rows;
    Statement st = db.prepare(
        QStringLiteral("SELECT ID, VEHICLEID, STARTDATE, ENDDATE, STARTODO, ENDODO, DUE, MAXIMUM, "
                       "STATUS, RUN FROM REMINDER WHERE ACTIVE ORDER BY ID"));
    while (st.step())
        rows.push_back({st.value(0), st.value(1), st.value(2), st.value(3), st.value(4),
                        st.value(5), st.value(6), st.value(7), st.value(8), st.value(9)});
    return rows;
}

// The values of a row of these dates and odometers: the date kind's, then
// the odometer kind's, which win (only with both odometers and a reading).
std::optional<reminderstatus::Computed> computed(const Value& startDate, const Value& endDate,
                                                 const Value& startOdo, const Value& endOdo,
                                                 const QString& vehicle, Odometers& odometers,
                                                 const QDate& today) {
    std::optional<reminderstatus::Computed> values =
        reminderstatus::dateStatus(storedDate(startDate), storedDate(endDate), today);
    // The odometer is looked up only inside this branch, so a row with dates alone costs no query
    // for readings.
    if (!startOdo.isNull() && !endOdo.isNull()) {
        const auto byOdometer = reminderstatus::odometerStatus(
            startOdo.toDouble(0), endOdo.toDouble(0), odometers.of(vehicle));
        if (byOdometer)
            values = byOdometer;
    }
    // Empty when neither kind gives values; UpdateReminder then leaves an existing row's stored
    // values alone.
    return values;
}

// All four must match; one differing column is enough to have the row written again.
bool holds(const Stored& row, const reminderstatus::Computed& values) {
    return row.due == Value(values.due) && row.maximum == Value(values.maximum) &&
           row.status == Value(values.status) && row.run == Value(values.run);
}

} // namespace

double currentOdometer(Connection& connection, const QString& vehicle) {
    // The condition on ODOMETER lets the engine take the highest entry of
    // the vehicle's part of the index over (VEHICLEID, ODOMETER), which
    // holds only rows with an odometer; MAX() leaves NULL out anyway.
    Statement st = connection.prepare(QStringLiteral(
        "SELECT MAX(ODOMETER) FROM ODOREADING WHERE VEHICLEID = ? AND ODOMETER IS NOT NULL"));
    st.bind(1, Value(vehicle));
    // An aggregate query returns one row even when the vehicle has no readings. Its value is then
    // NULL, which the fallback turns into 0.
    if (!st.step())
        return 0;
    return st.value(0).toDouble(0);
}

// Asks the database once per vehicle and keeps the answer, 0 included: three reminders of one
// vehicle cost one query. A reading entered later is not noticed, so each run makes its own
// object.
double Odometers::of(const QString& vehicle) {
    const auto it = known_.constFind(vehicle);
    if (it != known_.constEnd())
        return *it;
    const double odometer = currentOdometer(connection_, vehicle);
    known_.insert(vehicle, odometer);
    return odometer;
}

namespace {

// A write to one of these tables makes the last run stale.
const QStringList& readByUpdateReminder() {
    static const QStringList tables = {QStringLiteral("REMINDER"), QStringLiteral("VEHICLE"),
                                       QStringLiteral("ODOREADING")};
    return tables;
}

} // namespace

// open_ is 0 until the first note(), so a new object never holds. After that, another opening of
// the database, another day, a logged write to one of the tables or a changed data version each
// make the run stale. The day counts because date reminders move on without any write.
bool LastRecompute::holds(Connection& connection, const QDate& today) const {
    return open_ != 0 && open_ == connection.opens() && day_ == today &&
           !connection.writes().writtenSince(readByUpdateReminder(), writes_) &&
           connection.dataVersion() == dataVersion_;
}

void LastRecompute::note(Connection& connection, const QDate& today) {
    open_ = connection.opens();
    day_ = today;
    writes_ = connection.writes().now();
    dataVersion_ = connection.dataVersion();
}

// The state is noted after the run because the run itself writes to REMINDER; noted before, those
// writes would make the next call compute everything again. If UpdateReminder throws, nothing is
// noted and the next call tries again.
void LastRecompute::recomputeWhenStale(Connection& connection, const QDate& today) {
    if (holds(connection, today))
        return;
    UpdateReminder(connection, today);
    note(connection, today);
}

// Returns false when there was nothing to write, and true once the transaction is committed, even
// if the checks in the statements left some rows untouched.
bool UpdateReminder(Connection& connection, const QDate& today) {
    // Reading: the rows to split, the active rows and the odometers they
    // need, with no transaction open.
    const std::vector<Mixed> mixed = readMixed(connection);
    const std::vector<Stored> active = readActive(connection);
    Odometers odometers(connection);

    QSet<std::int64_t> split;
    for (const Mixed& m : mixed)
        split.insert(m.id.toInt64(0));
    // The new odometer row of each split, with its values when it is active.
    std::vector<std::optional<reminderstatus::Computed>> added;
    // Runs parallel to mixed: added[i] belongs to mixed[i], so an inactive row gets an empty entry
    // instead of being skipped. Passing no dates leaves only the odometer kind.
    for (const Mixed& m : mixed)
        added.push_back(m.activeInSql ? computed({}, {}, m.startOdo, m.endOdo, m.vehicle.toString(),
                                                 odometers, today)
                                      : std::nullopt);
    struct Update {
        // Points into active, which must not change while updates is in use.
        const Stored* row;
        bool wasSplit;
        reminderstatus::Computed values;
    };
    std::vector<Update> updates;
    for (const Stored& row : active) {
        // A row that is split keeps its dates only.
        const bool wasSplit = split.contains(row.id.toInt64(0));
        const auto values =
            computed(row.startDate, row.endDate, wasSplit ? Value() : row.startOdo,
                     wasSplit ? Value() : row.endOdo, row.vehicle.toString(), odometers, today);
        // A row without values is left alone, and an unsplit row whose stored values already match
        // is not written. A split row is queued without that comparison.
        if (values && (wasSplit || !holds(row, *values)))
            updates.push_back({&row, wasSplit, *values});
    }
    // Leaving here means that a run without changes opens no transaction.
    if (mixed.empty() && updates.empty())
        return false;

    // Writing, in one transaction.
    Transaction transaction(connection);
    // IS is used instead of = because it also matches NULL with NULL; with =, a row without an end
    // odometer would never be found.
    Statement clear = connection.prepare(QStringLiteral(
        "UPDATE REMINDER SET STARTODO = NULL, ENDODO = NULL WHERE ID = ? AND VEHICLEID IS ? AND "
        "NAME IS ? AND STARTDATE IS ? AND STARTODO IS ? AND ENDODO IS ? AND ACTIVE IS ?"));
    Statement add = connection.prepare(QStringLiteral(
        "INSERT INTO REMINDER (VEHICLEID, NAME, STARTODO, ENDODO, ACTIVE, DUE, MAXIMUM, STATUS, "
        "RUN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The old row is cleared first, and the odometer row is added only if exactly one row was
    // changed. This keeps two workstations from both adding it. Once STARTODO is NULL, readMixed
    // no longer finds the old row, so it is split only once.
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        const Mixed& m = mixed[i];
        clear.reset();
        // The order must match the seven question marks of the clear statement.
        const Value guard[] = {m.id,       m.vehicle, m.name,  m.startDate,
                               m.startOdo, m.endOdo,  m.active};
        for (int k = 0; k < 7; ++k)
            clear.bind(k + 1, guard[k]);
        clear.step();
        if (connection.changes() != 1)
            continue; // split or changed by another workstation meanwhile
        add.reset();
        add.bind(1, m.vehicle);
        add.bind(2, m.name);
        add.bind(3, m.startOdo);
        add.bind(4, m.endOdo);
        add.bind(5, m.active);
        // Without computed values, as for an inactive row, all four columns are stored as NULL.
        const auto& v = added[i];
        add.bind(6, v ? Value(v->due) : Value());
        add.bind(7, v ? Value(v->maximum) : Value());
        add.bind(8, v ? Value(v->status) : Value());
        add.bind(9, v ? Value(v->run) : Value());
        add.step();
    }
    Statement write = connection.prepare(QStringLiteral(
        "UPDATE REMINDER SET DUE = ?, MAXIMUM = ?, STATUS = ?, RUN = ? WHERE ID = ? AND ACTIVE "
        "AND VEHICLEID IS ? AND STARTDATE IS ? AND ENDDATE IS ? AND STARTODO IS ? AND "
        "ENDODO IS ?"));
    // Must follow the loop above: a split row is looked up with empty odometers, which it has only
    // after clear has run. If clear did not match because the row had changed, and it still has
    // odometers, this update passes it by too.
    for (const Update& u : updates) {
        write.reset();
        write.bind(1, Value(u.values.due));
        write.bind(2, Value(u.values.maximum));
        write.bind(3, Value(u.values.status));
        write.bind(4, Value(u.values.run));
        write.bind(5, u.row->id);
        write.bind(6, u.row->vehicle);
        write.bind(7, u.row->startDate);
        write.bind(8, u.row->endDate);
        write.bind(9, u.wasSplit ? Value() : u.row->startOdo);
        write.bind(10, u.wasSplit ? Value() : u.row->endOdo);
        write.step();
    }
    transaction.commit();
    return true;
}

// COUNT(NAME) leaves out rows whose name is NULL. The two parameters exist only in the statement
// for one vehicle, so they are bound only there. A NULL status fails the comparison and is not
// counted.
int mainListCount(Connection& connection, const QString& vehicle, bool all, double limit) {
    Statement st = connection.prepare(
        all ? QStringLiteral("SELECT COUNT(NAME) FROM REMINDER WHERE ACTIVE")
            : QStringLiteral("SELECT COUNT(NAME) FROM REMINDER WHERE ACTIVE AND VEHICLEID = ? "
                             "AND STATUS <= ?"));
    if (!all) {
        st.bind(1, Value(vehicle));
        st.bind(2, Value(limit));
    }
    st.step();
    return static_cast<int>(st.value(0).toInt64(0));
}

// Gauge n goes to slot n - 1. If several rows share a gauge, the one with the lowest ID is taken;
// if that one has no name, the slot stays empty. The status loses its fraction: 79.9 becomes 79.
std::array<std::optional<Gauge>, 5> gauges(Connection& connection, const QString& vehicle) {
    std::array<std::optional<Gauge>, 5> result;
    for (int n = 1; n <= 5; ++n) {
        Statement st = connection.prepare(QStringLiteral(
            "SELECT ID, NAME, STATUS FROM REMINDER WHERE GAUGE = ? AND VEHICLEID = ? ORDER BY ID"));
        // GAUGE is compared as text, the form in which assignGauge stores it.
        st.bind(1, Value(QString::number(n)));
        st.bind(2, Value(vehicle));
        if (!st.step() || st.value(1).toString().isEmpty())
            continue;
        result[static_cast<std::size_t>(n - 1)] =
            Gauge{st.value(0).toInt64(0), st.value(1).toString(),
                  static_cast<int>(st.value(2).toDouble(0))};
    }
    return result;
}

// Clearing comes before setting: the other way round, the clear would also remove the gauge just
// given. One transaction keeps the gauge from being left without a reminder in between. GAUGE
// holds a single number, so moving a reminder from gauge 2 to 4 also frees gauge 2. The caller
// must make sure that id belongs to the vehicle.
void assignGauge(Connection& connection, const QString& vehicle, std::int64_t id, int number) {
    const QString digit = QString::number(number);
    Transaction transaction(connection);
    Statement clear = connection.prepare(
        QStringLiteral("UPDATE REMINDER SET GAUGE = NULL WHERE GAUGE = ? AND VEHICLEID = ?"));
    clear.bind(1, Value(digit));
    clear.bind(2, Value(vehicle));
    clear.step();
    Statement set =
        connection.prepare(QStringLiteral("UPDATE REMINDER SET GAUGE = ? WHERE ID = ?"));
    set.bind(1, Value(digit));
    set.bind(2, Value(id));
    set.step();
    transaction.commit();
}

} // namespace reminders
