/*
 * Checks the text side of reminder mails: table rows become the bytes of a reminder file, those
 * bytes become a mail's body and attachment, and content plus addresses become the raw message.
 * The expected values pin exact output, including CRLF line ends and comma counts. Several inputs
 * carry line breaks inside names, addresses or subjects, to prove that one field can't start a
 * header of its own.
 */
#include "core/mailmessage.h"
#include "core/reminderfile.h"

#include <gtest/gtest.h>

namespace {

// Decodes each cell as UTF-8, so that accented literals such as "Škoda" arrive as real characters
// and not as separate bytes.
QStringList row(std::initializer_list<const char*> cells) {
    QStringList r;
    for (const char* c : cells)
        r << QString::fromUtf8(c);
    return r;
}

struct FileCase {
    const char* what;
    std::vector<QStringList> rows;
    QByteArray expected;
};

// Cells 1 to 9 are written, so a line has eight commas however short its row is: {"", "1"} becomes
// "1" and eight commas. Sorting compares whole lines as text, which puts "10,B" before "10,a" and
// both before "9,a".
TEST(ReminderFile, LinesAreSortedJoinedAndUnique) {
    const std::vector<FileCase> cases = {
        {"no rows, empty file", {}, ""},
        {"column 0 is left out, empty cells give adjacent commas",
         {row({"", "7", "Service", "ABC-123", "", "Oil", "01/02/2026", "", "", ""})},
         "7,Service,ABC-123,,Oil,01/02/2026,,,\r\n"},
        {"identical rows give one line",
         {row({"", "3", "Note", "V1", "", "N", "05/03/2026", "", "", ""}),
          row({"", "3", "Note", "V1", "", "N", "05/03/2026", "", "", ""})},
         "3,Note,V1,,N,05/03/2026,,,\r\n"},
        {"text order: 10 before 9, upper case before lower case",
         {row({"", "9", "a"}), row({"", "10", "a"}), row({"", "10", "B"})},
         "10,B,,,,,,,\r\n10,a,,,,,,,\r\n9,a,,,,,,,\r\n"},
        {"a short row counts its missing cells as empty", {row({"", "1"})}, "1,,,,,,,,\r\n"},
        {"cells beyond the nine are not written",
         {row({"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "extra"})},
         "1,2,3,4,5,6,7,8,9\r\n"},
        {"UTF-8 without byte-order mark",
         {row({"", "2", "Vehicle", "Škoda", "Zoë", "Plate renewal", "", "", "", ""})},
         QByteArray("2,Vehicle,\xc5\xa0koda,Zo\xc3\xab,Plate renewal,,,,\r\n")},
    };
    for (const FileCase& c : cases)
        EXPECT_EQ(reminderFileText(c.rows), c.expected) << c.what;
}

// Line breaks are dropped first, then the name is quoted if it holds characters such as a comma,
// colon or quote, or written as a UTF-8 Base64 encoded word if it isn't ASCII. The address loses
// its line breaks but is not quoted.
TEST(MailMessage, SenderLineNeverBreaksTheHeader) {
    const struct {
        const char* name;
        const char* email;
        const char* expected;
    } cases[] = {
        {"Fleet Office", "fleet@example.com", "Fleet Office <fleet@example.com>"},
        {"", "fleet@example.com", " <fleet@example.com>"},
        {"Eve\r\nBcc: victim@example.com", "eve@example.com",
         "\"EveBcc: victim@example.com\" <eve@example.com>"},
        {"Office", "a@example.com>\r\nBcc: b@example.com",
         "Office <a@example.com>Bcc: b@example.com>"},
        {"Smith, John \"JS\"", "js@example.com", "\"Smith, John \\\"JS\\\"\" <js@example.com>"},
        {"Zoë", "z@example.com", "=?UTF-8?B?Wm/Dqw==?= <z@example.com>"},
    };
    for (const auto& c : cases) {
        const QString line = senderLine(QString::fromUtf8(c.name), QString::fromUtf8(c.email));
        EXPECT_EQ(line, QString::fromUtf8(c.expected)) << c.name;
        // Holds for each case whatever its expected text says, so a new case with a wrong
        // expectation still can't admit a line break.
        EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')));
    }
}

TEST(MailMessage, HeadersStayOnTheirLines) {
    MailContent content;
    content.subject = QStringLiteral("Hello\r\nBcc: x@example.com");
    content.bodyLines << QStringLiteral("text");
    const QByteArray m = mailMessage({QStringLiteral("A"), QStringLiteral("a@example.com"),
                                      QStringLiteral("r@example.com\nCc: y@example.com")},
                                     content, QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)), "b");
    // The first blank line ends the headers; the body is cut off here because its text may hold
    // what it likes.
    const QByteArray headers = m.left(m.indexOf("\r\n\r\n"));
    // With the CRLF pairs taken out, a remaining LF or CR would be a bare one. The copy is needed
    // because replace() changes the array in place and headers is const.
    EXPECT_FALSE(QByteArray(headers).replace("\r\n", "").contains('\n'));
    EXPECT_FALSE(QByteArray(headers).replace("\r\n", "").contains('\r'));
    for (const QByteArray& line : headers.split('\n'))
        EXPECT_FALSE(line.startsWith("Bcc:") || line.startsWith("Cc:")) << line.toStdString();
}

TEST(MailMessage, ReminderAndTestMailSayWhatTheyMust) {
    FormatSettings fs;
    const QDateTime now(QDate(2026, 3, 5), QTime(7, 8, 9));
    // The final CRLF must not add an empty line to the body: two records give the greeting, a
    // blank line and two lines.
    const QByteArray file("1,Note,V1,,N,05/03/2026,,,\r\n2,Note,V1,,M,06/03/2026,,,\r\n");
    const MailContent reminder = reminderMail(file, now, fs);
    EXPECT_EQ(reminder.subject, QStringLiteral("Rodavo - Reminders - 05/03/2026 07:08:09"));
    EXPECT_EQ(
        reminder.bodyLines,
        QStringList({QStringLiteral("This is an automatic email sent by Rodavo - Reminder list is "
                                    "attached"),
                     QString(), QStringLiteral("1,Note,V1,,N,05/03/2026,,,"),
                     QStringLiteral("2,Note,V1,,M,06/03/2026,,,")}));
    EXPECT_EQ(reminder.attachmentName, QStringLiteral("reminder.txt"));
    EXPECT_EQ(reminder.attachment, file);

    // Without reminders the greeting and the blank line after it remain, hence two lines.
    const MailContent empty = reminderMail({}, now, fs);
    EXPECT_EQ(empty.bodyLines.size(), 2);
    EXPECT_TRUE(empty.attachment.isEmpty());

    const MailContent test = testMail(now, fs);
    EXPECT_EQ(test.subject, QStringLiteral("Rodavo - Test Email - 05/03/2026 07:08:09"));
    EXPECT_EQ(test.bodyLines,
              QStringList{QStringLiteral("This is an automatic email sent by Rodavo")});
    EXPECT_TRUE(test.attachmentName.isEmpty());
}

} // namespace
