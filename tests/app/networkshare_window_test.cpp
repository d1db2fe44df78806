// A database folder on a network share: the program keeps the file with the
// rollback journal and tells the user once, naming the folder.
#include "data/filesystem.h"
#include "support/qtprinters.h"
#include "support/windowtest.h"

namespace {

class Share final : public FileSystemProbe {
public:
    FileSystemKind kindOf(const QString&) const override { return FileSystemKind::Network; }
};

class NetworkShareWindowTest : public WindowTest {};

TEST_F(NetworkShareWindowTest, TheUserIsToldOnceAndTheFileKeepsTheRollbackJournal) {
    const Share share;
    const ScopedFileSystemProbe probe(share);
    const QString folderShown = QDir::toNativeSeparators(QFileInfo(databaseFile()).absolutePath());
    const TextTable texts;
    dialogs.expectMessage(texts.text("msg_122"), texts.text("db_8").arg(folderShown));
    start();
    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_TRUE(context->db.connected());
    EXPECT_TRUE(context->db.connection().onNetworkShare());
    EXPECT_EQ(context->db.connection().journalMode(), u"delete");

    login();
    clickRibbon("mbtn11");
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(databaseFile() + QStringLiteral("-wal")));
}

// Another workstation holds the file in write-ahead-log mode: it cannot be
// switched now, and the user is warned to close the program there.
TEST_F(NetworkShareWindowTest, AFileHeldInWalModeElsewhereIsReported) {
    Connection elsewhere;
    elsewhere.open(databaseFile());
    ASSERT_EQ(elsewhere.journalMode(), u"wal");
    const Share share;
    const ScopedFileSystemProbe probe(share);
    const QString folderShown = QDir::toNativeSeparators(QFileInfo(databaseFile()).absolutePath());
    const TextTable texts;
    dialogs.expectMessage(texts.text("msg_122"), texts.text("db_9").arg(folderShown));
    start();
    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, Dialogs::Kind::Warning);
}

} // namespace
