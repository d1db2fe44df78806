#include "maker/newspanel.h"
#include "makertest.h"
#include "support/workwindow.h"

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

namespace {

// The most memory the process has held so far, in kB.
qint64 peakMemoryKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace

// An answer past what a news file may weigh, announced or not, is stopped
// as it comes: the old file stays byte for byte, nothing of the new one is
// kept or read, memory stays small, and the user is told plainly.
TEST_F(NewsTest, AnAnswerPastTheLimitIsRefusedAndNothingIsKept) {
    const QByteArray old = fixture(QStringLiteral("news-messages.csv"));
    folder.write(QStringLiteral("message_read.txt"), "1\n2\n3\n");
    for (const char* kind : {"big", "stream"}) {
        SCOPED_TRACE(kind);
        folder.write(QStringLiteral("qzv_messages.csv"), old);
        setting(keys::MakerServer, server.url(QStringLiteral("/%1/300000000/").arg(kind)));
        const qint64 before = peakMemoryKb();
        const std::size_t at = dialogs.shown().size();
        dialogs.expectMessage(QStringLiteral("Application"), QString());
        panel().btnGetMessages->click();
        ASSERT_EQ(dialogs.shown().size(), at + 1);
        const QString told = dialogs.shown()[at].text;
        EXPECT_TRUE(told.contains(QStringLiteral("The transfer was stopped")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("more than 2048 KB")) ||
                    told.contains(QStringLiteral("more than 10000 lines")));
        EXPECT_FALSE(told.contains(QStringLiteral("OOoopppsss")));
        EXPECT_LT(peakMemoryKb() - before, 100 * 1024);
        EXPECT_EQ(folder.read(QStringLiteral("qzv_messages.csv")), old);
        EXPECT_EQ(
            QDir(folder.path()).entryList({QStringLiteral("*qzv*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("qzv_messages.csv")});
        // The old posts are shown, as after any failed download.
        EXPECT_EQ(panel().messagetable->rowCount(), 3);
    }
}

// A news file past the limits (in bytes or in lines), kept from an earlier
// version, is not read at start: it is removed and the grid stays empty. At
// the limits it is shown.
TEST_F(NewsTest, AKeptFilePastTheLimitIsNotRead) {
    setting(keys::MakerServer, QString());
    const auto file = [](int lines, const QByteArray& line) {
        QByteArray bytes = "id,sub,date,from,subject,message\n";
        for (int i = 1; i < lines; ++i)
            bytes += line;
        return bytes;
    };
    const QByteArray longLine = QByteArray(300, 'x') + "\n";
    const QByteArray post = "1,1,2026-01-01,maker,subject,text\n";
    const struct {
        const char* name;
        QByteArray bytes;
        int rows;
    } cases[] = {
        {"past 2 MB", file(8000, longLine), 0},
        {"past 10000 lines", file(10001, post), 0},
        {"10000 lines", file(10000, post), 9999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(QStringLiteral("qzv_messages.csv"), c.bytes);
        folder.write(QStringLiteral("message_read.txt"), "1\n");
        bool shown = false;
        const auto connection =
            QObject::connect(&panel(), &NewsPanel::newsShown, [&shown] { shown = true; });
        panel().getmesTimer();
        QObject::disconnect(connection);
        EXPECT_TRUE(shown);
        EXPECT_EQ(panel().messagetable->rowCount(), c.rows);
        EXPECT_EQ(QFile::exists(localNews()), c.rows > 0);
        panel().messagetable->setRowCount(0);
    }
}

// A server that trickles: the download gets its window with Cancel, the
// program keeps answering, Cancel ends it within a second and nothing is
// told or kept.
TEST_F(NewsTest, CancelEndsATrickleAtOnce) {
    const QByteArray old = fixture(QStringLiteral("news-messages.csv"));
    folder.write(QStringLiteral("qzv_messages.csv"), old);
    folder.write(QStringLiteral("message_read.txt"), "1\n2\n3\n");
    setting(keys::MakerServer, server.url(QStringLiteral("/trickle/100000/")));
    WorkCanceller canceller(500);
    panel().btnGetMessages->click();
    EXPECT_TRUE(canceller.windowSeen());
    ASSERT_TRUE(canceller.pressed());
    EXPECT_LT(canceller.sincePressed(), 1000);
    EXPECT_GE(canceller.ticks(), 10);
    EXPECT_EQ(dialogs.shown().size(), 0u);
    EXPECT_EQ(folder.read(QStringLiteral("qzv_messages.csv")), old);
    EXPECT_EQ(panel().messagetable->rowCount(), 3);
}

// An answer that does not read as news is refused whole, with a message that
// names the server and what went wrong: the kept file stays byte for byte
// and is shown, and its posts are not announced as new. The same through the
// button and through the start-up's timer.
TEST_F(NewsTest, AnAnswerThatIsNoNewsIsRefusedAndTheKeptNewsStays) {
    const QByteArray kept = fixture(QStringLiteral("news-messages.csv"));
    const QByteArray header = "id,sub,date,from,subject,message\n";
    const struct {
        const char* name;
        const char* serverPath; // MakerServer on the stand-in
        QByteArray served;      // the news file it serves
        const char* caption;
        const char* told;
    } cases[] = {
        {"one line of a million commas", "/", QByteArray(1000000, ','), "Application",
         "is not a news file (line 1 does not read as one)"},
        {"commas after the header", "/", header + QByteArray(5000, ',') + "\n", "Application",
         "is not a news file (line 2 does not read as one)"},
        {"binary junk", "/",
         header + QByteArray("\x7f"
                             "ELF\x02\x01\x01\x00\x00",
                             9),
         "Application", "is not a news file (line 2 does not read as one)"},
        {"empty", "/", QByteArray(), "Application", "is not a news file (line 1"},
        {"cut short by the connection", "/cut/60/", kept, "Application", "was cut short"},
        {"cut short inside a post", "/", kept.left(kept.size() - 12), "Application",
         "was cut short"},
        {"an error page with 200", "/", "<!DOCTYPE html>\n<html><body>Moved</body></html>\n",
         "Online Data Module", "Download failed!"},
    };
    for (const bool timer : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (timer ? ", timer" : ", button"));
            folder.write(QStringLiteral("qzv_messages.csv"), kept);
            folder.write(QStringLiteral("message_read.txt"), "1\n");
            served.write(kNewsOnServer, c.served);
            setting(keys::MakerServer, server.url(QString::fromLatin1(c.serverPath)));
            const QString told = toldBy(QString::fromLatin1(c.caption), [this, timer] {
                if (!timer) {
                    panel().btnGetMessages->click();
                    return;
                }
                bool shown = false;
                const auto connection =
                    QObject::connect(&panel(), &NewsPanel::newsShown, [&shown] { shown = true; });
                panel().getmesTimer();
                EXPECT_TRUE(waitFor([&] { return shown; }));
                QObject::disconnect(connection);
            });
            EXPECT_TRUE(told.contains(QString::fromLatin1(c.told))) << told.toStdString();
            if (c.caption == std::string("Application")) {
                EXPECT_TRUE(told.contains(server.url())) << told.toStdString();
            }
            EXPECT_EQ(folder.read(QStringLiteral("qzv_messages.csv")), kept);
            EXPECT_EQ(panel().messagetable->rowCount(), 3);
            EXPECT_EQ(cell(0, 4), QStringLiteral("Welcome"));
        }
    }
    for (const auto& d : dialogs.shown()) {
        EXPECT_FALSE(d.text.contains(QStringLiteral("New message arrived!")));
        EXPECT_FALSE(d.text.contains(QStringLiteral("OOoopppsss")));
    }
}

// A whole answer that reads as news replaces the kept file, which a later
// refused answer then leaves as it is.
TEST_F(NewsTest, AGoodAnswerReplacesTheKeptFile) {
    folder.write(QStringLiteral("qzv_messages.csv"), "id,sub,date,from,subject,message\n");
    folder.write(QStringLiteral("message_read.txt"), "1\n2\n3\n");
    panel().btnGetMessages->click();
    EXPECT_EQ(folder.read(QStringLiteral("qzv_messages.csv")),
              fixture(QStringLiteral("news-messages.csv")));
    EXPECT_EQ(panel().messagetable->rowCount(), 3);
    EXPECT_TRUE(dialogs.shown().empty());
}
