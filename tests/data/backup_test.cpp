// The copy job, driven step by step on the test's thread: what the copy
// holds, how it goes on while another connection writes, what a failed or
// abandoned copy leaves behind, which targets are refused; the percentage
// of the progress display; compaction.

#include "data/backup.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

// Lets a failed comparison print the text of a QString. GoogleTest looks this function up through
// the argument's type, so it has to stand in the global namespace where QString lives and not in
// the unnamed one below. Lists and maps of strings profit from it too.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using Report = std::pair<int, int>; // remaining, page count

// What the sqlite3 command line prints for `sql` on `file`.
QString sqliteCli(const QString& file, const QString& sql) {
    // Asking a separate process means that the verdict on a copy doesn't rest on the Connection
    // class the program itself uses.
    QProcess cli;
    cli.start(QStringLiteral("sqlite3"), {file, sql});
    // A failure is recorded but doesn't end the test; the caller goes on with whatever was printed
    // and its own comparison will fail as well.
    if (!cli.waitForFinished(30000) || cli.exitCode() != 0)
        ADD_FAILURE() << "sqlite3 failed: " << cli.readAllStandardError().toStdString();
    return QString::fromUtf8(cli.readAllStandardOutput()).trimmed();
}

std::int64_t scalar(Connection& db, const QString& sql) {
    Statement st = db.prepare(sql);
    EXPECT_TRUE(st.step()) << sql.toStdString();
    return st.value(0).toInt64(0);
}

// Rows per table, read through a connection of its own.
std::map<QString, std::int64_t> rowCounts(const QString& file) {
    Connection db;
    db.open(file, Connection::OpenMode::ReadOnly);
    std::vector<QString> tables;
    Statement st = db.prepare(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type='table' ORDER BY name"));
    while (st.step())
        tables.push_back(st.value(0).toString());
    // The names are all gathered before the first count, so the counting doesn't run in the middle
    // of reading the schema.
    std::map<QString, std::int64_t> counts;
    for (const QString& t : tables)
        counts[t] = scalar(db, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t));
    return counts;
}

// Files of a folder whose names start with `prefix` and go on: what an
// unfinished copy into "<prefix>" would leave.
QStringList leftovers(const QString& folder, const QString& prefix) {
    QStringList found;
    // Hidden files are listed too, so a partial file with such an attribute can't go unnoticed.
    // The target itself is left out by the comparison with the bare prefix.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (name.startsWith(prefix) && name != prefix)
            found << name;
    }
    return found;
}

// A database of exactly 25 pages, with `connection` left open on it.
void makeTwentyFivePages(const QString& file, Connection& connection) {
    connection.open(file, Connection::OpenMode::ReadWriteCreate);
    connection.exec(QStringLiteral("CREATE TABLE filler(data BLOB)"));
    const QString pages = QStringLiteral("pragma page_count");
    // Each row is much smaller than a page, so the file grows in small steps and the loop can stop
    // at 25. The assertion after it catches an overshoot, since the expected reports are worked
    // out from exactly 25 pages.
    while (scalar(connection, pages) < 25)
        connection.exec(QStringLiteral("INSERT INTO filler VALUES (zeroblob(1000))"));
    ASSERT_EQ(scalar(connection, pages), 25);
}

// The abandon flag for copies that are meant to run to their end.
const std::atomic<bool> never{false};

} // namespace

TEST(BackupJob, CopiesTenPagesPerStepIntoAReadableFile) {
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("Rodavo.db3"));
    const QString target = folder.file(QStringLiteral("copy.db3"));
    Connection main; // the program's own connection stays open
    makeTwentyFivePages(source, main);

    std::vector<Report> reports;
    BackupJob job(source, target);
    EXPECT_EQ(job.copy([&](int r, int p) { reports.emplace_back(r, p); }, never),
              BackupJob::Result::Copied);
    job.close();

    // Ten pages per step: 25 - 10 = 15 and 15 - 10 = 5 remain, then the last step takes the final
    // 5. The report comes after each step, so the last one says 0.
    EXPECT_EQ(reports, (std::vector<Report>{{15, 25}, {5, 25}, {0, 25}}));
    EXPECT_EQ(leftovers(folder.path(), QStringLiteral("copy.db3")), QStringList());
    EXPECT_EQ(sqliteCli(target, QStringLiteral("pragma integrity_check;")), QStringLiteral("ok"));
    EXPECT_EQ(sqliteCli(target, QStringLiteral("pragma page_count;")), QStringLiteral("25"));
    EXPECT_EQ(rowCounts(target), rowCounts(source));
}

TEST(BackupJob, FinishesTheSnapshotWhileAnotherConnectionKeepsWriting) {
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("Rodavo.db3"));
    const QString target = folder.file(QStringLiteral("copy.db3"));
    createDatabase(source, QStringLiteral("pw"), 1000);
    Connection main;
    main.open(source);
    main.exec(QStringLiteral("CREATE TABLE probe(n INTEGER)"));
    // Taken before the copy starts, when probe is still empty. The copy has to match these counts,
    // although the source goes on growing in the meantime.
    const auto before = rowCounts(source);

    // Between every two steps the main connection saves a row. The engine
    // would start the copy over after each of them; the writes stop after
    // 100 steps so that such a copy still ends, with too many steps.
    std::vector<Report> reports;
    // Called by the job after each step, on this same thread, so each row is committed at a known
    // point between two steps.
    const auto saveBetweenSteps = [&](int remaining, int pageCount) {
        reports.emplace_back(remaining, pageCount);
        if (reports.size() <= 100)
            main.exec(QStringLiteral("INSERT INTO probe VALUES (1)"));
    };
    BackupJob job(source, target);
    ASSERT_EQ(job.copy(saveBetweenSteps, never), BackupJob::Result::Copied);
    job.close();

    ASSERT_FALSE(reports.empty());
    const int pages = reports.front().second;
    ASSERT_GE(pages, 25);
    // The number of steps is the page count divided by ten, rounded up: 43 pages would need (43 +
    // 9) / 10 = 5. A copy that started over would report more often than that.
    EXPECT_EQ(reports.size(), static_cast<std::size_t>((pages + 9) / 10));
    EXPECT_EQ(reports.back(), Report(0, pages));
    // One row per report, the last included, proves that the writes did go through during the copy
    // and weren't held up or lost.
    EXPECT_EQ(scalar(main, QStringLiteral("SELECT count(*) FROM probe")),
              static_cast<std::int64_t>(reports.size()));
    // The copy is the database as it was when the copy began.
    EXPECT_EQ(sqliteCli(target, QStringLiteral("pragma integrity_check;")), QStringLiteral("ok"));
    EXPECT_EQ(rowCounts(target), before);
}

TEST(BackupJob, FailedCopyLeavesTheTargetAsItWasAndNoPartialFile) {
    struct Case {
        const char* what;
        const char* target;
        bool damagedSource;
        bool failingProgress;
        const char* errClass;
    };
    const Case cases[] = {
        {"target folder missing", "missing/copy.db3", false, false, "EInOutError"},
        {"target folder is a plain file", "plain.txt/copy.db3", false, false, "EInOutError"},
        {"source damaged", "copy.db3", true, false, "ESQLDatabaseError"},
        {"error while reporting progress", "copy.db3", false, true, "EAbort"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString source = folder.file(QStringLiteral("Rodavo.db3"));
        {
            // The block closes the connection before the file is cut. The pages are then in the
            // database file itself and not in a log beside it, so shortening the file really takes
            // data away.
            Connection build;
            makeTwentyFivePages(source, build);
        }
        if (c.damagedSource) {
            // Keeps 10 of the 25 pages, so the copy runs into missing pages although the start of
            // the file is intact.
            ASSERT_TRUE(QFile::resize(source, 10 * 4096));
        }
        folder.write(QStringLiteral("plain.txt"), "text");
        // Stands for an older backup. It needn't be a database, because the test compares its
        // bytes: the target may be replaced only once the new copy is complete.
        const QByteArray previous = "the previous backup";
        folder.write(QStringLiteral("copy.db3"), previous);
        const QString target = folder.file(QString::fromLatin1(c.target));

        BackupJob job(source, target);
        // The exception leaves the callback inside the job's copy loop and must come out of copy()
        // unchanged, with the partial file cleared away on the way.
        const auto progress = [&](int, int) {
            if (c.failingProgress)
                throw EAbort(QStringLiteral("display failed"));
        };
        try {
            job.copy(progress, never);
            ADD_FAILURE() << "the copy did not fail";
        } catch (const Exception& e) {
            // The table holds the expected class as text, so the name is compared here instead of
            // using EXPECT_THROW, which needs a type.
            EXPECT_STREQ(e.className(), c.errClass) << e.message().toStdString();
        }
        job.close();
        EXPECT_EQ(folder.read(QStringLiteral("copy.db3")), previous);
        // A missing target folder is an error to report, not something for the job to create.
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("missing"))));
        EXPECT_EQ(leftovers(folder.path(), QStringLiteral("copy.db3")), QStringList());
        EXPECT_EQ(leftovers(folder.path(), QStringLiteral("plain.txt")), QStringList());
    }
}

TEST(BackupJob, AbandonedCopyStopsAfterTheStepAndLeavesTheTargetAsItWas) {
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("Rodavo.db3"));
    const QString target = folder.file(QStringLiteral("copy.db3"));
    Connection main;
    makeTwentyFivePages(source, main);
    folder.write(QStringLiteral("copy.db3"), "the previous backup");

    std::atomic<bool> abandon{false};
    int steps = 0;
    BackupJob job(source, target);
    EXPECT_EQ(job.copy(
                  [&](int, int) {
                      // The flag is raised from inside the first report, with 15 pages still to
                      // go. The job has to look at it after that step and stop, so a second call
                      // would mean that the request was ignored.
                      ++steps;
                      abandon = true;
                  },
                  abandon),
              BackupJob::Result::Abandoned);
    job.close();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(folder.read(QStringLiteral("copy.db3")), QByteArray("the previous backup"));
    EXPECT_EQ(leftovers(folder.path(), QStringLiteral("copy.db3")), QStringList());
}

// A program killed during a copy leaves the file the copy was written to and
// the engine's journal beside it. The next copy into the same target removes
// them; the target's other neighbours stay. The copy is its owner's only.
TEST(BackupJob, WhatAKilledCopyLeftIsRemovedByTheNextCopy) {
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("Rodavo.db3"));
    const QString target = folder.file(QStringLiteral("copy.db3"));
    Connection main;
    makeTwentyFivePages(source, main);
    // Leftovers are recognized by the target's full name, .part- and exactly six characters, with
    // or without an ending such as -journal or -wal. Eight characters, another ending or another
    // target's name don't fit the pattern, and those files stay.
    const struct {
        const char* name;
        bool kept;
    } files[] = {
        {"copy.db3.part-a1B2c3", false},
        {"copy.db3.part-a1B2c3-journal", false},
        {"copy.db3.part-ZZZZZZ-wal", false},
        {"copy.db3.part-toolong1", true},
        {"copy.db3.notes", true},
        {"other.db3.part-a1B2c3", true},
    };
    for (const auto& f : files)
        folder.write(QString::fromLatin1(f.name), "left over");

    // With this mask a newly created file would normally be readable by everyone (0644). The 0600
    // expected below must therefore come from the job and not from the environment. The old mask
    // is put back right after the copy, as it applies to the whole process.
    const mode_t previous = ::umask(022);
    BackupJob job(source, target);
    EXPECT_EQ(job.copy([](int, int) {}, never), BackupJob::Result::Copied);
    ::umask(previous);
    job.close();

    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(QFileInfo::exists(folder.file(QString::fromLatin1(f.name))), f.kept);
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    // The mask strips the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(sqliteCli(target, QStringLiteral("pragma integrity_check;")), QStringLiteral("ok"));
}

TEST(BackupTarget, TheOpenDatabaseAndItsWorkingFilesAreRefusedUnderAnyName) {
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("Rodavo.db3"));
    Connection main;
    makeTwentyFivePages(source, main);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(source, folder.file(QStringLiteral("link.db3"))));
    // A hard link is a second name for the same file with no path leading back to the first, so
    // comparing resolved paths would miss it; the files' identity has to be compared.
    std::filesystem::create_hard_link(
        QFile::encodeName(source).toStdString(),
        QFile::encodeName(folder.file(QStringLiteral("hard.db3"))).toStdString());

    struct Case {
        const char* target;
        bool refused;
    };
    // The two allowed names show that the refusal isn't too broad: Rodavo.db3.bak merely begins
    // like the database, and sub/Rodavo.db3 has the same name in another folder.
    const Case cases[] = {
        {"Rodavo.db3", true},         {"Rodavo.db3-wal", true},    {"Rodavo.db3-shm", true},
        {"Rodavo.db3-journal", true}, {"sub/../Rodavo.db3", true}, {"link.db3", true},
        {"hard.db3", true},           {"Rodavo.db3.bak", false},   {"sub/Rodavo.db3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const QString target = folder.file(QString::fromLatin1(c.target));
        if (c.refused) {
            EXPECT_THROW(checkBackupTarget(source, target), EInOutError);
        } else {
            EXPECT_NO_THROW(checkBackupTarget(source, target));
        }
    }
    // Relative to the current folder as well.
    folder.enter();
    EXPECT_THROW(checkBackupTarget(source, QStringLiteral("Rodavo.db3")), EInOutError);

    // The job refuses on its own, before writing anything.
    BackupJob job(source, source);
    EXPECT_THROW(job.copy([](int, int) {}, never), EInOutError);
    job.close();
    // The two files belong to the connection that is still open on the source, so they are
    // expected here. Any further name would be a trace of the refused copy.
    EXPECT_EQ(leftovers(folder.path(), QStringLiteral("Rodavo.db3")),
              QStringList({QStringLiteral("Rodavo.db3-shm"), QStringLiteral("Rodavo.db3-wal")}));
    EXPECT_EQ(sqliteCli(source, QStringLiteral("pragma integrity_check;")), QStringLiteral("ok"));
    EXPECT_EQ(scalar(main, QStringLiteral("SELECT count(*) > 0 FROM filler")), 1);
}

TEST(BackupProgress, RemainingPercentRoundsHalfToEven) {
    struct Case {
        int remaining, pageCount, percent;
    };
    // The halves are what matter: 1 of 8 is 12.5 and becomes 12, 3 of 8 is 37.5 and becomes 38, 1
    // of 200 is 0.5 and becomes 0, 3 of 200 is 1.5 and becomes 2. A page count of 0 gives 0
    // instead of a division by zero.
    const Case cases[] = {
        {15, 25, 60}, {5, 25, 20}, {0, 25, 0},  {25, 25, 100}, {1, 8, 12}, {3, 8, 38}, {5, 8, 62},
        {7, 8, 88},   {1, 200, 0}, {3, 200, 2}, {1, 3, 33},    {2, 3, 67}, {0, 0, 0},  {1, 2, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remaining << " of " << c.pageCount);
        EXPECT_EQ(remainingPercent(c.remaining, c.pageCount), c.percent);
    }
}

TEST(CompactDatabase, ShrinksAFileWithDeletedRowsWhileTheMainConnectionStaysOpen) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Rodavo.db3"));
    Connection main;
    main.open(file, Connection::OpenMode::ReadWriteCreate);
    main.exec(QStringLiteral("CREATE TABLE t(n INTEGER, data BLOB)"));
    // Random data makes every row different, so the comparison of the contents would notice rows
    // that were mixed up or damaged.
    main.exec(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c "
                             "WHERE n < 300) INSERT INTO t SELECT n, randomblob(3000) FROM c"));
    main.exec(QStringLiteral("DELETE FROM t WHERE n > 10"));
    // Moves the logged changes into the database file and empties the log. Without this the size
    // taken below could leave out much of what was written.
    main.exec(QStringLiteral("pragma wal_checkpoint(TRUNCATE)"));
    const QString content = QStringLiteral("SELECT group_concat(n || ':' || hex(data)) FROM t");
    // The lambda ends the statement's life before the compaction starts, so no unfinished read of
    // this connection is in the way.
    const QString before = [&] {
        Statement st = main.prepare(content);
        st.step();
        return st.value(0).toString();
    }();
    const qint64 sizeBefore = QFileInfo(file).size();

    compactDatabase(file);

    // Deleting rows frees pages inside the file but doesn't shorten it. With 10 of 300 rows left,
    // about a thirtieth of the data, the compacted file has to fall well under a tenth.
    EXPECT_LT(QFileInfo(file).size(), sizeBefore / 10);
    // Reads through the connection that was open all along, which must see the same rows in the
    // rebuilt file.
    Statement st = main.prepare(content);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toString(), before);
}

TEST(CompactDatabase, FailuresAreRaised) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Rodavo.db3"));
    Connection other;
    makeTwentyFivePages(file, other);
    // An empty name is turned down with a different class from a file that can't be opened, so
    // callers can tell the two apart.
    EXPECT_THROW(compactDatabase(QString()), EDatabaseError);
    EXPECT_THROW(compactDatabase(folder.file(QStringLiteral("missing.db3"))), ESQLDatabaseError);
    // Opening for compaction must not create the file, or a mistyped name would leave an empty
    // database behind.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("missing.db3"))));
    // Takes the write lock at once, before any change is made, which is enough to keep the
    // compaction out until the rollback.
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_THROW(compactDatabase(file), ESQLDatabaseError); // locked by another program
    other.exec(QStringLiteral("ROLLBACK"));
}
