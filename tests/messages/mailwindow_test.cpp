#include "app/programservices.h"
#include "app/settingspage.h"
#include "base/mailer.h"
#include "core/dateformat.h"
#include "core/reminderfile.h"
#include "support/smtpstandin.h"
#include "support/tempfolder.h"
#include "support/windowtest.h"
#include "support/workwindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
        // The password was given for this server.
        bindMailPassword(ini);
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

// A send that fails is the user's to mend in the settings or the network,
// not a fault: a server without TLS gets nothing and a server that does not
// answer takes nothing; either button tells it in plain words with what the
// send found, "Done!" is not shown and nothing is written to the error log.
TEST_F(MailWindowTest, AFailedSendIsToldInPlainWords) {
    SmtpStandIn plain(Mode::Plain);
    int gonePort = 0;
    {
        const SmtpStandIn gone(Mode::StartTls);
        gonePort = gone.port();
    }
    const struct {
        const char* name;
        int port;
        bool reminderPage;
    } cases[] = {
        {"no TLS", plain.port(), false},
        {"no answer", gonePort, true},
    };
    useServer(plain);
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('ABC-123', 1)");
    start(QSize(1280, 768));
    login();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context->ini.set(keys::EmailPort, QString::number(c.port));
        bindMailPassword(context->ini);
        const std::size_t before = dialogs.shown().size();
        dialogs.expectMessage(QStringLiteral("Error"), {});
        if (c.reminderPage) {
            clickRibbon("mbtn20");
            click("btnReminderEmail");
        } else {
            testEmailClicked();
        }
        EXPECT_EQ(dialogs.pending(), 0u);
        ASSERT_EQ(dialogs.shown().size(), before + 1);
        const QString told = dialogs.shown().back().text;
        EXPECT_TRUE(told.startsWith(QStringLiteral("The e-mail could not be sent! Please check "
                                                   "the e-mail settings")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("127.0.0.1:") + QString::number(c.port)))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1String(SmtpStandIn::kPassword)));
        EXPECT_TRUE(context->report.CalledBy().isEmpty());
    }
    EXPECT_TRUE(plain.received().empty());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("error.log"))));
}

// A server that takes the connection and then says nothing: the send shows
// its window, Cancel ends it within a second, and nothing is told.
TEST_F(MailWindowTest, CancelEndsASendToAServerThatSaysNothing) {
    SmtpStandIn server(Mode::StartTls);
    useServer(server);
    // Listening, never accepting: the system takes the connection, and
    // no greeting ever comes.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ini().set(keys::EmailPort, QString::number(ntohs(address.sin_port)));
    {
        MainIni file = ini();
        bindMailPassword(file);
    }
    start(QSize(1280, 768));
    login();
    const std::size_t before = dialogs.shown().size();
    WorkCanceller canceller(300);
    testEmailClicked();
    EXPECT_TRUE(canceller.windowSeen());
    ASSERT_TRUE(canceller.pressed());
    EXPECT_LT(canceller.sincePressed(), 1000);
    EXPECT_EQ(dialogs.shown().size(), before);
    EXPECT_TRUE(context->report.CalledBy().isEmpty());
    EXPECT_TRUE(named<QPushButton>("btnTestEmail")->isEnabled());
    ::close(silent);
}

// The stored password goes only to the server it was given for: after the
// port is changed on the page, a test asks for it again; no answer sends
// nothing, and the answer goes to the new server and is kept for it.
TEST_F(MailWindowTest, AChangedServerGetsThePasswordOnlyWhenGivenAgain) {
    SmtpStandIn first(Mode::StartTls);
    SmtpStandIn other(Mode::StartTls);
    useServer(first);
    // Both servers' certificates are trusted.
    TempFolder trusted;
    QByteArray bundle;
    for (const SmtpStandIn* server : {&first, &other}) {
        QFile pem(server->certificate());
        ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
        bundle += pem.readAll() + "\n";
    }
    trusted.write(QStringLiteral("both.pem"), bundle);
    qputenv("RODAVO_MAIL_CAFILE", trusted.file(QStringLiteral("both.pem")).toLocal8Bit());
    start(QSize(1280, 768));
    login();
    dialogs.expectText(QStringLiteral("Done!"));
    testEmailClicked();
    EXPECT_EQ(first.received().size(), 1u);

    type("eport", QString::number(other.port()));
    dialogs.expectPassword(std::nullopt);
    click("btnTestEmail");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(other.received().empty());

    dialogs.expectPassword(QString::fromLatin1(SmtpStandIn::kPassword));
    dialogs.expectText(QStringLiteral("Done!"));
    click("btnTestEmail");
    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_EQ(other.received().size(), 1u);
    EXPECT_EQ(other.received()[0].login, QString::fromLatin1(SmtpStandIn::kUser));
    // Kept for this server: the next test asks nothing.
    dialogs.expectText(QStringLiteral("Done!"));
    click("btnTestEmail");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(other.received().size(), 2u);
}

// A user who is no administrator may open the Settings page, but the SMTP
// password an administrator stored for the firm's server is not his to see
// nor to send elsewhere: the field never shows it; pointing the page at his
// own plain server, typing a letter into the field and erasing it sends it
// nowhere (the test asks for the password, and no answer sends nothing) and
// leaves it bound to the firm's server. A password he types whole, once the
// field is finished, is bound to the server the page shows then.
TEST_F(MailWindowTest, TheStoredPasswordGoesToNoServerAUserNamesUnlessHeTypesIt) {
    SmtpStandIn own(Mode::Plain);
    useServer(own);
    {
        MainIni file = ini();
        file.set(keys::EmailHost, QStringLiteral("mail.corp.example"));
        file.set(keys::EmailPort, QStringLiteral("25"));
        bindMailPassword(file);
    }
    const QString firm = QStringLiteral("mail.corp.example:25:tls");
    ASSERT_EQ(ini().get(keys::EmailSMTPPasswordServer), firm);
    addUser("driver", ",2,", ",N,S,D,");
    start(QSize(1280, 768));
    login(QStringLiteral("driver"));
    clickRibbon("mbtn2");
    showTab("settingspage", QStringLiteral("Email"));
    auto* field = named<QLineEdit>("esmtppassword");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("(stored)"));

    type("ehost", QStringLiteral("127.0.0.1"));
    type("eport", QString::number(own.port()));
    tick("etls");
    const auto key = [&](Qt::Key k, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::sendEvent(field, &release);
    };
    key(Qt::Key_X, QStringLiteral("x"));
    key(Qt::Key_Backspace);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(field, &out);
    dialogs.expectPassword(std::nullopt);
    click("btnTestEmail");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(own.received().empty());
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(ini().get(keys::EmailSMTPPasswordServer), firm);
    EXPECT_EQ(ini().get(keys::EmailSMTPPassword), QString::fromLatin1(SmtpStandIn::kPassword));

    // Typed whole (here the very password stored) and finished with Return.
    for (const QChar ch : QString::fromLatin1(SmtpStandIn::kPassword))
        key(Qt::Key_unknown, QString(ch));
    key(Qt::Key_Return);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(ini().get(keys::EmailSMTPPasswordServer),
              QStringLiteral("127.0.0.1:%1:plain").arg(own.port()));
    dialogs.expectText(QStringLiteral("Done!"));
    click("btnTestEmail");
    EXPECT_EQ(dialogs.pending(), 0u);
    const auto mails = own.received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].login, QString::fromLatin1(SmtpStandIn::kUser));
    expectNoErrorReport();
}

// The reminder e-mail sends the due-item list the session keeps:
// reminder.txt in the program's folder, the same bytes attached.
TEST_F(MailWindowTest, ReminderEmailSendsTheDueList) {
    SmtpStandIn server(Mode::Implicit);
    useServer(server);
    ini().set(keys::EmailFullSSL, true);
    {
        MainIni file = ini();
        bindMailPassword(file);
    }
    start(QSize(1280, 768));
    login();
    // The due-item list as the last scan left it.
    const char* cells[3][10] = {
        {"", "9", "Service", "ABC-123", "", "Oil", "01/03/2026", "", "", ""},
        {"", "10", "Reminder", "ABC-123", "", "Belt", "", "10000", "", ""},
        {"", "9", "Service", "ABC-123", "", "Oil", "01/03/2026", "", "", ""},
    };
    std::vector<QStringList> rows;
    for (int r = 0; r < 3; ++r) {
        QStringList row;
        for (int c = 0; c < 10; ++c)
            row << QString::fromUtf8(cells[r][c]);
        rows.push_back(row);
    }
    // The same rows as the scan keeps them.
    const auto item = [](std::int64_t id, std::int16_t module, const char* name) {
        DueRow row;
        row.id = id;
        row.module = module;
        row.vehicle = QStringLiteral("ABC-123");
        row.name = QString::fromLatin1(name);
        return row;
    };
    DueList list{{item(9, 0, "Oil"), item(10, 1, "Belt"), item(9, 0, "Oil")},
                 {QStringLiteral("Service"), QStringLiteral("Reminder")},
                 FormatSettings{}};
    for (std::size_t r : {0u, 2u}) {
        list.rows[r].due = DueRow::Due::Date;
        list.rows[r].date = QDate(2026, 3, 1);
    }
    list.rows[1].due = DueRow::Due::Odometer;
    list.rows[1].number = 10000;
    ASSERT_EQ(list.table(), rows);
    context->session.due.list = std::make_shared<const DueList>(std::move(list));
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
    ASSERT_EQ(named<QTableView>("remindertable")->model()->rowCount(), 1);
    click("btnReminderEmail");
    EXPECT_EQ(dialogs.pending(), 0u);
    const QByteArray expected("9,Service,ABC-123,,Oil,01/03/2026,,,\r\n");
    EXPECT_EQ(folder.read(QStringLiteral("reminder.txt")), expected);
    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].subject.startsWith(QStringLiteral("Rodavo - Reminders - ")));
    EXPECT_EQ(mails[0].attachments.value(QStringLiteral("reminder.txt")), expected);
}

// The Reminder page never opened lists nothing, and the login's scan read
// only what the Main page shows: the mail still sends every vehicle's due
// items. Once the page shows only the Main page's vehicle, the mail sends
// what it shows.
TEST_F(MailWindowTest, TheMailNeedsNoOpenedReminderPage) {
    SmtpStandIn server(Mode::StartTls);
    useServer(server);
    ini().set(keys::LastVehicle, 0);
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('ABC-123', 1), ('XYZ-9', 1);"
         "INSERT INTO SERVICE (ID, VEHICLEID, NAME, DUEDATE) VALUES "
         "(9, 'ABC-123', 'Oil', '2026-03-01'), (10, 'XYZ-9', 'Belt', '2026-03-02')");
    ReminderServices scanning(context);
    windowServices = &scanning;
    start(QSize(1280, 768));
    login();
    ASSERT_EQ(context->session.working.vehicle, QStringLiteral("ABC-123"));
    ASSERT_EQ(named<QTableView>("remindertable")->model()->rowCount(), 0);
    ProgramServices(*context).btnReminderEmailClick();
    EXPECT_EQ(dialogs.pending(), 0u);
    // The dates as the desktop writes them.
    const auto line = [&](const char* start, int day, const char* end) {
        return QByteArray(start) + DateToStr(QDate(2026, 3, day), context->formats).toUtf8() +
               QByteArray(end);
    };
    const QByteArray whole = line("10,Service,XYZ-9,,Belt,", 2, ",,,\r\n") +
                             line("9,Service,ABC-123,,Oil,", 1, ",,,\r\n");
    EXPECT_EQ(folder.read(QStringLiteral("reminder.txt")), whole);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].attachments.value(QStringLiteral("reminder.txt")), whole);

    clickRibbon("mbtn20");
    click("btnShowReminder");
    click("btnReminderEmail");
    EXPECT_EQ(dialogs.pending(), 0u);
    const QByteArray shown = line("9,Service,ABC-123,,Oil,", 1, ",,,\r\n");
    EXPECT_EQ(folder.read(QStringLiteral("reminder.txt")), shown);
    ASSERT_EQ(server.received().size(), 2u);
    EXPECT_EQ(server.received()[1].attachments.value(QStringLiteral("reminder.txt")), shown);
    expectNoErrorReport();
}

} // namespace

// The e-mail at login sends the whole due-item list, although the login's
// scan read only what the Main page shows.
TEST_F(MailWindowTest, TheEmailAtLoginSendsEveryVehiclesItems) {
    SmtpStandIn server(Mode::StartTls);
    useServer(server);
    ini().set(keys::EmailSendStart, true);
    ini().set(keys::LastVehicle, 0);
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('ABC-123', 1), ('XYZ-9', 1);"
         "INSERT INTO SERVICE (ID, VEHICLEID, NAME, DUEDATE) VALUES "
         "(9, 'ABC-123', 'Oil', '2026-03-01'), (10, 'XYZ-9', 'Belt', '2026-03-02')");
    ReminderServices mailing(context);
    windowServices = &mailing;
    start(QSize(1280, 768));
    login();
    EXPECT_EQ(dialogs.pending(), 0u);
    const QByteArray expected("10,Service,XYZ-9,,Belt,02/03/2026,,,\r\n"
                              "9,Service,ABC-123,,Oil,01/03/2026,,,\r\n");
    EXPECT_EQ(folder.read(QStringLiteral("reminder.txt")), expected);
    // Sent at start-up and at login.
    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 2u);
    for (const auto& mail : mails)
        EXPECT_EQ(mail.attachments.value(QStringLiteral("reminder.txt")), expected);
}
