// A database folder on a network share: the program keeps the file with the
// rollback journal and tells the user once, naming the folder.
#include "data/filesystem.h"
#include "support/qtprinters.h"
#include "support/windowtest.h"

#include <functional>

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

namespace {

// Two workstations on a shared file: after the Search page, a stored report
// and the query maker each read a result of more than one batch, and the
// user has gone back to the Main page, the other workstation commits within
// its busy timeout.
TEST_F(NetworkShareWindowTest, ResultsReadInPartHoldNoLockOnTheSharedFile) {
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
         "INSERT INTO PART (PARTNUMBER, NAME, PRICE) SELECT 'P' || i, 'Part ' || i, i FROM n;"
         "INSERT INTO REPORT (USER, CREATOR, NAME, SQL, PUBLIC) VALUES ('admin', 'Admin', "
         "'All parts', 'SELECT PARTNUMBER, PRICE FROM PART', 1)");
    const Share share;
    const ScopedFileSystemProbe probe(share);
    const TextTable texts;
    dialogs.expectMessage(texts.text("msg_122"), {});
    start(QSize(1280, 768));
    login();
    ASSERT_EQ(context->db.connection().journalMode(), u"delete");

    const struct {
        const char* what;
        std::function<void()> read;
    } cases[] = {{"the Search page",
                  [this] {
                      clickRibbon("btnSearch");
                      pick("cbsearchtable", QStringLiteral("PART"));
                      pick("cbsearchcolumn", QStringLiteral("NAME"));
                      pick("cbsearchoperator", QStringLiteral("starts with"));
                      type("edtsearchstring", QStringLiteral("Part"));
                      click("btnTableSearch");
                      EXPECT_GE(named<QTableView>("DBGrid72")->model()->rowCount(), 256);
                  }},
                 {"a stored report",
                  [this] {
                      clickRibbon("mbtn45");
                      const QAbstractItemModel* reports = named<QTableView>("DBGrid43")->model();
                      for (int r = 0; r < reports->rowCount(); ++r)
                          if (reports->index(r, 1).data().toString() == QStringLiteral("All parts"))
                              clickRow("DBGrid43", r);
                      click("btnRunReport");
                      EXPECT_GE(named<QTableView>("DBGrid44")->model()->rowCount(), 256);
                  }},
                 {"the query maker", [this] {
                      clickRibbon("mbtn15");
                      pick("reportmodule", QStringLiteral("PART"));
                  }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.read();
        clickRibbon("mbtn1");
        Connection other;
        other.open(databaseFile());
        EXPECT_NO_THROW(
            other.exec(QStringLiteral("UPDATE PART SET PRICE = PRICE + 1 WHERE ID = 1")));
    }
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
