#include "data/upgradechain.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/transaction.h"
#include "data/upgradesteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <memory>

namespace {

void setForeignKeys(Connection& db, bool on) {
    // A no-op inside a transaction, hence the read-back.
    db.exec(on ? QStringLiteral("pragma foreign_keys = 1;")
               : QStringLiteral("pragma foreign_keys = 0;"));
    Statement check = db.prepare(QStringLiteral("pragma foreign_keys;"));
    if (!check.step() || (check.value(0).toInt64(0) == 1) != on)
        throw EDatabaseError(QStringLiteral("Foreign keys could not be switched %1")
                                 .arg(on ? QStringLiteral("on") : QStringLiteral("off")));
}

// Foreign-key enforcement off for the lifetime of the guard. The steps drop,
// rename and re-create tables that other tables link to, which enforcement
// would refuse or turn into cascades. restore() switches it back on and
// reports a failure; the destructor does so silently when restore() was not
// reached.
class ForeignKeysOff {
public:
    explicit ForeignKeysOff(Connection& db) : db_(db) { setForeignKeys(db_, false); }
    ~ForeignKeysOff() {
        if (restored_)
            return;
        try {
            if (db_.isOpen() && !db_.inTransaction())
                setForeignKeys(db_, true);
        } catch (...) {
            // The connection is closed by the caller after a failure anyway.
        }
    }
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

    void restore() {
        setForeignKeys(db_, true);
        restored_ = true;
    }

private:
    Connection& db_;
    bool restored_ = false;
};

// A statement as an error message names it: on one line, cut after 100
// characters (a CREATE TABLE runs to several thousand).
QString brief(const QString& sql) {
    const QString line = sql.simplified();
    return line.size() <= 100 ? line : line.left(100) + QStringLiteral("...");
}

QString storedVersion(Connection& db) {
    Statement read =
        db.prepare(QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER='DBVERSION'"));
    return read.step() ? read.value(0).toString().trimmed() : QString();
}

// The rows whose link names a parent row that does not exist, as one text,
// or an empty text when there are none.
QString brokenLinks(Connection& db) {
    constexpr int listed = 10;
    Statement check = db.prepare(QStringLiteral("pragma foreign_key_check;"));
    QStringList rows;
    int count = 0;
    while (check.step()) {
        if (++count <= listed) {
            rows << QStringLiteral("%1 row %2 (%3)")
                        .arg(check.value(0).toString(), check.value(1).toString(),
                             check.value(2).toString());
        }
    }
    if (count == 0)
        return {};
    if (count > listed)
        rows << QStringLiteral("...");
    return QStringLiteral("After the upgrade %1 row(s) refer to a missing parent row: %2")
        .arg(count)
        .arg(rows.join(QStringLiteral(", ")));
}

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// Creates the file only when no file of that name exists, so a copy already
// there is never touched.
bool createNew(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    if (QFileInfo::exists(path))
        return false;
    throw EInOutError(path + QStringLiteral(": ") + file.errorString());
}

void copyDatabase(sqlite3* source, const QString& targetPath) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(targetPath.toUtf8().constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::unique_ptr<sqlite3, SqliteCloser> target(raw);
    if (rc != SQLITE_OK) {
        throw ESQLDatabaseError(raw ? QString::fromUtf8(sqlite3_errmsg(raw))
                                    : QString::fromUtf8(sqlite3_errstr(rc)));
    }
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source, "main");
    if (!backup)
        throw ESQLDatabaseError(QString::fromUtf8(sqlite3_errmsg(target.get())));
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        throw ESQLDatabaseError(QString::fromUtf8(sqlite3_errstr(stepped)));
    }
    // The copy carries the source's write-ahead-log mark; a copy that stays
    // one file without -wal and -shm beside it is easier to keep and move.
    char* error = nullptr;
    if (sqlite3_exec(target.get(), "pragma journal_mode=delete;", nullptr, nullptr, &error) !=
        SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "journal mode not changed");
        sqlite3_free(error);
        throw ESQLDatabaseError(message);
    }
}

} // namespace

void removeUnfinishedUpgradeCopies(const QString& databasePath) {
    const QFileInfo database(databasePath);
    const QDir folder = database.absoluteDir();
    const QRegularExpression copyName(QStringLiteral("^%1\\.v\\d+(-\\d+)?\\.bak$")
                                          .arg(QRegularExpression::escape(database.fileName())));
    const QStringList candidates =
        folder.entryList({database.fileName() + QStringLiteral(".v*.bak")}, QDir::Files);
    for (const QString& name : candidates) {
        if (!copyName.match(name).hasMatch())
            continue;
        const QString copy = folder.filePath(name);
        const QString journal = copy + QStringLiteral("-journal");
        if (QFileInfo(copy).size() == 0 || QFileInfo::exists(journal)) {
            QFile::remove(journal);
            QFile::remove(copy);
        }
    }
}

QString backupBeforeUpgrade(Connection& db, const QString& databasePath, int version) {
    removeUnfinishedUpgradeCopies(databasePath);
    const QString stem = databasePath + QStringLiteral(".v") + QString::number(version);
    QString target = stem + QStringLiteral(".bak");
    for (int counter = 2; !createNew(target); ++counter)
        target = stem + QLatin1Char('-') + QString::number(counter) + QStringLiteral(".bak");
    try {
        copyDatabase(db.handle(), target);
    } catch (...) {
        QFile::remove(target + QStringLiteral("-journal"));
        QFile::remove(target);
        throw;
    }
    return target;
}

void runUpgradeStep(Connection& db, const UpgradeStep& step) {
    const QString context = QStringLiteral("Upgrade step %1").arg(step.from);
    QString doing;
    try {
        ForeignKeysOff foreignKeysOff(db);
        doing = QStringLiteral("BEGIN");
        Transaction tx(db);
        // The step test: the step belongs to the version the file holds now.
        doing = QStringLiteral("DBVERSION");
        const QString stored = storedVersion(db);
        if (stored != QString::number(step.from))
            throw EDatabaseError(QStringLiteral("the file's DBVERSION is '%1'").arg(stored));
        for (const QString& sql : step.statements()) {
            doing = brief(sql);
            db.exec(sql);
        }
        const QString setVersion = setVersionStatement(step.from + 1);
        doing = setVersion;
        db.exec(setVersion);
        doing = QStringLiteral("COMMIT");
        tx.commit();
        doing = QStringLiteral("pragma foreign_keys");
        foreignKeysOff.restore();
    } catch (const ESQLDatabaseError& e) {
        throw ESQLDatabaseError(context + QStringLiteral(" at \"") + doing +
                                    QStringLiteral("\": ") + e.message(),
                                e.resultCode());
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(context + QStringLiteral(": ") + e.message());
    }
}

void upgradeDatabaseFile(const QString& databasePath, UpgradeProgress& progress) {
    if (!upgradeStepFrom(progress.version))
        return;
    Connection db;
    db.open(databasePath);
    const QString stored = storedVersion(db);
    if (stored != QString::number(progress.version)) {
        throw EDatabaseError(QStringLiteral("The file's DBVERSION is '%1', not %2")
                                 .arg(stored)
                                 .arg(progress.version));
    }
    progress.backupPath = backupBeforeUpgrade(db, databasePath, progress.version);
    while (const UpgradeStep* step = upgradeStepFrom(progress.version)) {
        runUpgradeStep(db, *step);
        progress.version = step->from + 1;
    }
    progress.brokenLinks = brokenLinks(db);
    db.close();
}

bool upgradeRunsFrom(int dbVersion) {
    return upgradeStepFrom(dbVersion) != nullptr;
}
