/*
 * Builds an INSERT from a list of columns and runs it in a transaction; names go into the text
 * quoted, values are bound.
 */
#include "data/insertrow.h"

#include "core/dateformat.h"
#include "data/connection.h"
#include "data/identifier.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QStringList>

std::int64_t insertRow(Connection& db, const QString& table,
                       const std::vector<NewColumn>& columns) {
    QStringList names, marks;
    for (const NewColumn& column : columns) {
        names << quotedIdentifier(column.name);
        marks << QStringLiteral("?");
    }
    Transaction transaction(db);
    // The three-argument arg() fills its places in one pass, so a %2 inside a table name stays
    // text. Columns A and B give ("A", "B") VALUES (?, ?).
    Statement insert =
        db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(quotedIdentifier(table), names.join(u", "), marks.join(u", ")));
    // SQLite counts parameters from 1, hence the increment before use.
    int position = 0;
    for (const NewColumn& column : columns)
        insert.bind(++position, column.value);
    insert.step();
    const std::int64_t id = db.lastInsertRowId();
    transaction.commit();
    return id;
}

void addNewRowStamps(std::vector<NewColumn>& columns, const QString& user, const QDateTime& now) {
    // Formatted once, so both stamps are equal.
    const QString stamp = storedDateTime(now);
    for (const char* by : {"CREATEDBY", "MODIFIEDBY"})
        columns.push_back({QString::fromLatin1(by), Value(user)});
    for (const char* on : {"CREATEDON", "MODIFIEDON"})
        columns.push_back({QString::fromLatin1(on), Value(stamp)});
}
