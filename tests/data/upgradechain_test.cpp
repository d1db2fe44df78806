// The upgrade chain on a hand-made file at version 1
// (tests/fixtures/upgrade/version1.sql): the upgraded schema against a new
// file's, the rows the steps touch, where the chain starts, the copy made
// before it, and what a failing step leaves behind.

#include "app/databaseupgrade.h"
#include "data/upgradechain.h"

#include "base/errorreport.h"
#include "base/platform.h"
#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/dbmodule.h"
#include "data/filesystem.h"
#include "data/newdatabase.h"
#include "data/transaction.h"
#include "data/upgradesteps.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString msg128 = QStringLiteral(
    "Database structure has been upgraded to the latest format! Application will be restarted!");

QString fixturePath() {
    QString root = qEnvironmentVariable("RODAVO_SOURCE_DIR");
    if (root.isEmpty())
        root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");
    return root + QStringLiteral("/tests/fixtures/upgrade/version1.sql");
}

// A version-1 file at `path`; `change` runs on it afterwards, outside a
// transaction.
void makeVersion1(const QString& path, const QString& change = {}) {
    QFile sql(fixturePath());
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly)) << sql.fileName().toStdString();
    Connection db;
    db.open(path, Connection::OpenMode::ReadWriteCreate);
    Transaction tx(db);
    db.exec(QString::fromUtf8(sql.readAll()));
    tx.commit();
    if (!change.isEmpty())
        db.exec(change);
}

// A value with its storage class, so 1 and 1.0 and '1' differ.
QString cell(const Value& v) {
    switch (v.type()) {
    case Value::Type::Null:
        return QStringLiteral("NULL");
    case Value::Type::Integer:
        return QStringLiteral("i:") + v.toString();
    case Value::Type::Real:
        return QStringLiteral("r:") + v.toString();
    case Value::Type::Text:
        return QStringLiteral("t:") + v.text();
    case Value::Type::Blob:
        return QStringLiteral("b:") + QString::fromLatin1(v.blob().toHex());
    }
    return {};
}

// Each row as its cells joined by '|'.
QStringList rows(Connection& db, const QString& sql) {
    Statement s = db.prepare(sql);
    QStringList out;
    while (s.step()) {
        QStringList cells;
        for (int c = 0; c < s.columnCount(); ++c)
            cells << cell(s.value(c));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList rows(const QString& path, const QString& sql) {
    Connection db;
    db.open(path, Connection::OpenMode::ReadOnly);
    return rows(db, sql);
}

QString storedVersion(const QString& path) {
    const QStringList r =
        rows(path, QStringLiteral("SELECT VALUE FROM SETTINGS WHERE PARAMETER='DBVERSION'"));
    return r.isEmpty() ? QStringLiteral("(none)") : r.join(QLatin1Char(','));
}

// Places of columns an upgraded file cannot share with a new one: the new
// file's description puts these first-file columns behind the columns the
// chain adds, while ALTER TABLE ADD COLUMN appends behind them.
const QSet<QString> freelyPlacedColumns = {
    QStringLiteral("PARTNER.SITE"),
    QStringLiteral("PURCHASEORDER.SITE"),
};

// The schema as lines that compare across files: per table the column order,
// each column's declaration, each link and each unique index by its columns.
// Constraint and index names, and the CREATE text, are left out.
QStringList schemaLines(const QString& path) {
    Connection db;
    db.open(path, Connection::OpenMode::ReadOnly);
    QStringList lines;
    const QStringList tables = rows(
        db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                           "'sqlite_%' ORDER BY name"));
    for (QString table : tables) {
        table = table.mid(2); // "t:"
        QStringList order;
        Statement columns = db.prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, "
                                                      "pk FROM pragma_table_info(?)"));
        columns.bind(1, table);
        while (columns.step()) {
            const QString name = columns.value(0).toString();
            if (!freelyPlacedColumns.contains(table + QLatin1Char('.') + name))
                order << name;
            lines << QStringLiteral("%1.%2 %3 notnull=%4 default=%5 pk=%6")
                         .arg(table, name, columns.value(1).toString(), columns.value(2).toString(),
                              cell(columns.value(3)), columns.value(4).toString());
        }
        lines << table + QStringLiteral(" order ") + order.join(QLatin1Char(','));
        for (const QString& link :
             rows(db, QStringLiteral("SELECT \"from\", \"table\", \"to\", on_update, on_delete, "
                                     "match FROM pragma_foreign_key_list('%1')")
                          .arg(table)))
            lines << table + QStringLiteral(" link ") + link;
        for (const QString& index :
             rows(db,
                  QStringLiteral("SELECT l.\"unique\", l.origin, l.partial, group_concat(i.name) "
                                 "FROM pragma_index_list('%1') l, pragma_index_info(l.name) i "
                                 "GROUP BY l.name")
                      .arg(table)))
            lines << table + QStringLiteral(" index ") + index;
    }
    lines.sort();
    return lines;
}

// The upgrade ends in a restart, and the next start opens the file as the
// program does; that open adds the indexes a new file is made with.
void openAtNextStart(const QString& path) {
    Tdbmodule dm;
    dm.connect(path);
    dm.disconnect();
}

QStringList without(const QStringList& a, const QStringList& b) {
    QStringList out;
    for (const QString& line : a) {
        if (!b.contains(line))
            out << line;
    }
    return out;
}

QStringList errorLog(const TempFolder& folder) {
    return QString::fromUtf8(folder.read(QStringLiteral("error.log")))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Records the restart and what was true at that moment.
struct RecordingRestarter final : Restarter {
    std::function<void()> atRestart;
    int restarts = 0;
    void restart() override {
        ++restarts;
        if (atRestart)
            atRestart();
    }
};

class UpgradeChainTest : public ::testing::Test {
protected:
    UpgradeChainTest() { folder.enter(); }

    UpgradeResult upgrade(int dbVersion) {
        return DatabaseUpgrade(path, dbVersion, dialogs, texts, report, restarter);
    }

    // A new file at the latest version, made as the program makes one.
    QString newFile() {
        const QString file = folder.file(QStringLiteral("new.db3"));
        if (!QFileInfo::exists(file))
            createDatabase(file, QStringLiteral("secret"), 1000);
        return file;
    }

    void expectRestartAfterMessage() {
        dialogs.expectMessage(QStringLiteral("Application"), msg128);
        restarter.atRestart = [this] {
            EXPECT_EQ(dialogs.pending(), 0u) << "restart before the message";
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")))
                << "connection still open at the restart";
        };
    }

    TempFolder folder;
    QString path = folder.file(QStringLiteral("Rodavo.db3"));
    TextTable texts;
    ScriptedDialogs dialogs;
    FormatSettings formats;
    FixedClock clock;
    ErrorReport report{dialogs, texts, formats, clock};
    RecordingRestarter restarter;
};

TEST_F(UpgradeChainTest, Version1ReachesTheNewFileSchemaAndKeepsItsRows) {
    makeVersion1(path);
    // A copy from an earlier attempt keeps its name and content.
    folder.write(QStringLiteral("Rodavo.db3.v1.bak"), "earlier copy");
    expectRestartAfterMessage();

    const UpgradeResult result = upgrade(1);

    EXPECT_EQ(result.outcome, UpgradeOutcome::Restarted);
    EXPECT_EQ(result.version, 44);
    EXPECT_EQ(restarter.restarts, 1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, Dialogs::Kind::Warning);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("error.log")));
    EXPECT_EQ(storedVersion(path), QStringLiteral("t:44"));

    openAtNextStart(path);
    EXPECT_EQ(storedVersion(path), QStringLiteral("t:44"));
    const QStringList upgraded = schemaLines(path);
    const QStringList fresh = schemaLines(newFile());
    EXPECT_EQ(without(fresh, upgraded), QStringList{}) << "missing in the upgraded file";
    EXPECT_EQ(without(upgraded, fresh), QStringList{}) << "only in the upgraded file";

    // Rows every file holds: as in a new file, apart from the row order of
    // SETTINGS and the IDs of the LIST rows (the old file's lists come first).
    const char* const seeds[] = {
        "SELECT PARAMETER, VALUE FROM SETTINGS ORDER BY PARAMETER",
        "SELECT * FROM MODULEID ORDER BY ID",
        "SELECT * FROM DEPRECIATION ORDER BY ID",
        "SELECT TYPE, VALUE, ACTIVE FROM LIST WHERE TYPE='29' ORDER BY VALUE",
    };
    for (const char* sql : seeds) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(rows(path, QLatin1String(sql)), rows(newFile(), QLatin1String(sql)));
    }

    // The old file's rows, with the defaults the added columns give them.
    const struct {
        const char* sql;
        QStringList expected;
    } kept[] = {
        {"SELECT USERNAME, PASSWORD, PICTURE, FLEETAPPROVAL FROM USERS ORDER BY ID",
         {"t:admin|t:YWRtaW4=|NULL|i:1", "t:auto-admin|NULL|NULL|i:1",
          "t:clerk|t:Y2xlcms=|NULL|i:1"}},
        {"SELECT count(*) FROM LIST WHERE TYPE<>'29'", {"i:7"}},
        {"SELECT IDNAME, DRIVER, OWNER, ACCOUNT, CO2 FROM VEHICLE",
         {"t:V-100|t:Ann Driver|NULL|NULL|NULL"}},
        {"SELECT QUANTITY, COST, DISTANCEPERUNIT, MISSED, BUSINESS, FROMSTOCK, STOCKOK, MID "
         "FROM FUEL",
         {"r:40|r:60|NULL|i:0|i:0|i:0|i:0|NULL"}},
        // Step 3 empties SOURCE.
        {"SELECT NAME, TOTAL, MID, SOURCE, BUSINESS, TAXABLE1, UNPLANNED FROM EXPENSE",
         {"t:Bridge toll|r:12.5|i:5|NULL|i:0|i:0|i:0"}},
        {"SELECT DESCRIPTION, COST, MID, TAXABLE1 FROM INCOME",
         {"t:Weekend rental|r:150|NULL|NULL"}},
        {"SELECT NAME, NOTE, OVERNIGHT FROM TRIP", {"t:Airport|NULL|i:0"}},
        {"SELECT NAME, TOTALCOST, INWARRANTY, UNPLANNED FROM SERVICE",
         {"t:Oil change|r:80|i:0|i:0"}},
        {"SELECT PARTNUMBER, SITE, FUEL, PARTKIT, PARTKITITEM FROM PART",
         {"t:OF-1|NULL|i:0|i:0|i:0"}},
        {"SELECT NAME, SITEFROM, QUANTITY, MID, PARTKIT, PARTKITITEM FROM MOVEMENT",
         {"t:Oil filter|t:Main depot|r:2|i:25|i:0|i:0"}},
        // Dropped with its rows and created anew by step 1.
        {"SELECT count(*) FROM BREAKDOWN", {"i:0"}},
        {"SELECT name FROM sqlite_master WHERE name='TRANSACTION'", {}},
    };
    for (const auto& k : kept) {
        SCOPED_TRACE(k.sql);
        EXPECT_EQ(rows(path, QLatin1String(k.sql)), k.expected);
    }

    // The copy holds the file as it was, BREAKDOWN rows included; the older
    // copy was left alone.
    EXPECT_EQ(QFileInfo(result.backupPath).fileName(), QStringLiteral("Rodavo.db3.v1-2.bak"));
    EXPECT_EQ(folder.read(QStringLiteral("Rodavo.db3.v1.bak")), QByteArray("earlier copy"));
    EXPECT_FALSE(QFileInfo::exists(result.backupPath + QStringLiteral("-wal")));
    EXPECT_EQ(storedVersion(result.backupPath), QStringLiteral("t:1"));
    EXPECT_EQ(
        rows(result.backupPath, QStringLiteral("SELECT DESCRIPTION FROM BREAKDOWN ORDER BY ID")),
        (QStringList{"t:Flat tire on the motorway", "t:Battery empty"}));
    EXPECT_EQ(rows(result.backupPath, QStringLiteral("SELECT count(*) FROM \"TRANSACTION\"")),
              QStringList{"i:1"});
}

// A program stopped while it copied the file before an upgrade leaves a copy
// of 0 bytes, or a copy with the engine's journal beside it. The next copy
// removes them and takes the first free name; finished copies and files of
// other names stay. The copy is its owner's only, like the database.
TEST_F(UpgradeChainTest, UnfinishedCopiesOfAStoppedRunAreRemovedBeforeTheNextCopy) {
    makeVersion1(path);
    const struct {
        const char* name;
        QByteArray content;
        bool kept;
    } files[] = {
        {"Rodavo.db3.v1.bak", {}, false},
        {"Rodavo.db3.v1-2.bak", "half a copy", false},
        {"Rodavo.db3.v1-2.bak-journal", "journal", false},
        {"Rodavo.db3.v7.bak", {}, false},
        {"Rodavo.db3.v1-3.bak", "earlier copy", true},
        {"Rodavo.db3.v1.bak.txt", {}, true},
        {"Other.db3.v1.bak", {}, true},
        {"Rodavo.db3.vx.bak", {}, true},
    };
    for (const auto& f : files)
        folder.write(QString::fromLatin1(f.name), f.content);

    const mode_t previous = ::umask(022);
    Connection db;
    db.open(path);
    const QString copy = backupBeforeUpgrade(db, path, 1);
    ::umask(previous);

    EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("Rodavo.db3.v1.bak"));
    EXPECT_EQ(storedVersion(copy), QStringLiteral("t:1"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        if (QLatin1String(f.name) == QLatin1String("Rodavo.db3.v1.bak"))
            continue;
        EXPECT_EQ(QFileInfo::exists(folder.file(QString::fromLatin1(f.name))), f.kept);
    }
    EXPECT_EQ(folder.read(QStringLiteral("Rodavo.db3.v1-3.bak")), QByteArray("earlier copy"));
}

// On a network share the upgrade's connections keep the rollback journal:
// no step switches the file back into write-ahead-log mode.
TEST_F(UpgradeChainTest, OnANetworkShareTheFileKeepsTheRollbackJournal) {
    struct Network final : FileSystemProbe {
        FileSystemKind kindOf(const QString&) const override { return FileSystemKind::Network; }
    } network;
    const ScopedFileSystemProbe probe(network);
    makeVersion1(path);
    expectRestartAfterMessage();
    EXPECT_EQ(upgrade(1).outcome, UpgradeOutcome::Restarted);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));
    // Read as the file holds it: a read-only open changes no journal mode.
    Connection db;
    db.open(path, Connection::OpenMode::ReadOnly);
    EXPECT_EQ(db.journalMode(), QStringLiteral("delete"));
    db.close();
    EXPECT_EQ(storedVersion(path), QStringLiteral("t:44"));
}

TEST_F(UpgradeChainTest, Version30RunsOnlyTheStepsFrom30) {
    makeVersion1(path);
    {
        Connection db;
        db.open(path);
        for (const UpgradeStep& step : upgradeSteps().first(29))
            runUpgradeStep(db, step);
        // Rows that steps 1 and 3 would wipe out if they ran again.
        db.exec(QStringLiteral("INSERT INTO BREAKDOWN (NAME, VEHICLEID) VALUES ('Stalled', "
                               "'V-100'); UPDATE EXPENSE SET SOURCE='expense';"));
    }
    ASSERT_EQ(storedVersion(path), QStringLiteral("t:30"));
    expectRestartAfterMessage();

    const UpgradeResult result = upgrade(30);

    EXPECT_EQ(result.outcome, UpgradeOutcome::Restarted);
    EXPECT_EQ(result.version, 44);
    EXPECT_EQ(restarter.restarts, 1);
    EXPECT_EQ(QFileInfo(result.backupPath).fileName(), QStringLiteral("Rodavo.db3.v30.bak"));
    EXPECT_EQ(storedVersion(result.backupPath), QStringLiteral("t:30"));
    openAtNextStart(path);
    EXPECT_EQ(schemaLines(path), schemaLines(newFile()));

    const struct {
        const char* sql;
        QStringList expected;
    } untouched[] = {
        {"SELECT NAME FROM BREAKDOWN", {"t:Stalled"}},
        {"SELECT SOURCE FROM EXPENSE", {"t:expense"}},
        // Each written once, by step 1, 7, 23 and 35 in the first run.
        {"SELECT count(*) FROM SETTINGS WHERE PARAMETER='RECORDID'", {"i:1"}},
        {"SELECT count(*), max(ID) FROM MODULEID", {"i:37|i:37"}},
        {"SELECT count(*) FROM DEPRECIATION", {"i:60"}},
    };
    for (const auto& u : untouched) {
        SCOPED_TRACE(u.sql);
        EXPECT_EQ(rows(path, QLatin1String(u.sql)), u.expected);
    }
}

TEST_F(UpgradeChainTest, AStepRunsOnlyOnTheVersionItUpgrades) {
    makeVersion1(path);
    Connection db;
    db.open(path);
    const auto foreignKeys = [&db] { return rows(db, QStringLiteral("pragma foreign_keys")); };

    EXPECT_THROW(runUpgradeStep(db, *upgradeStepFrom(2)), EDatabaseError);
    EXPECT_EQ(foreignKeys(), QStringList{"i:1"});
    runUpgradeStep(db, *upgradeStepFrom(1));
    EXPECT_EQ(foreignKeys(), QStringList{"i:1"});
    // Run again (a second copy of the program starting at the same time), the
    // step would drop BREAKDOWN once more and add a second RECORDID row.
    try {
        runUpgradeStep(db, *upgradeStepFrom(1));
        ADD_FAILURE() << "step 1 ran on version 2";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Upgrade step 1: the file's DBVERSION is '2'"));
    }
    EXPECT_EQ(foreignKeys(), QStringList{"i:1"});
    EXPECT_EQ(rows(db, QStringLiteral("SELECT count(*) FROM SETTINGS WHERE PARAMETER='RECORDID'")),
              QStringList{"i:1"});
    EXPECT_EQ(rows(db, QStringLiteral("SELECT count(*) FROM pragma_table_info('FUEL') WHERE "
                                      "name='DISTANCEPERUNIT'")),
              QStringList{"i:0"});
}

TEST_F(UpgradeChainTest, VersionsOutside1To43RunNothing) {
    const struct {
        const char* name;
        int dbVersion;
        bool latestFile;
    } cases[] = {
        // Start-up reads a missing DBVERSION as 0.
        {"DBVERSION missing", 0, false},
        {"latest version", 44, true},
        {"newer version", 45, true},
        {"negative", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        const QString file = caseFolder.file(QStringLiteral("Rodavo.db3"));
        if (c.latestFile)
            createDatabase(file, QStringLiteral("secret"), 1000);
        else
            makeVersion1(file, QStringLiteral("DELETE FROM SETTINGS WHERE PARAMETER='DBVERSION'"));
        const QByteArray before = caseFolder.read(QStringLiteral("Rodavo.db3"));
        const QStringList filesBefore = QDir(caseFolder.path()).entryList(QDir::Files);

        const UpgradeResult result =
            DatabaseUpgrade(file, c.dbVersion, dialogs, texts, report, restarter);

        EXPECT_EQ(result.outcome, UpgradeOutcome::NotRun);
        EXPECT_EQ(result.version, c.dbVersion);
        EXPECT_TRUE(result.backupPath.isEmpty());
        EXPECT_EQ(caseFolder.read(QStringLiteral("Rodavo.db3")), before);
        EXPECT_EQ(QDir(caseFolder.path()).entryList(QDir::Files), filesBefore);
    }
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(restarter.restarts, 0);
}

TEST_F(UpgradeChainTest, AFailingStepIsUndoneReportedAndStopsTheChain) {
    const struct {
        const char* name;
        const char* change; // made to the version-1 file before the upgrade
        int version;        // the version the chain ends at
        const char* stored; // DBVERSION of the file afterwards
        const char* message;
        const char* undone; // a query showing the step's earlier statements were undone
        bool copied;        // the copy was made before the failure
    } cases[] = {
        // Refused when prepared: step 32 adds ALARM1, then ALARM2 collides.
        {"column exists", "ALTER TABLE VEHICLE ADD COLUMN ALARM2 DOUBLE", 32, "t:32",
         "Upgrade step 32 at \"ALTER TABLE VEHICLE ADD COLUMN ALARM2 DOUBLE;\": duplicate column "
         "name: ALARM2",
         "SELECT count(*) FROM pragma_table_info('VEHICLE') WHERE name='ALARM1'", true},
        // Fails while running: step 35 writes its 60 rates, then a model name
        // another list already holds.
        {"constraint", "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('13', 'High_5.3', 1)", 35,
         "t:35", "UNIQUE constraint failed: LIST.VALUE", "SELECT count(*) FROM DEPRECIATION", true},
        // The file does not hold the version start-up read: nothing runs.
        {"version moved", "UPDATE SETTINGS SET VALUE='5' WHERE PARAMETER='DBVERSION'", 1, "t:5",
         "The file's DBVERSION is '5', not 1",
         "SELECT count(*) FROM SETTINGS WHERE PARAMETER='RECORDID'", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        caseFolder.enter();
        const QString file = caseFolder.file(QStringLiteral("Rodavo.db3"));
        makeVersion1(file, QLatin1String(c.change));
        ScriptedDialogs caseDialogs;
        caseDialogs.expectMessage(QStringLiteral("ERROR"), {});
        ErrorReport caseReport{caseDialogs, texts, formats, clock};

        const UpgradeResult result =
            DatabaseUpgrade(file, 1, caseDialogs, texts, caseReport, restarter);

        EXPECT_EQ(result.outcome, UpgradeOutcome::Failed);
        EXPECT_EQ(result.version, c.version);
        EXPECT_EQ(storedVersion(file), QLatin1String(c.stored));
        EXPECT_EQ(rows(file, QLatin1String(c.undone)), QStringList{"i:0"});
        const QStringList log = errorLog(caseFolder);
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].contains(QStringLiteral(" / DatabaseUpgrade / ")))
            << log[0].toStdString();
        EXPECT_TRUE(log[0].contains(QLatin1String(c.message))) << log[0].toStdString();
        ASSERT_EQ(caseDialogs.shown().size(), 1u);
        EXPECT_EQ(caseDialogs.shown()[0].kind, Dialogs::Kind::Error);
        if (c.copied)
            EXPECT_EQ(storedVersion(result.backupPath), QStringLiteral("t:1"));
        else
            EXPECT_TRUE(result.backupPath.isEmpty());
    }
    EXPECT_EQ(restarter.restarts, 0);
}

TEST_F(UpgradeChainTest, AFileLockedByAnotherWriterStaysAtItsVersion) {
    makeVersion1(path);
    Connection other;
    other.open(path);
    Transaction writing(other);
    dialogs.expectMessage(QStringLiteral("ERROR"), {});

    const UpgradeResult result = upgrade(1);

    EXPECT_EQ(result.outcome, UpgradeOutcome::Failed);
    EXPECT_EQ(result.version, 1);
    EXPECT_EQ(restarter.restarts, 0);
    ASSERT_EQ(errorLog(folder).size(), 1);
    EXPECT_TRUE(errorLog(folder)[0].contains(
        QStringLiteral("DatabaseUpgrade / ESQLDatabaseError / Upgrade step 1 at \"BEGIN\": "
                       "database is locked")))
        << errorLog(folder)[0].toStdString();
    writing.rollback();
    EXPECT_EQ(storedVersion(path), QStringLiteral("t:1"));
}

TEST_F(UpgradeChainTest, RowsWithoutParentAreReportedAndTheUpgradeStands) {
    makeVersion1(path, QStringLiteral("PRAGMA foreign_keys=0; INSERT INTO FUEL (VEHICLEID, "
                                      "DATE) VALUES ('V-999', '2015-06-01')"));
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    expectRestartAfterMessage();

    const UpgradeResult result = upgrade(1);

    EXPECT_EQ(result.outcome, UpgradeOutcome::Restarted);
    EXPECT_EQ(result.version, 44);
    EXPECT_EQ(restarter.restarts, 1);
    ASSERT_EQ(errorLog(folder).size(), 1);
    EXPECT_TRUE(errorLog(folder)[0].contains(
        QStringLiteral("DatabaseUpgrade / EDatabaseError / After the upgrade 1 row(s) refer to "
                       "a missing parent row: FUEL row 2 (VEHICLE)")))
        << errorLog(folder)[0].toStdString();
    EXPECT_EQ(storedVersion(path), QStringLiteral("t:44"));
}

} // namespace
