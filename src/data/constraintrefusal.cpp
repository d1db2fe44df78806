/*
 * Sorts the engine's errors into refusals that carry a text id and its arguments, or into nullopt
 * when the original error should go on as it is. refusalOf() judges by the error alone, testing
 * for a busy file, then a disk fault, then a broken link or a duplicate value. refusalOfWrite()
 * starts from the same tests but also queries the schema and the tables to name the columns,
 * values or tables in the way, and falls back on refusalOf() when it finds none for a link.
 * refusalOfUserStatement() has its own mapping by result code, which runUserStatement() applies
 * around a piece of work.
 */
#include "data/constraintrefusal.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/identifier.h"
#include "data/statement.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

#include <sqlite3.h>

bool isFileBusy(const ESQLDatabaseError& error) {
    // The low byte of an extended result is the primary code: SQLITE_LOCKED_SHAREDCACHE is 262,
    // and 262 & 0xff gives 6, SQLITE_LOCKED.
    const int primary = error.resultCode() & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

namespace {

bool isDiskFull(const ESQLDatabaseError& error) {
    // The system's number is looked at first, because an exhausted quota or a file size limit can
    // reach the engine as a plain write error instead of SQLITE_FULL.
    switch (error.systemError()) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return true;
    default:
        return (error.resultCode() & 0xff) == SQLITE_FULL;
    }
}

} // namespace

bool isDiskFault(const ESQLDatabaseError& error) {
    // The refusal names the file and its folder, so an error without a file name is not treated as
    // one.
    if (error.databaseFile().isEmpty())
        return false;
    const int primary = error.resultCode() & 0xff;
    // SQLITE_IOERR_NOMEM is 3082, whose low byte is 10 like every I/O error, but it means that
    // memory ran out and says nothing of the disk.
    return primary == SQLITE_FULL ||
           (primary == SQLITE_IOERR && error.resultCode() != SQLITE_IOERR_NOMEM);
}

namespace {

// The engine tells a refusal by its result and its text: a link kept by
// ON DELETE RESTRICT is refused as a trigger would be, with the same text.
bool isUnique(const ESQLDatabaseError& error) {
    // The whole code is compared, because all constraint errors share the low byte 19: a unique
    // index gives 2067, a primary key 1555.
    return error.resultCode() == SQLITE_CONSTRAINT_UNIQUE ||
           error.resultCode() == SQLITE_CONSTRAINT_PRIMARYKEY;
}

bool isLink(const ESQLDatabaseError& error) {
    // A declared foreign key gives 787. A RESTRICT link comes with another constraint code, so
    // there the text decides.
    return error.resultCode() == SQLITE_CONSTRAINT_FOREIGNKEY ||
           ((error.resultCode() & 0xff) == SQLITE_CONSTRAINT &&
            error.message().contains(QLatin1String("FOREIGN KEY constraint failed")));
}

// "UNIQUE constraint failed: LIST.VALUE, LIST.TYPE" -> the columns named.
QStringList uniqueColumns(const QString& message) {
    const qsizetype colon = message.indexOf(QLatin1Char(':'));
    QStringList columns;
    // A message without a colon names no columns and gives an empty list.
    if (colon < 0)
        return columns;
    for (const QString& part : message.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        columns << part.trimmed();
    return columns;
}

struct Link {
    QString child;
    QString from;
    QString parent;
    QString to;
};

// Every link between tables: each table's foreign keys.
std::vector<Link> links(Connection& db) {
    std::vector<Link> all;
    QStringList tables;
    Statement names = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
    while (names.step())
        tables << names.value(0).toString();
    for (const QString& table : tables) {
        Statement keys = db.prepare(QStringLiteral("SELECT \"table\", \"from\", \"to\" FROM "
                                                   "pragma_foreign_key_list(?)"));
        keys.bind(1, Value(table));
        // The query returns the parent table first, hence the changed order. A key declared
        // without parent columns has no "to"; refusalOfWrite() skips a link where it is empty.
        while (keys.step())
            all.push_back({table, keys.value(1).toString(), keys.value(0).toString(),
                           keys.value(2).toString()});
    }
    return all;
}

bool holds(Connection& db, const QString& table, const QString& column, const Value& value) {
    // Names cannot be bound and are quoted instead. A null value would match no row, so the
    // callers test for null before they ask.
    Statement st = db.prepare(QStringLiteral("SELECT 1 FROM ") + quotedIdentifier(table) +
                              QStringLiteral(" WHERE ") + quotedIdentifier(column) +
                              QStringLiteral(" = ? LIMIT 1"));
    st.bind(1, value);
    return st.step();
}

bool hasColumn(Connection& db, const QString& table, const QString& column) {
    Statement st = db.prepare(
        QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"));
    st.bind(1, Value(table));
    st.bind(2, Value(column));
    return st.step();
}

ERefused refused(const ESQLDatabaseError& error, const char* textId, QStringList args) {
    return ERefused(error.message(), QByteArrayLiteral("msg_24"), QByteArray(textId),
                    std::move(args));
}

} // namespace

bool heldInactive(Connection& db, const QString& table, const QString& column, const Value& value) {
    // The flag is looked for first, because the statement below would not prepare on a table
    // without an ACTIVE column. With the column there, a row holding 0 or NULL counts as inactive
    // and one holding 1 does not.
    if (value.isNull() || !hasColumn(db, table, QStringLiteral("ACTIVE")))
        return false;
    // The lookups offer the rows WHERE ACTIVE: an empty flag is not active.
    Statement st = db.prepare(QStringLiteral("SELECT 1 FROM ") + quotedIdentifier(table) +
                              QStringLiteral(" WHERE ") + quotedIdentifier(column) +
                              QStringLiteral(" = ? AND ACTIVE IS NOT TRUE LIMIT 1"));
    st.bind(1, value);
    return st.step();
}

std::optional<ERefused> refusalOf(const ESQLDatabaseError& error) {
    if (isFileBusy(error))
        return refused(error, "db_19", {});
    if (isDiskFault(error)) {
        // Both texts about the disk start with the file and its folder; the general one gets the
        // cause as a third argument, from the system when it gave a number and otherwise from the
        // engine.
        QStringList args{QDir::toNativeSeparators(error.databaseFile()),
                         QDir::toNativeSeparators(QFileInfo(error.databaseFile()).absolutePath())};
        if (isDiskFull(error))
            return ERefused(error.message(), QByteArrayLiteral("msg_1"),
                            QByteArrayLiteral("disk_3"), std::move(args));
        args << (error.systemError() != 0 ? qt_error_string(error.systemError()) : error.message());
        return ERefused(error.message(), QByteArrayLiteral("msg_1"), QByteArrayLiteral("disk_4"),
                        std::move(args));
    }
    if (isLink(error))
        return refused(error, "db_17", {});
    if (isUnique(error))
        return refused(error, "db_18", {uniqueColumns(error.message()).join(QStringLiteral(", "))});
    // Nothing the user could be told in these terms: the caller goes on with the error itself.
    return std::nullopt;
}

std::optional<ERefused> refusalOfUserStatement(const ESQLDatabaseError& error) {
    // A busy file is told the same way whatever was run. A disk fault is not handled here and ends
    // in the default below as nullopt.
    if (isFileBusy(error))
        return refusalOf(error);
    const int code = error.resultCode();
    const QByteArray caption = QByteArrayLiteral("msg_93");
    switch (code & 0xff) {
    case SQLITE_AUTH:
        return ERefused(error.message(), caption, QByteArrayLiteral("db_30"), {error.message()});
    case SQLITE_READONLY:
        // Plain SQLITE_READONLY is 8; the extended forms, such as SQLITE_READONLY_DBMOVED with
        // 1032, share its low byte but concern the file and not the statement.
        if (code != SQLITE_READONLY)
            return std::nullopt; // the file was moved, or can not be written at all
        return ERefused(error.message(), caption, QByteArrayLiteral("db_30"), {error.message()});
    case SQLITE_ERROR:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
    case SQLITE_TOOBIG:
        // Its low byte is that of SQLITE_CONSTRAINT, yet it comes from the commit hook turning the
        // commit back, not from the data the statement wrote.
        if (code == SQLITE_CONSTRAINT_COMMITHOOK)
            return std::nullopt;
        return ERefused(error.message(), caption, QByteArrayLiteral("db_28"), {error.message()});
    default:
        return std::nullopt;
    }
}

void runUserStatement(const std::function<void()>& body) {
    try {
        body();
    } catch (const ESQLDatabaseError& error) {
        // The refusal replaces the engine's error; without one the original exception goes on
        // unchanged. Exceptions of other types pass straight through.
        if (std::optional<ERefused> refused = refusalOfUserStatement(error))
            throw *refused;
        throw;
    }
}

std::optional<ERefused> refusalOfWrite(Connection& db, const ESQLDatabaseError& error,
                                       const QString& table, bool deleting,
                                       const ColumnValue& row) {
    // These come first because they have nothing to do with the row, and the lookups below would
    // have to read the same busy or failing file.
    if (isFileBusy(error) || isDiskFault(error))
        return refusalOf(error);
    if (isUnique(error)) {
        // The engine names columns with their table, while `row` is asked by the bare column name:
        // "LIST.VALUE" gives "VALUE" from the last section and "LIST" from the first.
        const QStringList columns = uniqueColumns(error.message());
        QStringList values;
        for (const QString& column : columns)
            values << row(column.section(QLatin1Char('.'), -1)).toString();
        // A value the lists do not offer because its record is not active:
        // the user is told so, not that it must be unique.
        if (columns.size() == 1) {
            // Tried only for a single column: in a key over several columns one value may rightly
            // occur in many records, so finding it in an inactive one would explain nothing.
            const QString column = columns.front().section(QLatin1Char('.'), -1);
            try {
                if (heldInactive(db, columns.front().section(QLatin1Char('.'), 0, 0), column,
                                 row(column)))
                    return refused(error, "db_35", values);
            } catch (const EDatabaseError&) {
                // Not found out: told as a value that must be unique.
            }
        }
        return refused(error, "db_15",
                       {columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))});
    }
    if (!isLink(error))
        return std::nullopt;
    QStringList inTheWay;
    try {
        // Goes through the links of the whole schema, since a table's own definition does not tell
        // which others refer to it.
        for (const Link& link : links(db)) {
            if (deleting) {
                // Rows of other tables that still name this record.
                if (link.parent.compare(table, Qt::CaseInsensitive) != 0 || link.to.isEmpty())
                    continue;
                // The value other tables refer to, which need not be the primary key. A null one
                // cannot be referred to.
                const Value key = row(link.to);
                // A table with several links to this record is named once.
                if (!key.isNull() && holds(db, link.child, link.from, key) &&
                    !inTheWay.contains(link.child))
                    inTheWay << link.child;
            } else {
                // Values of this record that no record of their table holds.
                if (link.child.compare(table, Qt::CaseInsensitive) != 0 || link.to.isEmpty())
                    continue;
                const Value value = row(link.from);
                // A null reference breaks no link. Otherwise the column is given with its value,
                // so a TYPE of 7 without a parent record reads TYPE "7".
                if (!value.isNull() && !holds(db, link.parent, link.to, value))
                    inTheWay << link.from + QStringLiteral(" \"") + value.toString() +
                                    QLatin1Char('"');
            }
        }
    } catch (const EDatabaseError&) {
        // Finding what is in the way failed: the refusal is told without it.
        inTheWay.clear();
    }
    // Nothing was found, or the search itself failed; the general text for a broken link is used.
    if (inTheWay.isEmpty())
        return refusalOf(error);
    return refused(error, deleting ? "db_13" : "db_14", {inTheWay.join(QStringLiteral(", "))});
}

bool wasInterrupted(const ESQLDatabaseError& error) {
    // A statement stopped through sqlite3_interrupt ends with this result, for which refusalOf()
    // and refusalOfUserStatement() give nullopt.
    return (error.resultCode() & 0xff) == SQLITE_INTERRUPT;
}
