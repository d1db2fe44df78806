#include "maker/newspanel.h"
#include "makertest.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

const QString kNewsOnServer = QStringLiteral("registration/message/files/qzv_messages.csv");

class NewsTest : public MakerTest {
protected:
    NewsTest() {
        QDir(served.path()).mkpath(QStringLiteral("registration/message/files"));
        served.write(kNewsOnServer, fixture(QStringLiteral("news-messages.csv")));
        setting(keys::MakerServer, server.url(QStringLiteral("/")));
    }
    NewsPanel& panel() {
        if (!panel_)
            panel_ = std::make_unique<NewsPanel>(app());
        return *panel_;
    }
    QString cell(int row, int column) {
        QTableWidgetItem* item = panel().messagetable->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    bool unreadLook(int row) {
        QTableWidgetItem* item = panel().messagetable->item(row, 0);
        return item && item->font().bold() && item->foreground().color() == QColor(Qt::red);
    }
    void selectAndClick(int row) {
        panel().messagetable->setCurrentCell(row, 0);
        panel().messagetableClick();
    }
    QString localNews() const { return folder.file(QStringLiteral("qzv_messages.csv")); }

    std::unique_ptr<NewsPanel> panel_;
};

} // namespace

TEST_F(NewsTest, DownloadShowsThePostsDecodedAndAnnouncesNewOnesOnce) {
    folder.write(QStringLiteral("message_read.txt"), "1\n");
    dialogs.expectMessage(QStringLiteral("Application"), QStringLiteral("New message arrived!"));
    panel().btnGetMessages->click();

    EXPECT_EQ(folder.read(QStringLiteral("qzv_messages.csv")),
              fixture(QStringLiteral("news-messages.csv")));
    ASSERT_EQ(panel().messagetable->rowCount(), 3);
    EXPECT_EQ(cell(1, 3), QStringLiteral("René"));
    EXPECT_EQ(cell(1, 5), QStringLiteral("Merci, café \"noir\" please"));
    EXPECT_EQ(cell(2, 5), QStringLiteral("Line one\r\nLine two, with a comma"));
    EXPECT_TRUE(panel().mesall->isChecked());
    // Post 1 was read before; 2 and 3 are drawn as unread.
    EXPECT_FALSE(unreadLook(0));
    EXPECT_TRUE(unreadLook(1));
    EXPECT_TRUE(unreadLook(2));

    // Selecting fills the detail panel with the server's text as plain text.
    panel().messagetable->setCurrentCell(1, 0);
    EXPECT_EQ(panel().mesid->text(), QStringLiteral("2"));
    EXPECT_EQ(panel().mesfrom->text(), QStringLiteral("René"));
    EXPECT_EQ(panel().messubject->text(), QStringLiteral("Re: Welcome"));
    EXPECT_EQ(panel().mestext->toPlainText(), QStringLiteral("Merci, café \"noir\" please"));
    EXPECT_EQ(panel().mesfrom->textFormat(), Qt::PlainText);

    // Clicking the shown post marks it read, once.
    selectAndClick(1);
    selectAndClick(1);
    EXPECT_EQ(folder.read(QStringLiteral("message_read.txt")), "1\n2\n");
    EXPECT_FALSE(unreadLook(1));
    selectAndClick(2);
    EXPECT_EQ(folder.read(QStringLiteral("message_read.txt")), "1\n2\n3\n");

    // All read: the next download brings no notice.
    panel().btnGetMessages->click();
    EXPECT_EQ(panel().messagetable->rowCount(), 3);
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(NewsTest, AFailedDownloadLeavesTheOldFileAndShowsIt) {
    // The server answers 404 with an HTML page: the old file stays as it was.
    const QByteArray old = fixture(QStringLiteral("news-messages.csv"));
    folder.write(QStringLiteral("qzv_messages.csv"), old);
    folder.write(QStringLiteral("message_read.txt"), "1\n2\n3\n");
    QFile::remove(served.file(kNewsOnServer));

    panel().btnGetMessages->click();
    EXPECT_EQ(folder.read(QStringLiteral("qzv_messages.csv")), old);
    EXPECT_EQ(panel().messagetable->rowCount(), 3);
    EXPECT_TRUE(served.read(QStringLiteral("requests.log")).contains(kNewsOnServer.toLatin1()));
    EXPECT_EQ(dialogs.shown().size(), 0u);
}

TEST_F(NewsTest, AWebPageInTheLocalFileIsRefused) {
    folder.write(QStringLiteral("qzv_messages.csv"),
                 "<!DOCTYPE html>\n<html><body>Not Found</body></html>\n");
    dialogs.expectMessage(QStringLiteral("Online Data Module"), QStringLiteral("Download failed!"));
    panel().MenuItem11Click();
    EXPECT_EQ(panel().messagetable->rowCount(), 0);
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(NewsTest, TopicFilterShowsThePostAndItsAnswers) {
    folder.write(QStringLiteral("qzv_messages.csv"), fixture(QStringLiteral("news-messages.csv")));
    folder.write(QStringLiteral("message_read.txt"), "1\n2\n3\n");
    panel().MenuItem11Click();
    ASSERT_EQ(panel().messagetable->rowCount(), 3);

    const struct {
        int row;
        QStringList ids;
    } cases[] = {{0, {"1", "2"}}, {2, {"3"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        panel().MenuItem11Click();
        panel().messagetable->setCurrentCell(c.row, 0);
        panel().messagepopupPopup();
        EXPECT_TRUE(panel().MenuItem10->isEnabled());
        EXPECT_FALSE(panel().MenuItem11->isEnabled());
        panel().MenuItem10Click();
        QStringList ids;
        for (int r = 0; r < panel().messagetable->rowCount(); ++r)
            ids << cell(r, 0);
        EXPECT_EQ(ids, c.ids);
        panel().messagepopupPopup();
        EXPECT_FALSE(panel().MenuItem10->isEnabled());
        EXPECT_TRUE(panel().MenuItem11->isEnabled());
    }
    panel().MenuItem11Click();
    EXPECT_EQ(panel().messagetable->rowCount(), 3);
    EXPECT_EQ(dialogs.shown().size(), 0u);
}

TEST_F(NewsTest, TopicFilterOnAnEmptyGridIsReportedUnderItsHandler) {
    dialogs.expectMessage(QString(), QString());
    panel().MenuItem10Click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("MenuItem10Click")));
}

TEST_F(NewsTest, WithoutAServerTheUserIsToldOnceAndNothingIsFetched) {
    setting(keys::MakerServer, QString());
    EXPECT_FALSE(panel().lblNewsServer->text().isEmpty());

    dialogs.expectMessage(QStringLiteral("Application"), QString());
    panel().btnGetMessages->click();
    panel().btnGetMessages->click();
    panel().btnSendMessages->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("MakerServer")));
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(QFile::exists(served.file(QStringLiteral("requests.log"))));
}

TEST_F(NewsTest, SendMessageOpensTheMakersForm) {
    panel().btnSendMessages->click();
    EXPECT_EQ(opener.opened,
              QStringList{server.url(QStringLiteral("/registration/message/message.php"))});
}

TEST_F(NewsTest, TheTimedDownloadRunsOffTheWindowsThread) {
    // The timer's download comes in the background; the notice follows it.
    dialogs.expectMessage(QStringLiteral("Application"), QStringLiteral("New message arrived!"));
    bool shown = false;
    QObject::connect(&panel(), &NewsPanel::newsShown, [&shown] { shown = true; });
    panel().getmesTimer();
    ASSERT_TRUE(waitFor([&] { return shown; }));
    EXPECT_EQ(panel().messagetable->rowCount(), 3);
    EXPECT_FALSE(panel().getmes->isActive());

    // Switched off: the timer fetches nothing.
    setting(keys::DownloadMessages, false);
    panel().messagetable->setRowCount(0);
    panel().getmesTimer();
    QApplication::processEvents();
    EXPECT_EQ(panel().messagetable->rowCount(), 0);
}

TEST_F(NewsTest, AServerThatNeverAnswersLeavesTheWindowResponsive) {
    setting(keys::MakerServer, server.url(QStringLiteral("/never/")));
    bool shown = false;
    QObject::connect(&panel(), &NewsPanel::newsShown, [&shown] { shown = true; });
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);

    QElapsedTimer took;
    took.start();
    panel().getmesTimer();
    // The call came back at once; the window's own timers keep running
    // while the transfer waits.
    EXPECT_LT(took.elapsed(), 1000);
    waitFor([&] { return ticks >= 10; }, 5000);
    EXPECT_GE(ticks, 10);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(served.read(QStringLiteral("requests.log")).contains("/never/"));

    // The server going away ends the transfer as a failure: nothing to show.
    server.stop();
    EXPECT_TRUE(waitFor([&] { return shown; }));
    EXPECT_EQ(panel().messagetable->rowCount(), 0);
}
