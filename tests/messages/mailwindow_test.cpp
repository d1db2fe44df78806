#include "app/programservices.h"
#include "app/settingspage.h"
#include "core/reminderfile.h"
#include "messages/smtpstandin.h"
#include "support/windowtest.h"

#include <QTabWidget>
#include <QTableWidget>

namespace {

using Mode = SmtpStandIn::Mode;

// The Email settings point at a loopback server whose certificate the
// program is told to trust.
class MailWindowTest : public WindowTest {
protected:
    void useServer(const SmtpStandIn& server) {
        MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
        ini.set(keys::EmailSenderName, QStringLiteral("Fleet Office"));
        ini.set(keys::EmailSenderEmail, QStringLiteral("fleet@example.com"));
        ini.set(keys::EmailReceiverEmail, QStringLiteral("boss@example.com"));
        ini.set(keys::EmailSMTPUserName, QString::fromLatin1(SmtpStandIn::kUser));
        ini.set(keys::EmailSMTPPassword, QString::fromLatin1(SmtpStandIn::kPassword));
        ini.set(keys::EmailHost, QStringLiteral("127.0.0.1"));
        ini.set(keys::EmailPort, QString::number(server.port()));
        qputenv("RODAVO_MAIL_CAFILE", server.certificate().toLocal8Bit());
    }
    ~MailWindowTest() override { qunsetenv("RODAVO_MAIL_CAFILE"); }

    void testEmailClicked() {
        clickRibbon("mbtn2");
        auto* tabs = named<QTabWidget>("settingspage");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QLatin1String("Email"))
                tabs->setCurrentIndex(i);
        settle();
        click("btnTestEmail");
    }
};

TEST_F(MailWindowTest, TestEmailIsSentAndDoneIsShown) {
    SmtpStandIn server(Mode::StartTls);
    useServer(server);
    start(QSize(1280, 768));
    login();
    dialogs.expectText(QStringLiteral("Done!"));
    testEmailClicked();
    EXPECT_EQ(dialogs.pending(), 0u);
    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].encrypted);
    EXPECT_TRUE(mails[0].subject.startsWith(QStringLiteral("Rodavo - Test Email - ")))
        << mails[0].subject.toStdString();
    EXPECT_EQ(mails[0].body, QByteArray("This is an automatic email sent by Rodavo"));
    EXPECT_TRUE(mails[0].attachments.isEmpty());
    EXPECT_TRUE(named<QPushButton>("btnTestEmail")->isEnabled());
}

// A server without TLS gets nothing: the error is reported under the
// handler's name, "Done!" is not shown and the log keeps no password.
TEST_F(MailWindowTest, NoTlsNoMail) {
    SmtpStandIn server(Mode::Plain);
    useServer(server);
    start(QSize(1280, 768));
    login();
    dialogs.expectMessage({}, {});
    testEmailClicked();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(context->report.CalledBy(), QStringLiteral("btnTestEmailClick"));
    EXPECT_TRUE(server.received().empty());
    for (const ScriptedDialogs::Shown& shown : dialogs.shown())
        EXPECT_NE(shown.text, QStringLiteral("Done!"));
    EXPECT_FALSE(folder.read(QStringLiteral("error.log")).contains(SmtpStandIn::kPassword));
}

// The reminder e-mail sends what the due-item grid lists: reminder.txt in
// the program's folder, the same bytes attached.
TEST_F(MailWindowTest, ReminderEmailSendsTheDueList) {
    SmtpStandIn server(Mode::Implicit);
    useServer(server);
    MainIni(folder.file(QStringLiteral("Rodavo.ini"))).set(keys::EmailFullSSL, true);
    start(QSize(1280, 768));
    login();
    // The due-item list as its grid holds it.
    auto* grid = new QTableWidget(3, 10, window.get());
    grid->setObjectName(QStringLiteral("remindertable"));
    const char* cells[3][10] = {
        {"", "9", "Service", "ABC-123", "", "Oil", "01/03/2026", "", "", ""},
        {"", "10", "Reminder", "ABC-123", "", "Belt", "", "10000", "", ""},
        {"", "9", "Service", "ABC-123", "", "Oil", "01/03/2026", "", "", ""},
    };
    std::vector<QStringList> rows;
    for (int r = 0; r < 3; ++r) {
        QStringList row;
        for (int c = 0; c < 10; ++c) {
            grid->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cells[r][c])));
            row << QString::fromUtf8(cells[r][c]);
        }
        rows.push_back(row);
    }
    ProgramServices(*context).btnReminderEmailClick();
    EXPECT_EQ(dialogs.pending(), 0u);

    const QByteArray expected("10,Reminder,ABC-123,,Belt,,10000,,\r\n"
                              "9,Service,ABC-123,,Oil,01/03/2026,,,\r\n");
    ASSERT_EQ(reminderFileText(rows), expected);
    EXPECT_EQ(folder.read(QStringLiteral("reminder.txt")), expected);
    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].subject.startsWith(QStringLiteral("Rodavo - Reminders - ")));
    EXPECT_EQ(mails[0].attachments.value(QStringLiteral("reminder.txt")), expected);
    EXPECT_TRUE(mails[0].body.endsWith(expected.chopped(2)));
}

// The Reminder page's own button sends what the page lists.
TEST_F(MailWindowTest, TheReminderPagesButtonSendsItsList) {
    SmtpStandIn server(Mode::StartTls);
    useServer(server);
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('ABC-123', 1);"
         "INSERT INTO SERVICE (ID, VEHICLEID, NAME, DUEDATE) VALUES "
         "(9, 'ABC-123', 'Oil', '2026-03-01')");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn20");
    ASSERT_EQ(named<QTableWidget>("remindertable")->rowCount(), 1);
    click("btnReminderEmail");
    EXPECT_EQ(dialogs.pending(), 0u);
    const QByteArray expected("9,Service,ABC-123,,Oil,01/03/2026,,,\r\n");
    EXPECT_EQ(folder.read(QStringLiteral("reminder.txt")), expected);
    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].subject.startsWith(QStringLiteral("Rodavo - Reminders - ")));
    EXPECT_EQ(mails[0].attachments.value(QStringLiteral("reminder.txt")), expected);
}

} // namespace
