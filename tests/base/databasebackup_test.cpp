// The backup as the user runs it: dialogs, settings, the change lamp's timer,
// the worker's reports on the main thread, the end handling with its restart,
// shut-down during a copy, and compaction. Each case is a small program of
// its own: a new database in the program folder, the data module connected,
// scripted dialogs and a recording restarter.

#include "base/databasebackup.h"

#include "base/errorreport.h"
#include "base/mainini.h"
#include "base/platform.h"
#include "base/settingskeys.h"
#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/dbmodule.h"
#include "data/newdatabase.h"
#include "support/filesizelimit.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using Report = std::pair<int, int>; // remaining, page count

class RecordingDisplay final : public BackupDisplay {
public:
    void showBackup() override {
        shown = true;
        ++shows;
    }
    void OnBackupProgress(int remaining, int pageCount) override {
        reports.emplace_back(remaining, pageCount);
        if (failFirstReport && reports.size() == 1)
            throw EConvertError(QStringLiteral("display failed"));
    }
    void hideBackup() override { shown = false; }

    bool failFirstReport = false;
    bool shown = false;
    int shows = 0;
    std::vector<Report> reports;
};

class RecordingRestarter final : public Restarter {
public:
    void restart() override { ++restarts; }
    int restarts = 0;
};

class NoOpener final : public Opener {
public:
    bool openUrl(const QString&) override { return false; }
    bool openFile(const QString&) override { return false; }
};

// Worker signals need an event loop on the test's thread.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "app_databasebackup_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

struct Program {
    Program() {
        ensureApplication();
        QDir(folder.path()).mkdir(QStringLiteral("database"));
        createDatabase(dbFile, QStringLiteral("pw"), 1000);
        db.connect(dbFile);
        Timer1.start(5000);
    }

    QString t(const char* id) const { return texts.text(id); }

    // Announces the dialogs of a start up to the save dialog's answer.
    void expectStart(const std::optional<QString>& answer) {
        dialogs.expectMessage(t("msg_7"), t("msg_248"));
        dialogs.expectSaveFile(answer);
    }

    // Lets the worker's reports arrive until the end handling restarts.
    void runUntilRestart() {
        while (restarter.restarts == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    std::int64_t count(const QString& file, const char* sql) {
        Connection c;
        c.open(file, Connection::OpenMode::ReadOnly);
        Statement st = c.prepare(QString::fromLatin1(sql));
        EXPECT_TRUE(st.step());
        return st.value(0).toInt64(-1);
    }

    TempFolder folder;
    QString dbFile = folder.file(QStringLiteral("database/Rodavo.db3"));
    QString target = folder.file(QStringLiteral("backup.db3"));
    Tdbmodule db;
    FormatSettings formats;
    MainIni ini{folder.file(QStringLiteral("Rodavo.ini"))};
    TextTable texts;
    ScriptedDialogs dialogs;
    FixedClock clock;
    NoOpener opener;
    RecordingRestarter restarter;
    Platform platform{dialogs, opener, restarter, clock, folder.path()};
    ErrorReport report{dialogs, texts, formats, clock, folder.file(QStringLiteral("error.log"))};
    RecordingDisplay display;
    QTimer Timer1;
    DatabaseBackup backup{db, ini, formats, texts, platform, report, display, Timer1};
};

} // namespace

TEST(DatabaseBackup, CopiesShowsProgressStoresTheDateAndRestarts) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an existing file that is no database" : "into a new file");
        Program p;
        if (existing) {
            p.folder.write(QStringLiteral("backup.db3"), "no database");
        }
        p.expectStart(p.target);
        if (existing) {
            p.dialogs.expectMessage({}, p.t("msg_17"), Dialogs::Yes);
        }
        p.dialogs.expectMessage(p.t("msg_7"), p.t("msg_130"));
        p.dialogs.expectMessage(p.t("msg_7"), p.t("msg_236"));
        p.dialogs.expectMessage(p.t("msg_7"), p.t("msg_249"));

        p.backup.btnBackupClick();
        EXPECT_TRUE(p.backup.isRunning());
        EXPECT_TRUE(p.display.shown);
        EXPECT_FALSE(p.Timer1.isActive());
        EXPECT_EQ(p.ini.get(keys::LastBackup, QDate(), p.formats), p.clock.today());

        p.runUntilRestart();
        EXPECT_EQ(p.restarter.restarts, 1);
        EXPECT_FALSE(p.backup.isRunning());
        EXPECT_FALSE(p.display.shown);
        EXPECT_EQ(p.display.shows, 1);
        ASSERT_FALSE(p.display.reports.empty());
        EXPECT_EQ(p.display.reports.back().first, 0);
        EXPECT_FALSE(p.db.connected());
        EXPECT_FALSE(p.Timer1.isActive());
        // The source connection's connect stores the standard database path.
        EXPECT_EQ(p.ini.get(keys::DatabaseName), QFileInfo(p.dbFile).absoluteFilePath());
        EXPECT_EQ(p.count(p.target, "SELECT count(*) FROM MODULEID"), 37);
        EXPECT_EQ(p.count(p.target, "SELECT count(*) FROM DEPRECIATION"), 60);
    }
}

TEST(DatabaseBackup, CancelledRefusedOrAimedAtTheOpenDatabaseChangesNothing) {
    struct Case {
        const char* what;
        bool chosen;        // false: the save dialog is cancelled
        const char* target; // relative to the program folder
        bool existing;      // the target exists before; overwriting is refused
        bool liveDatabase;  // reported as an error
    };
    const Case cases[] = {
        {"save dialog cancelled", false, "backup.db3", false, false},
        {"overwriting refused", true, "backup.db3", true, false},
        {"the open database", true, "database/Rodavo.db3", false, true},
        {"its write-ahead log", true, "database/Rodavo.db3-wal", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program p;
        const QString target = p.folder.file(QString::fromLatin1(c.target));
        if (c.existing) {
            p.folder.write(QString::fromLatin1(c.target), "older backup");
        }
        p.expectStart(c.chosen ? std::optional<QString>(target) : std::nullopt);
        if (c.existing) {
            p.dialogs.expectMessage({}, p.t("msg_17"), Dialogs::No);
        }
        if (c.liveDatabase) {
            p.dialogs.expectMessage(p.t("errmsg_1"), {});
        }

        p.backup.btnBackupClick();
        EXPECT_FALSE(p.backup.isRunning());
        EXPECT_EQ(p.display.shows, 0);
        EXPECT_TRUE(p.Timer1.isActive());
        EXPECT_FALSE(p.ini.exists(keys::LastBackup));
        EXPECT_TRUE(p.db.connected());
        if (c.existing) {
            EXPECT_EQ(p.folder.read(QString::fromLatin1(c.target)), QByteArray("older backup"));
        }
        if (c.liveDatabase) {
            EXPECT_EQ(p.report.ErrClass(), QStringLiteral("EInOutError"));
            EXPECT_EQ(p.report.CalledBy(), QStringLiteral("btnBackupClick"));
            EXPECT_EQ(p.count(p.dbFile, "SELECT count(*) FROM MODULEID"), 37);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(p.restarter.restarts, 0);
    }
}

TEST(DatabaseBackup, ErrorsDuringTheCopyAreReportedAndTheProgramRestarts) {
    struct Case {
        const char* what;
        const char* target;
        bool failingDisplay;
        const char* calledBy;
        const char* errClass;
        bool copied; // announced with msg_236 and written
    };
    const Case cases[] = {
        // The copy fails: reported, never announced as finished.
        {"target folder missing", "missing/backup.db3", false, "TBackupThread.Execute",
         "EInOutError", false},
        // The display fails: reported, the copy goes on.
        {"progress display fails", "backup.db3", true, "OnBackupProgress", "EConvertError", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program p;
        p.display.failFirstReport = c.failingDisplay;
        const QString target = p.folder.file(QString::fromLatin1(c.target));
        p.expectStart(target);
        p.dialogs.expectMessage(p.t("msg_7"), p.t("msg_130"));
        p.dialogs.expectMessage(p.t("errmsg_1"), {});
        if (c.copied) {
            p.dialogs.expectMessage(p.t("msg_7"), p.t("msg_236"));
        }
        p.dialogs.expectMessage(p.t("msg_7"), p.t("msg_249"));

        p.backup.btnBackupClick();
        p.runUntilRestart();
        EXPECT_EQ(p.report.CalledBy(), QString::fromLatin1(c.calledBy));
        EXPECT_EQ(p.report.ErrClass(), QString::fromLatin1(c.errClass));
        EXPECT_EQ(p.restarter.restarts, 1);
        EXPECT_FALSE(p.db.connected());
        EXPECT_FALSE(p.display.shown);
        EXPECT_EQ(p.ini.get(keys::LastBackup, QDate(), p.formats), p.clock.today());
        EXPECT_EQ(QFileInfo::exists(target), c.copied);
        if (c.copied) {
            EXPECT_EQ(p.count(target, "SELECT count(*) FROM MODULEID"), 37);
        }
    }
}

// A target on a full disk is told in plain words naming it and its folder,
// not with the fault report that would blame the database's own disk; an
// earlier backup of that name stays as it was and the program restarts as
// after any backup.
TEST(DatabaseBackup, ATargetOnAFullDiskIsToldPlainlyAndAnEarlierBackupStays) {
    Program p;
    ASSERT_GT(QFileInfo(p.dbFile).size(), 65536);
    p.folder.write(QStringLiteral("backup.db3"), "an earlier backup");
    p.expectStart(p.target);
    p.dialogs.expectMessage(QString(), p.t("msg_17"), Dialogs::Yes);
    p.dialogs.expectMessage(p.t("msg_7"), p.t("msg_130"));
    p.dialogs.expectMessage(p.t("msg_1"),
                            p.t("disk_1").arg(QDir::toNativeSeparators(p.target),
                                              QDir::toNativeSeparators(p.folder.path())));
    p.dialogs.expectMessage(p.t("msg_7"), p.t("msg_249"));
    {
        const FileSizeLimit fullDisk(65536);
        if (!fullDisk.active())
            GTEST_SKIP() << "the file size limit cannot be set";
        p.backup.btnBackupClick();
        p.runUntilRestart();
    }
    EXPECT_EQ(p.dialogs.pending(), 0u);
    EXPECT_TRUE(p.report.CalledBy().isEmpty()) << "the fault report was shown";
    EXPECT_EQ(p.folder.read(QStringLiteral("backup.db3")), QByteArray("an earlier backup"));
    EXPECT_FALSE(QFileInfo::exists(p.folder.file(QStringLiteral("error.log"))));
    EXPECT_EQ(p.restarter.restarts, 1);
}

TEST(DatabaseBackup, ShutDownAbandonsARunningCopyWithoutEndHandling) {
    Program p;
    p.expectStart(p.target);
    p.backup.btnBackupClick();
    ASSERT_TRUE(p.backup.isRunning());
    p.backup.btnBackupClick(); // one backup per run: no dialog, nothing new

    p.backup.abandon();
    EXPECT_FALSE(p.backup.isRunning());
    EXPECT_FALSE(p.display.shown);
    // The worker's last reports arrive after it has ended: no msg_130, no
    // end handling, no restart.
    QCoreApplication::processEvents();
    EXPECT_EQ(p.restarter.restarts, 0);
    EXPECT_TRUE(p.db.connected());
    EXPECT_TRUE(p.display.reports.empty());
    EXPECT_EQ(QDir(p.folder.path()).entryList({QStringLiteral("backup.db3*")}, QDir::Files),
              QStringList());
}

// Another workstation writing is an ordinary moment of a shared file: told
// in plain words, not as a fault.
TEST(DatabaseBackup, CompactionShowsNothingOnSuccessAndTellsOfALockedFile) {
    Program p;
    p.backup.btnVacuumClick();
    EXPECT_TRUE(p.db.connected());
    EXPECT_EQ(p.count(p.dbFile, "SELECT count(*) FROM MODULEID"), 37);

    Connection otherProgram;
    otherProgram.open(p.dbFile);
    otherProgram.exec(QStringLiteral("BEGIN IMMEDIATE"));
    p.dialogs.expectMessage(p.t("msg_24"), p.t("db_19"));
    p.backup.btnVacuumClick();
    EXPECT_EQ(p.dialogs.pending(), 0u);
    EXPECT_TRUE(p.report.ErrClass().isEmpty());
    EXPECT_TRUE(p.db.connected());
    otherProgram.exec(QStringLiteral("ROLLBACK"));
    p.backup.btnVacuumClick();
    EXPECT_EQ(p.dialogs.pending(), 0u);
}
