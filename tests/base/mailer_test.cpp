#include "base/mailer.h"
#include "base/mainini.h"
#include "base/settingskeys.h"
#include "core/exceptions.h"
#include "core/reminderfile.h"
#include "support/smtpstandin.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

using Mode = SmtpStandIn::Mode;

// A fixed time, so that the subject can be compared as a whole; the one-digit day, month, hour,
// minute and second show the padding with zeros: 05/03/2026 07:08:09.
const QDateTime kNow(QDate(2026, 3, 5), QTime(7, 8, 9));

MailAccount accountFor(const SmtpStandIn& server, bool fullSsl, bool tls) {
    MailAccount a;
    a.addresses = {QStringLiteral("Fleet Office"), QStringLiteral("fleet@example.com"),
                   QStringLiteral("boss@example.com")};
    a.userName = QString::fromLatin1(SmtpStandIn::kUser);
    a.password = QString::fromLatin1(SmtpStandIn::kPassword);
    a.host = QStringLiteral("127.0.0.1");
    a.port = QString::number(server.port());
    a.fullSsl = fullSsl;
    a.tls = tls;
    a.caFile = server.certificate();
    a.timeoutSeconds = 30;
    return a;
}

// Ten columns a row, of which the first is not written to the file. The third row repeats the
// first, and the IDs 9 and 10 sort differently as text and as numbers.
std::vector<QStringList> dueRows() {
    const auto r = [](const char* id, const char* module, const char* vehicle, const char* name) {
        return QStringList{QString(),
                           QString::fromUtf8(id),
                           QString::fromUtf8(module),
                           QString::fromUtf8(vehicle),
                           QString(),
                           QString::fromUtf8(name),
                           QStringLiteral("01/03/2026"),
                           QString(),
                           QString(),
                           QString()};
    };
    return {r("9", "Service", "ABC-123", "Oil change"), r("10", "Note", "Škoda 1", "Tyres"),
            r("9", "Service", "ABC-123", "Oil change")};
}

// The reminder e-mail over both kinds of TLS the settings offer: received
// encrypted after the login, with the subject, the body and reminder.txt
// byte for byte.
TEST(Mailer, ReminderMailArrivesOverTls) {
    // With both switches on, full SSL wins and the connection is encrypted from the start;
    // STARTTLS needs tls alone.
    const struct {
        Mode mode;
        bool fullSsl, tls;
    } cases[] = {
        {Mode::StartTls, false, true}, {Mode::Implicit, true, false}, {Mode::Implicit, true, true}};
    const QByteArray file = reminderFileText(dueRows());
    // The duplicate row is gone and 10 comes before 9, since the lines are in text order. The Š
    // takes two bytes in UTF-8, c5 a0.
    ASSERT_EQ(file, QByteArray("10,Note,\xc5\xa0koda 1,,Tyres,01/03/2026,,,\r\n"
                               "9,Service,ABC-123,,Oil change,01/03/2026,,,\r\n"));
    for (const auto& c : cases) {
        SmtpStandIn server(c.mode);
        ASSERT_GT(server.port(), 0);
        sendMail(accountFor(server, c.fullSsl, c.tls), reminderMail(file, kNow, FormatSettings{}),
                 kNow);
        const std::vector<ReceivedMail> mails = server.received();
        ASSERT_EQ(mails.size(), 1u);
        const ReceivedMail& m = mails.front();
        EXPECT_TRUE(m.encrypted);
        EXPECT_EQ(m.login, QStringLiteral("mailer"));
        EXPECT_EQ(m.mailFrom, QStringLiteral("fleet@example.com"));
        EXPECT_EQ(m.rcptTos, QStringList{QStringLiteral("boss@example.com")});
        EXPECT_EQ(m.from, QStringLiteral("Fleet Office <fleet@example.com>"));
        EXPECT_EQ(m.to, QStringLiteral("boss@example.com"));
        EXPECT_TRUE(m.subject.startsWith(QStringLiteral("Rodavo - Reminders - ")));
        EXPECT_EQ(m.subject, QStringLiteral("Rodavo - Reminders - 05/03/2026 07:08:09"));
        // The body repeats the lines of the attachment below the fixed sentence; chopped(2) takes
        // off the last CR LF, which the received body does not have.
        EXPECT_EQ(m.body, "This is an automatic email sent by Rodavo - Reminder list is attached"
                          "\r\n\r\n" +
                              file.chopped(2));
        ASSERT_EQ(m.attachments.size(), 1);
        EXPECT_EQ(m.attachments.value(QStringLiteral("reminder.txt")), file);
    }
}

TEST(Mailer, AnEmptyListSendsAnEmptyAttachment) {
    SmtpStandIn server(Mode::StartTls);
    sendMail(accountFor(server, false, true), reminderMail({}, kNow, FormatSettings{}), kNow);
    const auto mails = server.received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].body,
              "This is an automatic email sent by Rodavo - Reminder list is attached\r\n");
    ASSERT_TRUE(mails[0].attachments.contains(QStringLiteral("reminder.txt")));
    EXPECT_TRUE(mails[0].attachments.value(QStringLiteral("reminder.txt")).isEmpty());
}

// Failures end the send with an error that names no password, and the
// server gets no message.
TEST(Mailer, RefusesWhatIsNotSafe) {
    // A null password keeps the right one from accountFor, so a row has one cause of failure.
    const struct {
        const char* what;
        Mode mode;
        bool fullSsl, tls;
        bool trustCertificate;
        const char* password;
    } cases[] = {
        {"TLS asked for, the server offers none", Mode::Plain, false, true, true, nullptr},
        {"full SSL against a server without TLS", Mode::Plain, true, false, true, nullptr},
        {"a certificate nobody vouches for (STARTTLS)", Mode::StartTls, false, true, false,
         nullptr},
        {"a certificate nobody vouches for (implicit TLS)", Mode::Implicit, true, false, false,
         nullptr},
        {"a wrong password", Mode::StartTls, false, true, true, "wrong-horse-battery"},
    };
    for (const auto& c : cases) {
        SmtpStandIn server(c.mode);
        MailAccount account = accountFor(server, c.fullSsl, c.tls);
        if (!c.trustCertificate)
            account.caFile = QStringLiteral("/nonexistent/none.pem");
        if (c.password)
            account.password = QString::fromLatin1(c.password);
        // Another exception type would escape and fail the test; a send that goes through is
        // recorded by ADD_FAILURE.
        try {
            sendMail(account, testMail(kNow, FormatSettings{}), kNow);
            ADD_FAILURE() << c.what << ": sent";
        } catch (const EInOutError& e) {
            EXPECT_FALSE(e.message().contains(account.password)) << c.what;
        }
        EXPECT_TRUE(server.received().empty()) << c.what;
    }
}

TEST(Mailer, BadAccountSettingsFailBeforeConnecting) {
    // The account is changed step by step: the port is emptied before the host is tested, since
    // with "25x" still in place an error might come from the port and hide the host's own.
    MailAccount account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = QStringLiteral("25x");
    EXPECT_THROW(sendMail(account, testMail(kNow, FormatSettings{}), kNow), EConvertError);
    account.port = QString();
    account.host = QString();
    EXPECT_THROW(sendMail(account, testMail(kNow, FormatSettings{}), kNow), EInOutError);
    account.host = QStringLiteral("user@evil.example.com/");
    EXPECT_THROW(sendMail(account, testMail(kNow, FormatSettings{}), kNow), EInOutError);
}

// The password is kept encoded in Rodavo.ini and comes back decoded; an
// absent port means 587 with TLS on and full SSL off.
TEST(Mailer, AccountComesFromTheSettingsFile) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Rodavo.ini"));
    {
        MainIni ini(path);
        ini.set(keys::EmailSMTPPassword, QStringLiteral("s3cret pass"));
        ini.set(keys::EmailHost, QStringLiteral("smtp.example.com"));
    }
    EXPECT_FALSE(folder.read(QStringLiteral("Rodavo.ini")).contains("s3cret pass"));
    // A second MainIni reads the file anew, so the password has gone through encoding and decoding
    // and does not come from memory.
    const MailAccount account = mailAccount(MainIni(path));
    EXPECT_EQ(account.password, QStringLiteral("s3cret pass"));
    EXPECT_EQ(account.host, QStringLiteral("smtp.example.com"));
    EXPECT_TRUE(account.port.isEmpty());
    EXPECT_TRUE(account.tls);
    EXPECT_FALSE(account.fullSsl);
}

} // namespace
