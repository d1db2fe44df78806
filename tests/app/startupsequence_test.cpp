/*
 * Checks the decisions taken while the program starts: which database file to use, which version
 * and shared switches its SETTINGS table holds, and whether a version notice, a screen warning,
 * the support page or a backup reminder is due. Most cases sit on both sides of a limit. Functions
 * that read settings work on an ini file or database in a temporary folder, so each test starts
 * from fresh files.
 */
#include "app/startupsequence.h"

#include "base/mainini.h"
#include "base/session.h"
#include "base/settingskeys.h"
#include "core/encode64.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "support/tempfolder.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(ConfiguredDatabasePath, StoresTheStandardFileOnceWhenTheKeyIsMissing) {
    TempFolder folder;
    MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
    // With neither a stored key nor a standard file the result is empty and the key stays missing,
    // so the later call can still find and store the file.
    EXPECT_EQ(configuredDatabasePath(ini, folder.path()), QString());
    EXPECT_FALSE(ini.exists(keys::DatabaseName));

    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("database")));
    folder.write(QStringLiteral("database/Rodavo.db3"), "x");
    const QString standard = folder.file(QStringLiteral("database/Rodavo.db3"));
    EXPECT_EQ(configuredDatabasePath(ini, folder.path()), standard);
    // The raw text in the file is the Encode64 form, although the function returns the plain path.
    EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("DatabaseName"), {}),
              Encode64(standard));

    // A path chosen earlier is kept even when the standard file exists.
    ini.set(keys::DatabaseName, QStringLiteral("/srv/fleet/other.db3"));
    EXPECT_EQ(configuredDatabasePath(ini, folder.path()), QStringLiteral("/srv/fleet/other.db3"));
}

class SettingsTableTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order before this body runs: folder first, because
    // file takes its path from it, then db. Moving them would break that.
    SettingsTableTest() {
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
    }
    // A null value is bound as SQL NULL, not as empty text. UPDATE touches existing rows only, so
    // a deleted parameter stays missing.
    void set(const char* parameter, const char* value) {
        Statement st = db.prepare(QStringLiteral("UPDATE SETTINGS SET VALUE=? WHERE PARAMETER=?"));
        st.bind(1, value ? Value(value) : Value());
        st.bind(2, Value(parameter));
        st.step();
    }
    TempFolder folder;
    QString file = folder.file(QStringLiteral("Rodavo.db3"));
    Connection db;
};

TEST_F(SettingsTableTest, VersionIsAWholeNumberOrNothing) {
    EXPECT_EQ(readDbVersion(db), 44);
    const struct {
        const char* value;
        std::optional<int> expected;
    } cases[] = {{"43", 43},
                 {" 30 ", 30},
                 {"", std::nullopt},
                 {nullptr, std::nullopt},
                 {"4x", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "NULL");
        set("DBVERSION", c.value);
        EXPECT_EQ(readDbVersion(db), c.expected);
    }
    db.exec(QStringLiteral("DELETE FROM SETTINGS WHERE PARAMETER='DBVERSION'"));
    EXPECT_EQ(readDbVersion(db), std::nullopt);
}

TEST_F(SettingsTableTest, SharedSwitchesAreOnOnlyForOne) {
    Session s;
    readSharedSwitches(db, s);
    EXPECT_EQ(s.AppVersion, QStringLiteral("0"));
    EXPECT_FALSE(s.AutoStart || s.UserLogOn || s.ClosedFrozen || s.HideLogPanel || s.HideDbPath);

    set("AUTOSTART", "1");
    set("USERLOG", "1");
    set("CLOSEDFROZEN", "yes");
    set("HIDEDBPATH", "1");
    // A missing row must read as off, just like the "yes" stored for CLOSEDFROZEN.
    db.exec(QStringLiteral("DELETE FROM SETTINGS WHERE PARAMETER='HIDELOGPANEL'"));
    readSharedSwitches(db, s);
    EXPECT_TRUE(s.AutoStart);
    EXPECT_TRUE(s.UserLogOn);
    EXPECT_FALSE(s.ClosedFrozen);
    EXPECT_FALSE(s.HideLogPanel);
    EXPECT_TRUE(s.HideDbPath);
}

TEST(StartupDecisions, VersionScreenSupportAndFirstStart) {
    // The stored version "0" skips the comparison, while an empty one counts as a difference.
    EXPECT_FALSE(versionMismatch(true, QStringLiteral("0"), QStringLiteral("1.2")));
    EXPECT_TRUE(versionMismatch(true, QString(), QStringLiteral("1.2")));
    EXPECT_TRUE(versionMismatch(true, QStringLiteral("1.1"), QStringLiteral("1.2")));
    EXPECT_FALSE(versionMismatch(true, QStringLiteral("1.2"), QStringLiteral("1.2")));
    EXPECT_FALSE(versionMismatch(false, QStringLiteral("1.1"), QStringLiteral("1.2")));

    EXPECT_FALSE(screenTooSmall(1280, 768));
    EXPECT_TRUE(screenTooSmall(1279, 1024));
    EXPECT_TRUE(screenTooSmall(1920, 767));

    EXPECT_TRUE(supportPageDue(76, false));
    EXPECT_FALSE(supportPageDue(75, false));
    EXPECT_FALSE(supportPageDue(76, true));

    EXPECT_TRUE(firstStart(2));
    EXPECT_FALSE(firstStart(3));
}

TEST(BackupReminder, DueAfterMoreThanTheBackupDaysAndStoresMissingKeys) {
    TempFolder folder;
    MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
    FormatSettings fs;
    fs.ShortDateFormat = QStringLiteral("DD/MM/YYYY");
    const QDate today(2026, 12, 13);

    // The first call stores 30 days and today's date, so no days have passed and nothing is due.
    EXPECT_FALSE(backupReminderDue(ini, fs, today));
    EXPECT_EQ(ini.get(keys::BackupDay), QStringLiteral("30"));
    EXPECT_EQ(ini.get(keys::LastBackup, QDate(), fs), today);

    // 13 November is exactly 30 days back and not yet due; 12 November, 31 days back, is. With the
    // limit at 40, those 31 days are too few again.
    ini.set(keys::LastBackup, today.addDays(-30), fs);
    EXPECT_FALSE(backupReminderDue(ini, fs, today));
    ini.set(keys::LastBackup, today.addDays(-31), fs);
    EXPECT_TRUE(backupReminderDue(ini, fs, today));
    ini.set(keys::BackupDay, 40);
    EXPECT_FALSE(backupReminderDue(ini, fs, today));
}
