// A database on a network share is kept with the rollback journal, on every
// connection the program opens to it (the main one, the backup's, the
// upgrade's); on a local disk the write-ahead log stays.

#include "data/backup.h"
#include "data/connection.h"
#include "data/filesystem.h"
#include "data/newdatabase.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class FixedProbe final : public FileSystemProbe {
public:
    explicit FixedProbe(FileSystemKind kind) : kind_(kind) {}
    FileSystemKind kindOf(const QString&) const override { return kind_; }

private:
    FileSystemKind kind_;
};

const FixedProbe network{FileSystemKind::Network};
const FixedProbe local{FileSystemKind::Local};

TEST(FileSystemKind, NetworkFileSystemsByTypeNumber) {
    struct Case {
        unsigned long type;
        FileSystemKind kind;
    } const cases[] = {
        {0x6969, FileSystemKind::Network},     // NFS
        {0xFF534D42, FileSystemKind::Network}, // CIFS
        {0xFE534D42, FileSystemKind::Network}, // SMB2
        {0x517B, FileSystemKind::Network},     // SMB
        {0x65735546, FileSystemKind::Network}, // FUSE (sshfs)
        {0x01021997, FileSystemKind::Network}, // 9P
        {0xEF53, FileSystemKind::Local},       // ext2/3/4
        {0x01021994, FileSystemKind::Local},   // tmpfs
        {0x9123683E, FileSystemKind::Local},   // btrfs
        {0x58465342, FileSystemKind::Local},   // xfs
        {0x794C7630, FileSystemKind::Local},   // overlayfs
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileSystemKindOf(c.type), c.kind) << std::hex << c.type;
    // The system's own probe answers for the test's folder.
    TempFolder folder;
    const FileSystemKind here = fileSystemProbe().kindOf(folder.path());
    EXPECT_TRUE(here == FileSystemKind::Local || here == FileSystemKind::Network);
}

class NetworkShare : public ::testing::Test {
protected:
    NetworkShare() { createDatabase(file, QStringLiteral("pw"), 1000); }
    bool walFileBeside() const { return QFileInfo::exists(file + QStringLiteral("-wal")); }

    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Rodavo.db3"));
};

TEST_F(NetworkShare, LocalDiskKeepsTheWriteAheadLog) {
    const ScopedFileSystemProbe probe(local);
    Connection db;
    db.open(file);
    EXPECT_FALSE(db.onNetworkShare());
    EXPECT_EQ(db.journalMode(), u"wal");
}

// A file in write-ahead-log mode is switched when no other connection holds
// it, and every later connection finds the rollback journal.
TEST_F(NetworkShare, AShareUsesTheRollbackJournalAndSwitchesAWalFileWhenAlone) {
    {
        const ScopedFileSystemProbe probe(local);
        Connection db;
        db.open(file);
        ASSERT_EQ(db.journalMode(), u"wal");
    }
    const ScopedFileSystemProbe probe(network);
    Connection db;
    db.open(file);
    EXPECT_TRUE(db.onNetworkShare());
    EXPECT_EQ(db.journalMode(), u"delete");
    db.exec(QStringLiteral("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('1', 'Van', 1)"));
    EXPECT_FALSE(walFileBeside());

    Connection second;
    second.open(file);
    EXPECT_EQ(second.journalMode(), u"delete");
}

// Another connection holding the file in write-ahead-log mode keeps it so:
// the open goes on, and the mode it found is what the program reports.
TEST_F(NetworkShare, AWalFileHeldByAnotherConnectionStaysAndIsReported) {
    Connection other;
    {
        const ScopedFileSystemProbe probe(local);
        other.open(file);
        ASSERT_EQ(other.journalMode(), u"wal");
    }
    const ScopedFileSystemProbe probe(network);
    Connection db;
    db.open(file);
    EXPECT_TRUE(db.onNetworkShare());
    EXPECT_EQ(db.journalMode(), u"wal");
    db.exec(QStringLiteral("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('1', 'Van', 1)"));
}

// A file in rollback-journal mode that another workstation holds locked for
// a moment: the opening waits for the lock instead of failing, whether it
// keeps the mode (a share) or would switch it (a local disk).
TEST_F(NetworkShare, OpeningWaitsOutAnotherWorkstationsBriefLock) {
    for (const FixedProbe* kind : {&network, &local}) {
        SCOPED_TRACE(kind == &network ? "share" : "local disk");
        {
            const ScopedFileSystemProbe probe(network);
            Connection db;
            db.open(file);
            ASSERT_EQ(db.journalMode(), u"delete");
        }
        Connection other;
        {
            const ScopedFileSystemProbe probe(network);
            other.open(file);
        }
        other.exec(QStringLiteral("BEGIN EXCLUSIVE;"));
        other.exec(QStringLiteral("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('1', 'Van', 1)"));
        std::thread holder([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            other.exec(QStringLiteral("COMMIT;"));
        });
        const ScopedFileSystemProbe probe(*kind);
        Connection db;
        EXPECT_NO_THROW(db.open(file));
        holder.join();
        EXPECT_TRUE(db.isOpen());
        db.exec(QStringLiteral("DELETE FROM LIST WHERE VALUE = 'Van'"));
    }
}

// The backup's own connection finds the same journal, and leaves the file
// in it; its copy is whole.
TEST_F(NetworkShare, TheBackupKeepsTheRollbackJournal) {
    const ScopedFileSystemProbe probe(network);
    Connection main;
    main.open(file);
    ASSERT_EQ(main.journalMode(), u"delete");
    Statement pages = main.prepare(QStringLiteral("pragma page_count;"));
    ASSERT_TRUE(pages.step());
    ASSERT_GT(pages.value(0).toInt64(0), 2 * BackupJob::PagesPerStep);
    const QString target = folder.file(QStringLiteral("copy.db3"));
    std::atomic<bool> never{false};
    int reports = 0;
    BackupJob job(file, target);
    EXPECT_EQ(job.copy([&](int, int) { ++reports; }, never), BackupJob::Result::Copied);
    job.close();
    EXPECT_EQ(reports, 1); // one step: readers hold writers up in this mode
    EXPECT_EQ(main.journalMode(), u"delete");
    EXPECT_FALSE(walFileBeside());
    Connection copy;
    copy.open(target, Connection::OpenMode::ReadOnly);
    Statement check = copy.prepare(QStringLiteral("pragma integrity_check;"));
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.value(0).toString(), u"ok");
}

} // namespace
