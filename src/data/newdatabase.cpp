/*
 * Builds a database file from the schema and seed statements, sets the administrator's password
 * and commits it all at once. A failure after the file is opened removes what was written.
 */
#include "data/newdatabase.h"

#include "core/exceptions.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void removeDatabaseFiles(const QString& path) {
    // In write-ahead mode SQLite keeps two companion files beside the database. Removing one that
    // does not exist merely returns false.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

void createDatabase(const QString& path, const QString& adminPassword, int passwordIterations) {
    // Checked before the try block, so this refusal does not reach the clean-up that deletes the
    // file.
    if (QFileInfo::exists(path))
        throw EInOutError(QStringLiteral("%1 already exists; it is left as it is").arg(path));
    if (adminPassword.isEmpty())
        throw EConvertError(QStringLiteral("The administrator password must not be empty"));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw EInOutError(QStringLiteral("Cannot create the folder %1").arg(folder));

    try {
        // Declared inside the try block: unwinding destroys the transaction and then the
        // connection before the handler removes the files.
        Connection db;
        db.open(path, Connection::OpenMode::ReadWriteCreate);
        Transaction tx(db);
        for (const QString& sql : schemaStatements())
            db.exec(sql);
        for (const QString& sql : seedStatements())
            db.exec(sql);
        Statement setPassword =
            db.prepare(QStringLiteral("UPDATE \"USERS\" SET \"PASSWORD\"=? WHERE \"USERNAME\"=?"));
        // Zero or a negative count selects hashPassword's own default.
        setPassword.bind(1, passwordIterations > 0 ? hashPassword(adminPassword, passwordIterations)
                                                   : hashPassword(adminPassword));
        setPassword.bind(2, QStringLiteral("admin"));
        setPassword.step();
        if (db.changes() != 1)
            throw EDatabaseError(QStringLiteral("The seed rows hold no user admin"));
        tx.commit();
        db.close();
    } catch (...) {
        removeDatabaseFiles(path);
        throw;
    }
}
