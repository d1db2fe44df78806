#include "data/schemaindexes.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/transaction.h"

#include <QSet>

#include <sqlite3.h>

namespace {

// Errors that say the file cannot be written at this moment, not that
// something is wrong with it.
bool cannotWriteNow(int resultCode) {
    switch (resultCode & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return true;
    default:
        return false;
    }
}

} // namespace

bool addMissingIndexes(Connection& db) {
    QSet<QString> present;
    Statement names =
        db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index'"));
    while (names.step())
        present.insert(names.value(0).toString().toUpper());

    QStringList missing;
    for (const IndexDef& index : allIndexes()) {
        if (!present.contains(indexName(index).toUpper()))
            missing << createIndexStatement(index);
    }
    if (missing.isEmpty())
        return true; // nothing to write, so also a read-only file is complete

    try {
        Transaction transaction(db);
        for (const QString& sql : missing)
            db.exec(sql);
        transaction.commit();
    } catch (const ESQLDatabaseError& error) {
        if (!cannotWriteNow(error.resultCode()))
            throw;
        return false;
    }
    return true;
}
