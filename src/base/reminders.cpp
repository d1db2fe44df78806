/*
 * Turns stored reminder dates and odometer limits into due figures, and serves the reads and gauge
 * changes that rest on them. UpdateReminder does the main work in three passes inside one
 * transaction: it splits mixed rows, computes results while reading, then writes them back.
 * mainListCount and gauges compute nothing themselves; they read the STATUS stored by the last
 * recomputation, so that has to run first for current figures. The functions share no state except
 * the database.
 */
#include "base/reminders.h"

#include "core/reminderstatus.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/value.h"

#include <QHash>

#include <vector>

namespace reminders {

namespace {

// Only the first ten characters count, so "2024-05-01 00:00:00" becomes 2024-05-01. NULL and text
// that is no ISO date both give an invalid QDate.
QDate storedDate(const Value& v) {
    if (v.isNull())
        return {};
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The old row keeps its ID, dates and gauge; the odometer pair moves to a row with a new ID.
// Neither row matches the search afterwards, so a second run changes nothing. It opens no
// transaction, so the caller must hold one, or a failure between UPDATE and INSERT would lose the
// odometer values.
void splitMixedRows(Connection& db) {
    struct Mixed {
        Value id, vehicle, name, startOdo, endOdo, active;
    };
    // All matches are collected before the first write, so the search never steps through a table
    // that is being changed.
    std::vector<Mixed> mixed;
    Statement find = db.prepare(
        QStringLiteral("SELECT ID, VEHICLEID, NAME, STARTODO, ENDODO, ACTIVE FROM REMINDER "
                       "WHERE STARTDATE IS NOT NULL AND STARTODO IS NOT NULL ORDER BY ID"));
    while (find.step())
        mixed.push_back({find.value(0), find.value(1), find.value(2), find.value(3), find.value(4),
                         find.value(5)});
    for (const Mixed& m : mixed) {
        Statement clear = db.prepare(
            QStringLiteral("UPDATE REMINDER SET STARTODO = NULL, ENDODO = NULL WHERE ID = ?"));
        clear.bind(1, m.id);
        clear.step();
        Statement add = db.prepare(
            QStringLiteral("INSERT INTO REMINDER (VEHICLEID, NAME, STARTODO, ENDODO, ACTIVE) "
                           "VALUES (?, ?, ?, ?, ?)"));
        add.bind(1, m.vehicle);
        add.bind(2, m.name);
        add.bind(3, m.startOdo);
        add.bind(4, m.endOdo);
        add.bind(5, m.active);
        add.step();
    }
}

} // namespace

double currentOdometer(Connection& connection, const QString& vehicle) {
    Statement st = connection.prepare(
        QStringLiteral("SELECT MAX(ODOMETER) FROM ODOREADING WHERE VEHICLEID = ?"));
    st.bind(1, Value(vehicle));
    // MAX without GROUP BY returns a row even when there are no readings; its value is then NULL,
    // and the fallback gives 0.
    if (!st.step())
        return 0;
    return st.value(0).toDouble(0);
}

void UpdateReminder(Connection& connection, const QDate& today) {
    Transaction transaction(connection);
    // This comes before the SELECT below so that the rows just added are recomputed in the same
    // run.
    splitMixedRows(connection);

    // One grouped query serves all reminders; a vehicle absent from the hash is looked up as 0.0.
    QHash<QString, double> odometers;
    Statement odo = connection.prepare(
        QStringLiteral("SELECT VEHICLEID, MAX(ODOMETER) FROM ODOREADING GROUP BY VEHICLEID"));
    while (odo.step())
        odometers.insert(odo.value(0).toString(), odo.value(1).toDouble(0));

    struct Update {
        Value id;
        reminderstatus::Computed values;
    };
    std::vector<Update> updates;
    Statement rows = connection.prepare(
        QStringLiteral("SELECT ID, VEHICLEID, STARTDATE, ENDDATE, STARTODO, ENDODO FROM REMINDER "
                       "WHERE ACTIVE ORDER BY ID"));
    while (rows.step()) {
        std::optional<reminderstatus::Computed> values =
            reminderstatus::dateStatus(storedDate(rows.value(2)), storedDate(rows.value(3)), today);
        // Both ends are needed for a distance. When odometerStatus gives no result, the date
        // result stays; when neither gives one, the row is not queued and keeps its stored
        // figures.
        if (!rows.value(4).isNull() && !rows.value(5).isNull()) {
            // A row of both kinds takes the odometer values.
            const auto byOdometer =
                reminderstatus::odometerStatus(rows.value(4).toDouble(0), rows.value(5).toDouble(0),
                                               odometers.value(rows.value(1).toString(), 0.0));
            if (byOdometer)
                values = byOdometer;
        }
        if (values)
            updates.push_back({rows.value(0), *values});
    }
    for (const Update& u : updates) {
        Statement st = connection.prepare(QStringLiteral(
            "UPDATE REMINDER SET DUE = ?, MAXIMUM = ?, STATUS = ?, RUN = ? WHERE ID = ?"));
        st.bind(1, Value(u.values.due));
        st.bind(2, Value(u.values.maximum));
        st.bind(3, Value(u.values.status));
        st.bind(4, Value(u.values.run));
        st.bind(5, u.id);
        st.step();
    }
    transaction.commit();
}

int mainListCount(Connection& connection, const QString& vehicle, bool all, double limit) {
    // COUNT(NAME) leaves out rows whose NAME is NULL, and a NULL STATUS fails the limit test. The
    // text for `all` has no placeholders, hence the conditional binds below.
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

std::array<std::optional<Gauge>, 5> gauges(Connection& connection, const QString& vehicle) {
    std::array<std::optional<Gauge>, 5> result;
    for (int n = 1; n <= 5; ++n) {
        Statement st = connection.prepare(QStringLiteral(
            "SELECT ID, NAME, STATUS FROM REMINDER WHERE GAUGE = ? AND VEHICLEID = ? ORDER BY ID"));
        st.bind(1, Value(QString::number(n)));
        st.bind(2, Value(vehicle));
        // Only the row with the lowest ID is looked at.
        if (!st.step() || st.value(1).toString().isEmpty())
            continue;
        // The cast cuts off the fraction: a STATUS of 74.9 shows as 74.
        result[static_cast<std::size_t>(n - 1)] =
            Gauge{st.value(0).toInt64(0), st.value(1).toString(),
                  static_cast<int>(st.value(2).toDouble(0))};
    }
    return result;
}

void assignGauge(Connection& connection, const QString& vehicle, std::int64_t id, int number) {
    const QString digit = QString::number(number);
    Transaction transaction(connection);
    // Clearing comes first, because afterwards it would also take the gauge from the reminder just
    // placed. A reminder moved from gauge 2 to 4 leaves 2 empty, as its single GAUGE value is
    // overwritten.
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
