/*
 * Answers start-up's questions about the settings file, the database and the screen, keeping no
 * state between calls. Database values are read through settingsValue on the caller's connection;
 * newerSchemaVersion alone opens its own. configuredDatabasePath and backupReminderDue also store
 * defaults for missing keys, so asking can change the settings.
 */
#include "app/startupsequence.h"

#include "base/mainini.h"
#include "base/session.h"
#include "base/settingskeys.h"
#include "core/exceptions.h"
#include "data/connection.h"
#include "data/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString configuredDatabasePath(MainIni& ini, const QString& programFolder) {
    if (!ini.exists(keys::DatabaseName)) {
        const QFileInfo standard(
            QDir(programFolder).filePath(QStringLiteral("database/Rodavo.db3")));
        // Without the file nothing is stored: the key stays missing and the next call looks again.
        if (standard.exists())
            ini.set(keys::DatabaseName, standard.absoluteFilePath());
    }
    return ini.get(keys::DatabaseName);
}

QString settingsValue(Connection& db, const QString& parameter) {
    Statement st =
        db.prepare(QStringLiteral("SELECT \"VALUE\" FROM \"SETTINGS\" WHERE \"PARAMETER\"=?"));
    st.bind(1, parameter);
    return st.step() ? st.value(0).toString() : QString();
}

std::optional<int> readDbVersion(Connection& db) {
    const QString value = settingsValue(db, QStringLiteral("DBVERSION")).trimmed();
    bool ok = false;
    const int version = value.toInt(&ok);
    // " 42 " gives 42; "4.2" fails toInt and counts as no version.
    if (value.isEmpty() || !ok)
        return std::nullopt;
    return version;
}

std::optional<int> newerSchemaVersion(const QString& path) {
    try {
        Connection db;
        db.open(path, Connection::OpenMode::ReadOnly);
        const std::optional<int> version = readDbVersion(db);
        // An equal or older version, or none at all, ends in nullopt.
        if (version && *version > latestSchemaVersion())
            return version;
    } catch (const Exception&) {
        // Not readable here: the ordinary open reports it.
    }
    return std::nullopt;
}

void readSharedSwitches(Connection& db, Session& session) {
    const auto on = [&](const char* parameter) {
        return settingsValue(db, QString::fromLatin1(parameter)) == QLatin1String("1");
    };
    session.AppVersion = settingsValue(db, QStringLiteral("APPVERSION"));
    session.ClosedFrozen = on("CLOSEDFROZEN");
    session.HideLogPanel = on("HIDELOGPANEL");
    session.AutoStart = on("AUTOSTART");
    session.HideDbPath = on("HIDEDBPATH");
    session.UserLogOn = on("USERLOG");
}

bool versionMismatch(bool versionControl, const QString& appVersion,
                     const QString& programVersion) {
    // A missing APPVERSION row reads as empty, not "0", so it counts as a mismatch with any
    // non-empty program version.
    return versionControl && appVersion != QLatin1String("0") && appVersion != programVersion;
}

bool backupReminderDue(MainIni& ini, const FormatSettings& formats, const QDate& today) {
    if (!ini.exists(keys::BackupDay))
        ini.set(keys::BackupDay, 30);
    if (!ini.exists(keys::LastBackup))
        ini.set(keys::LastBackup, today, formats);
    const QDate last = ini.get(keys::LastBackup, today, formats);
    // The last day itself is not yet due: a backup on 1 March with 30 days gives 31 March, so the
    // reminder starts on 1 April.
    return today > last.addDays(ini.getInt(keys::BackupDay));
}

bool screenTooSmall(int width, int height) {
    // One short side is enough; exactly 1280 x 768 passes.
    return height < 768 || width < 1280;
}

bool supportPageDue(int starts, bool hideSupportPage) {
    // 75 starts are not enough, 76 are.
    return starts > 75 && !hideSupportPage;
}

bool firstStart(int starts) {
    return starts < 3;
}
