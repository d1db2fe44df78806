// A commit the disk refuses after the journal was written: the engine undoes
// it, the connection tells a disk that is full or failing, names the file,
// counts the commit as rolled back, and a dataset applied inside it comes
// back as it was before, even when its rows were read again meanwhile.
#include "core/exceptions.h"
#include "core/refusal.h"
#include "data/connection.h"
#include "data/constraintrefusal.h"
#include "data/dataset.h"
#include "data/filesystem.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "support/failingdisk.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

namespace {

class Share final : public FileSystemProbe {
public:
    FileSystemKind kindOf(const QString&) const override { return FileSystemKind::Network; }
};

class FailingDiskTest : public ::testing::Test {
protected:
    FailingDiskTest() {
        path = folder.file(QStringLiteral("fleet.db3"));
        db.open(path, Connection::OpenMode::ReadWriteCreate);
        db.exec(QStringLiteral("CREATE TABLE FUEL (ID INTEGER PRIMARY KEY, ODOMETER DOUBLE);"
                               "INSERT INTO FUEL (ODOMETER) VALUES (100), (200)"));
    }
    QString one(const QString& sql) {
        Connection other;
        other.open(path);
        Statement st = other.prepare(sql);
        return st.step() ? st.value(0).toString() : QStringLiteral("<none>");
    }

    const Share share;
    const ScopedFileSystemProbe probe{share};
    FailingDisk disk;
    TempFolder folder;
    QString path;
    Connection db;
};

TEST_F(FailingDiskTest, ACommitTheDiskRefusesIsToldAsTheDiskAndUndone) {
    ASSERT_EQ(db.journalMode(), u"delete");
    const struct {
        const char* what;
        FailingDisk::Fault fault;
        const char* textId;
    } cases[] = {{"full", FailingDisk::Fault::Full, "disk_3"},
                 {"I/O error", FailingDisk::Fault::IoError, "disk_4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.writes().takeEnded();
        std::optional<ESQLDatabaseError> caught;
        try {
            Transaction t(db);
            db.exec(QStringLiteral("INSERT INTO FUEL (ODOMETER) VALUES (300)"));
            disk.fail(c.fault);
            t.commit();
        } catch (const ESQLDatabaseError& e) {
            caught = e;
        }
        ASSERT_TRUE(caught);
        EXPECT_GT(disk.refusedWrites(), 0);
        EXPECT_TRUE(isDiskFault(*caught));
        EXPECT_FALSE(db.inTransaction());
        const std::optional<ERefused> refusal = refusalOf(*caught);
        ASSERT_TRUE(refusal);
        EXPECT_STREQ(refusal->captionId(), "msg_1");
        EXPECT_STREQ(refusal->textId(), c.textId);
        ASSERT_GE(refusal->args().size(), 2);
        EXPECT_EQ(refusal->args()[0], QDir::toNativeSeparators(path));
        EXPECT_EQ(refusal->args()[1], QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        // Nothing was committed: no one is told of a commit, and what was
        // written counts as rolled back.
        const WriteLog::Ended ended = db.writes().takeEnded();
        EXPECT_FALSE(ended.committed);
        EXPECT_EQ(ended.tables, QStringList{QStringLiteral("FUEL")});

        disk.heal();
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM FUEL")), QStringLiteral("2"));
        EXPECT_EQ(one(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    }
    // Once the disk works, the same connection commits again.
    db.exec(QStringLiteral("INSERT INTO FUEL (ODOMETER) VALUES (300)"));
    EXPECT_TRUE(db.writes().takeEnded().committed);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM FUEL")), QStringLiteral("3"));
}

// Errors that are no disk's: they stay what they are.
TEST_F(FailingDiskTest, OtherErrorsAreNoDiskFault) {
    const struct {
        const char* what;
        ESQLDatabaseError error;
    } cases[] = {
        {"busy", ESQLDatabaseError(QStringLiteral("database is locked"), 5, path, 0)},
        {"a constraint", ESQLDatabaseError(QStringLiteral("UNIQUE constraint failed"), 2067, path)},
        {"out of memory", ESQLDatabaseError(QStringLiteral("out of memory"), 3082, path)},
        {"no file named", ESQLDatabaseError(QStringLiteral("disk I/O error"), 778)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(isDiskFault(c.error));
    }
}

// The list as the user left it comes back after the rollback, also when the
// save read the rows again inside its transaction.
TEST_F(FailingDiskTest, ADatasetAppliedInAFailedCommitComesBackAsItWas) {
    Dataset ds(QStringLiteral("tblFuel"), QStringLiteral("SELECT * FROM FUEL ORDER BY ID"),
               QStringLiteral("FUEL"), {.locateByKey = true});
    ds.open(db);
    ds.append();
    ds.setValue(u"ODOMETER", Value(300.0));
    Dataset::Snapshot before = ds.snapshot();
    {
        Transaction t(db);
        ds.post();
        ds.applyUpdates(db);
        ds.refresh(); // the save reads its list again inside the transaction
        ASSERT_EQ(ds.recordCount(), 3);
        disk.fail(FailingDisk::Fault::IoError);
        EXPECT_THROW(t.commit(), ESQLDatabaseError);
    }
    ds.restore(before);
    EXPECT_EQ(ds.state(), Dataset::State::Insert);
    EXPECT_EQ(ds.value(u"ODOMETER").toString(), QStringLiteral("300"));
    EXPECT_EQ(ds.row(0).value(u"ODOMETER").toString(), QStringLiteral("100"));
    EXPECT_EQ(ds.row(1).value(u"ODOMETER").toString(), QStringLiteral("200"));

    disk.heal();
    ds.post();
    ds.applyUpdates(db);
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM FUEL WHERE ODOMETER = 300")),
              QStringLiteral("1"));
}

} // namespace
