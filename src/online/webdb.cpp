/*
 * Checks, reads and edits a local SQLite copy of the shared vehicle table and moves that copy from
 * and to the server. An update runs as fetch, upsert, publish: fetch returns the remote file's
 * time, which the caller keeps and hands to publish so that a change made meanwhile is noticed.
 * The functions that read or edit the copy each run check first and then open a connection of
 * their own, so none relies on state left by another. Column names come from fixed lists and go
 * into the SQL text; values from the user are bound.
 */
#include "online/webdb.h"

#include "core/exceptions.h"
#include "core/onlinedata.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/value.h"

#include <QSet>

#include <sqlite3.h>

namespace webdb {

namespace {

// Serves check as the list of columns the file must have. upsert spells out the same names itself,
// so a column added there has to be added here too.
const QStringList& writtenColumns() {
    static const QStringList columns = {
        QStringLiteral("USERID"), QStringLiteral("VEHICLEID"),    QStringLiteral("DATE"),
        QStringLiteral("YEAR"),   QStringLiteral("MAKER"),        QStringLiteral("MODEL"),
        QStringLiteral("ENGINE"), QStringLiteral("TRANSMISSION"), QStringLiteral("FUEL"),
        QStringLiteral("BODY"),   QStringLiteral("TYPE"),         QStringLiteral("BHP"),
        QStringLiteral("KW"),     QStringLiteral("ODOMETER"),     QStringLiteral("DISTANCE"),
        QStringLiteral("METHOD"), QStringLiteral("METHODITEM"),   QStringLiteral("ACTIVE"),
        QStringLiteral("FILLUPS")};
    return columns;
}

// The order matters: upsert pairs name i with the converted value i.
QStringList unitColumns() {
    QStringList columns;
    for (const char* c : consumptionUnitColumns())
        columns << QString::fromLatin1(c);
    return columns;
}

// A quote inside the name is not escaped, so this suits only the fixed column names. They must
// exist in the table, because SQLite may read an unknown double-quoted name as a plain string
// instead of failing; check sees to that.
QString quoted(const QString& column) {
    return QLatin1Char('"') + column + QLatin1Char('"');
}

[[noreturn]] void refuse(const QString& why) {
    throw EDatabaseError(
        QStringLiteral("The downloaded online vehicle database is not usable: %1").arg(why));
}

// NULL becomes an empty string, so the two look the same in the rows that read returns.
QString text(const Value& value) {
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// read selects the columns in this order, so cell c of a row belongs to name c here. A name added
// here must also be one that check demands.
const QStringList& gridColumns() {
    static const QStringList columns = [] {
        QStringList c = {
            QStringLiteral("USERID"),  QStringLiteral("DATE"),     QStringLiteral("VEHICLEID"),
            QStringLiteral("TYPE"),    QStringLiteral("ODOMETER"), QStringLiteral("DISTANCE"),
            QStringLiteral("FILLUPS"), QStringLiteral("YEAR"),     QStringLiteral("MAKER"),
            QStringLiteral("MODEL"),   QStringLiteral("BODY"),     QStringLiteral("ENGINE"),
            QStringLiteral("BHP"),     QStringLiteral("KW"),       QStringLiteral("TRANSMISSION"),
            QStringLiteral("FUEL"),    QStringLiteral("ACTIVE"),   QStringLiteral("METHOD")};
        return c + unitColumns();
    }();
    return columns;
}

void check(const QString& path) {
    Connection db;
    try {
        db.open(path, Connection::OpenMode::ReadOnly);
    } catch (const Exception& e) {
        // A file that cannot be opened at all ends in the same kind of error as one with the wrong
        // contents.
        refuse(e.message());
    }
    try {
        Statement integrity = db.prepare(QStringLiteral("pragma quick_check;"));
        // An intact file gives the single row "ok"; otherwise the rows describe the damage, so
        // looking at the first one is enough.
        if (!integrity.step() || integrity.value(0).toString() != QLatin1String("ok"))
            refuse(QStringLiteral("the file is damaged"));
        Statement objects = db.prepare(QStringLiteral(
            "SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'view')"));
        if (objects.step())
            refuse(QStringLiteral("it holds a %1 (%2)")
                       .arg(objects.value(0).toString(), objects.value(1).toString()));
        Statement info = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info('DATA')"));
        QSet<QString> present;
        while (info.step())
            present.insert(info.value(0).toString().toUpper());
        if (present.isEmpty())
            refuse(QStringLiteral("it has no table DATA"));
        // ID is in neither list, yet read sorts by it and upsert finds the row to change through
        // it.
        for (const QString& column :
             writtenColumns() + unitColumns() + QStringList{QStringLiteral("ID")}) {
            if (!present.contains(column))
                refuse(QStringLiteral("the table DATA has no column %1").arg(column));
        }
    } catch (const ESQLDatabaseError& e) {
        refuse(e.message());
    }
}

Table read(const QString& path) {
    check(path);
    Connection db;
    db.open(path, Connection::OpenMode::ReadOnly);
    Table table;
    table.columns = gridColumns();
    QStringList selected;
    for (const QString& c : table.columns)
        selected << quoted(c);
    Statement q =
        db.prepare(QStringLiteral("SELECT %1 FROM DATA ORDER BY ID").arg(selected.join(u',')));
    while (q.step()) {
        QStringList row;
        for (int c = 0; c < table.columns.size(); ++c)
            row << text(q.value(c));
        table.rows.push_back(row);
    }
    return table;
}

bool userIdTaken(const QString& path, const QString& userId) {
    check(path);
    Connection db;
    db.open(path, Connection::OpenMode::ReadOnly);
    Statement q = db.prepare(QStringLiteral("SELECT USERID FROM DATA WHERE USERID=?1"));
    q.bind(1, Value(userId));
    // One matching row settles the question, so the rest are not read.
    return q.step();
}

void upsert(const QString& path, const Vehicle& v) {
    check(path);
    // methodItem is used as an index into the methods further down, so it is tested before
    // anything is built or opened.
    const auto& methods = consumptionMethods();
    if (v.methodItem < 0 || v.methodItem >= static_cast<int>(methods.size()))
        throw EConvertError(QStringLiteral("%1 is not a consumption unit").arg(v.methodItem));
    // This list drives both the column names and the bound values below: entry i always belongs to
    // placeholder i + 1.
    std::vector<std::pair<QString, Value>> values = {
        {QStringLiteral("USERID"), Value(v.userId)},
        {QStringLiteral("VEHICLEID"), Value(v.vehicleId)},
        {QStringLiteral("DATE"), Value(v.date.toString(QStringLiteral("yyyy-MM-dd")))},
        {QStringLiteral("YEAR"), Value(v.year)},
        {QStringLiteral("MAKER"), Value(v.maker)},
        {QStringLiteral("MODEL"), Value(v.model)},
        {QStringLiteral("ENGINE"), Value(v.engine)},
        {QStringLiteral("TRANSMISSION"), Value(v.transmission)},
        {QStringLiteral("FUEL"), Value(v.fuel)},
        {QStringLiteral("BODY"), Value(v.body)},
        {QStringLiteral("TYPE"), Value(v.type)},
        {QStringLiteral("BHP"), Value(v.bhp)},
        {QStringLiteral("KW"), Value(v.kw)},
        {QStringLiteral("ODOMETER"), Value(v.odometer)},
        {QStringLiteral("DISTANCE"), Value(v.distance)},
        {QStringLiteral("METHOD"),
         Value(QString::fromLatin1(methods[static_cast<std::size_t>(v.methodItem)]))},
        {QStringLiteral("METHODITEM"), Value(v.methodItem)},
        {QStringLiteral("ACTIVE"), Value(v.active)},
        {QStringLiteral("FILLUPS"), Value(v.fillups)}};
    // Without a consumption the unit columns stay out of the list, so an update leaves their old
    // values and an insert leaves them to the table's defaults. The numbers are stored as text
    // with the chosen decimals: 7.456 with 2 decimals becomes "7.46".
    if (v.consumption) {
        const ConsumptionInUnits units = consumptionInUnits(*v.consumption, v.methodItem);
        const QStringList names = unitColumns();
        for (int i = 0; i < kConsumptionUnitCount; ++i)
            values.emplace_back(
                names.at(i),
                Value(QString::number(units[static_cast<std::size_t>(i)], 'f', v.decimals)));
    }

    Connection db;
    db.open(path, Connection::OpenMode::ReadWrite);
    // The file is someone else's: its schema is not trusted and the engine
    // keeps its defences up while we write.
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // check turns away triggers and views, but column defaults, CHECK constraints and index
    // expressions in the file can also be evaluated by a write. This setting limits which
    // functions they may call, so it has to come before the statements below.
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    {
        // The enclosing block ends the statements and the transaction before the journal mode is
        // changed, which SQLite does not do inside a transaction.
        Transaction transaction(db);
        Statement find =
            db.prepare(QStringLiteral("SELECT ID FROM DATA WHERE USERID=?1 AND VEHICLEID=?2"));
        find.bind(1, Value(v.userId));
        find.bind(2, Value(v.vehicleId));
        QStringList names;
        for (const auto& [column, value] : values)
            names << quoted(column);
        // Should several rows share the user and vehicle, only the one found first is changed,
        // since the update goes by its ID.
        if (find.step()) {
            const Value id = find.value(0);
            QStringList sets;
            // Placeholders count from 1 in the order of names. With the 19 basic columns the
            // assignments take ?1 to ?19 and the ID is ?20.
            for (int i = 0; i < names.size(); ++i)
                sets << QStringLiteral("%1=?%2").arg(names.at(i)).arg(i + 1);
            Statement update = db.prepare(QStringLiteral("UPDATE DATA SET %1 WHERE ID=?%2")
                                              .arg(sets.join(u','))
                                              .arg(names.size() + 1));
            for (int i = 0; i < names.size(); ++i)
                update.bind(i + 1, values[static_cast<std::size_t>(i)].second);
            update.bind(names.size() + 1, id);
            update.step();
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?%1").arg(i + 1);
            // ID is not among the columns, so its value is left to the table.
            Statement insert = db.prepare(QStringLiteral("INSERT INTO DATA (%1) VALUES (%2)")
                                              .arg(names.join(u','), marks.join(u',')));
            for (int i = 0; i < names.size(); ++i)
                insert.bind(i + 1, values[static_cast<std::size_t>(i)].second);
            insert.step();
        }
        transaction.commit();
    }
    // Back to a single file: the write-ahead log is folded in and removed.
    db.exec(QStringLiteral("pragma journal_mode=delete;"));
    db.close();
}

qint64 fetch(const onlineserver::WebDbAccount& account, const QString& path,
             const std::function<void(qint64, qint64)>& progress, const std::atomic_bool* cancel) {
    const TransferOptions options = account.options(progress, cancel);
    // The time is asked for before the download. If the file changes in between, the time kept is
    // the older one and publish refuses; asked for afterwards, it would hide that change.
    const qint64 time = remoteFileTime(account.url, options);
    downloadFile(account.url, path, options);
    check(path);
    return time;
}

void publish(const onlineserver::WebDbAccount& account, const QString& path, qint64 fetchedTime,
             const std::function<void(qint64, qint64)>& progress, const std::atomic_bool* cancel) {
    const TransferOptions options = account.options(progress, cancel);
    // A negative fetchedTime means the server gave no time at the download, so there is nothing to
    // compare. If a time was known then and none is told now, the two differ and the upload is
    // refused.
    if (fetchedTime >= 0 && remoteFileTime(account.url, options) != fetchedTime)
        throw EInOutError(QStringLiteral(
            "The online vehicle database was changed by another user since it was downloaded; "
            "nothing was uploaded. Please connect again and repeat the update."));
    uploadFile(path, account.url, options);
}

} // namespace webdb
