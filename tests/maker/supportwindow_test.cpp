/*
 * Checks how the program builds its support mail links and how its support, about and news pages
 * behave when driven through a real window. The link tests call plain functions and compare whole
 * strings. The window tests start the main window, log in and click ribbon buttons by object name,
 * then read two recorders: opener for addresses handed to the desktop, dialogs for what was shown.
 * Expected dialogs are queued before the click that raises them, and a pending count of zero
 * afterwards proves they came.
 */
#include "app/programservices.h"
#include "maker/newspanel.h"
#include "maker/supportpage.h"
#include "support/windowtest.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>

TEST(SupportMailLink, SubjectAndBodyArePercentEncoded) {
    const QString sig = QStringLiteral("X, 1.2.3.4 - Windows 64bit");
    const struct {
        SupportMail kind;
        const char* expected;
    } cases[] = {
        {SupportMail::Email, "mailto:help@example.org?subject=Email%20Support%20-%20X%2C%201.2.3.4%"
                             "20-%20Windows%2064bit&body="},
        {SupportMail::Bug, "mailto:help@example.org?subject=Bug%20report%21%20Problem%3A%20&body=X%"
                           "2C%201.2.3.4%20-%20Windows%2064bit"},
        {SupportMail::Translator, "mailto:help@example.org?subject=Application%20for%20translation%"
                                  "20-%20X%2C%201.2.3.4%20-%20Windows%2064bit&body="},
        {SupportMail::Developer, "mailto:help@example.org?subject=Application%20for%20support%20-%"
                                 "20X%2C%201.2.3.4%20-%20Windows%2064bit&body="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(supportMailLink(QStringLiteral("help@example.org"), c.kind, sig),
                  QString::fromLatin1(c.expected));
    }
    // A signature that would end the subject early stays inside it.
    EXPECT_EQ(
        supportMailLink(QStringLiteral("a@b.c"), SupportMail::Email,
                        QStringLiteral("T&body=x?y#z")),
        QStringLiteral("mailto:a@b.c?subject=Email%20Support%20-%20T%26body%3Dx%3Fy%23z&body="));
    // Without an address there is no link at all, not a mailto with an empty recipient.
    EXPECT_EQ(supportMailLink(QString(), SupportMail::Bug, sig), QString());
    EXPECT_EQ(programSignature(QStringLiteral("X"), QStringLiteral("1.2.3.4"),
                               QStringLiteral("Windows 64bit")),
              sig);
}

namespace {

class SupportWindowTest : public WindowTest {
protected:
    void setting(const keys::TextKey& key, const QString& value) { ini().set(key, value); }
};

} // namespace

TEST_F(SupportWindowTest, SupportButtonsOpenTheirAddresses) {
    // The server is set without a trailing slash. The website button is expected to add one, and
    // the help desk path is joined to it with exactly one slash.
    setting(keys::MakerServer, QStringLiteral("https://maker.example/rodavo"));
    setting(keys::SupportEmail, QStringLiteral("help@maker.example"));
    setting(keys::FacebookPageAddress, QStringLiteral("https://fb.example/page"));
    setting(keys::FacebookGroupAddress, QStringLiteral("https://fb.example/group"));
    setting(keys::VideoChannelAddress, QStringLiteral("https://video.example/channel"));
    folder.write(QStringLiteral("readme.txt"), "read me");
    start(QSize(1280, 768));
    login();

    // The mail row builds its expected text from programSignature() without arguments, because
    // that signature depends on the machine running the test.
    const struct {
        const char* button;
        QString opened;
    } cases[] = {
        {"btnReadme", folder.file(QStringLiteral("readme.txt"))},
        {"btnWebsite", QStringLiteral("https://maker.example/rodavo/")},
        {"btnHelpDesk", QStringLiteral("https://maker.example/rodavo/helpdesk")},
        {"mbtn75", QStringLiteral("https://fb.example/page")},
        {"btnFacebook", QStringLiteral("https://fb.example/group")},
        {"btnYouTube", QStringLiteral("https://video.example/channel")},
        {"btnEmail", QStringLiteral("mailto:help@maker.example?subject=Email%20Support%20-%20") +
                         QString::fromLatin1(QUrl::toPercentEncoding(programSignature())) +
                         QStringLiteral("&body=")},
        // No user guide in the folder: nothing happens.
        {"btnUserguide", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The recorder keeps adding to its list, so without this the second row would still see
        // the readme opened by the first.
        opener.opened.clear();
        clickRibbon(c.button);
        // An empty expectation means that nothing was opened, so it is compared with an empty list
        // and not with a list holding one empty string.
        EXPECT_EQ(opener.opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SupportWindowTest, WithoutAddressesTheButtonsSaySoAndOpenNothing) {
    start(QSize(1280, 768));
    login();
    // Three clicks follow but just two messages are queued, since both server buttons share one
    // report.
    dialogs.expectMessage(QStringLiteral("Application"), QString());
    dialogs.expectMessage(QStringLiteral("Application"), QString());
    clickRibbon("btnHelpDesk");
    clickRibbon("btnWebsite"); // the missing server is told once
    clickRibbon("btnEmail");
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(dialogs.pending(), 0u);
    // The messages stand in click order. The repeated server click added none, so index 1 belongs
    // to the mail button.
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("MakerServer")));
    EXPECT_TRUE(dialogs.shown()[1].text.contains(QStringLiteral("SupportEmail")));
}

TEST_F(SupportWindowTest, NotShowAgainIsWrittenAtOnce) {
    start(QSize(1280, 768));
    login();
    dialogs.expectModal(QStringLiteral("supportfrm"), [this](QObject& w) {
        auto* box = w.findChild<QCheckBox*>(QStringLiteral("hidesupportpage"));
        EXPECT_FALSE(box->isChecked());
        // Each click must reach the settings while the window is still open. Three clicks go on,
        // off, on, so the setting is left true for the checks after the window closes.
        box->click();
        EXPECT_TRUE(ini().get(keys::HideSupportPage));
        box->click();
        EXPECT_FALSE(ini().get(keys::HideSupportPage));
        box->click();
        return 1;
    });
    clickRibbon("btnSupportPage");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(context->ini.get(keys::HideSupportPage));

    // The start-up's service shows the same window.
    dialogs.expectModal(QStringLiteral("supportfrm"), [](QObject&) { return 1; });
    // The hide setting is true by now and the window still appears, so showSupportPage() does not
    // itself consult it.
    ProgramServices(*context).showSupportPage();
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(SupportWindowTest, AboutPageShowsNameAndVersions) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn5");
    auto* name = named<QLabel>("lblAppName");
    // A missing label has to end the test here, as the next lines dereference the pointer.
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisible());
    EXPECT_FALSE(name->text().isEmpty());
    EXPECT_EQ(named<QLabel>("ver")->text(), QStringLiteral(RODAVO_VERSION));
    EXPECT_TRUE(named<QLabel>("dbver")->text().startsWith(QStringLiteral("Database version: ")));
    EXPECT_TRUE(named<QLabel>("dbver")->isVisible());
    EXPECT_TRUE(named<QPlainTextEdit>("releasenote")
                    ->toPlainText()
                    .contains(QStringLiteral("Database: SQLite3")));
    click("btnHome5");
    // The label is read through the pointer found earlier, so leaving the page must hide it and
    // not destroy it.
    EXPECT_FALSE(name->isVisible());
}

TEST_F(SupportWindowTest, TheNewsTabLivesOnTheMainPageAndItsTimerStartsOnce) {
    start(QSize(1280, 768));
    login();
    auto* news = named<NewsPanel>("TabSheet85");
    ASSERT_NE(news, nullptr);
    // Login alone leaves the timer idle; the service call below is what starts it.
    EXPECT_FALSE(news->getmes->isActive());
    ProgramServices(*context).startNewsTimer();
    EXPECT_TRUE(news->getmes->isActive());
    EXPECT_TRUE(news->getmes->isSingleShot());
    EXPECT_EQ(news->getmes->interval(), 5000);
    // No server set: the tick tells it on the tab and shows no dialog.
    news->getmesTimer();
    // The tick was called directly, without waiting the five seconds. A single-shot timer stops
    // itself only when it really fires, so here getmesTimer() must have stopped it.
    EXPECT_FALSE(news->getmes->isActive());
    EXPECT_FALSE(news->lblNewsServer->text().isEmpty());
    EXPECT_TRUE(dialogs.shown().empty());
}
