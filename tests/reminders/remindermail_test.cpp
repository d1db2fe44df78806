// The reminder e-mail made of a due-item scan over a small fleet: the due
// items as lines of reminder.txt, which is the body and the attachment.
#include "core/remindermail.h"

#include "base/texttable.h"
#include "core/formatsettings.h"
#include "reminders/reminderscan.h"
#include "support/databasetest.h"

#include <gtest/gtest.h>

namespace {

const QDate kToday(2026, 6, 15);
const QDateTime kNow(kToday, QTime(7, 8, 9));

class ReminderMailTest : public DatabaseTest {
protected:
    ReminderMailTest() {
        folder.enter();
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('CAR-2', 1);"
             "INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('Ann Lee', 1);"
             // Not due within the 15 days of the margin.
             "INSERT INTO SERVICE (ID, VEHICLEID, NAME, DUEDATE) VALUES "
             "(3, 'VAN-1', 'Later', '2026-08-01')");
    }

    MailContent mail() {
        reminderscan::Input in;
        in.today = kToday;
        return dueListMail(reminderscan::scan(db, texts, formats, in).rows, kNow, formats);
    }

    TextTable texts;
    FormatSettings formats; // dd/mm/yyyy
};

} // namespace

TEST_F(ReminderMailTest, TheMailListsTheFleetsDueItemsAndSaysSoWhenThereAreNone) {
    const QString intro =
        QStringLiteral("This is an automatic email sent by Rodavo - Reminder list is attached");

    const MailContent none = mail();
    EXPECT_EQ(none.subject, QStringLiteral("Rodavo - Reminders - 15/06/2026 07:08:09"));
    EXPECT_EQ(none.bodyLines, (QStringList{intro, QString()}));
    EXPECT_EQ(none.attachmentName, QStringLiteral("reminder.txt"));
    EXPECT_TRUE(none.attachment.isEmpty());

    // Due, overdue, a person's training; a closed service is not listed.
    exec("INSERT INTO SERVICE (ID, VEHICLEID, NAME, DUEDATE, CLOSED) VALUES "
         "(9, 'VAN-1', 'Oil', '2026-06-20', 0), (10, 'CAR-2', 'Belt', '2026-06-10', 0), "
         "(11, 'CAR-2', 'Done', '2026-06-10', 1);"
         "INSERT INTO TRAINING (ID, PERSON, NAME, EXPIRATION) VALUES "
         "(4, 'Ann Lee', 'Forklift', '2026-06-30')");
    const MailContent due = mail();
    // Lines in text order: "10" before "4" before "9".
    const QStringList lines = {
        QStringLiteral("10,Service,CAR-2,,Belt,10/06/2026,,,"),
        QStringLiteral("4,Training,,Ann Lee,Forklift,30/06/2026,,,"),
        QStringLiteral("9,Service,VAN-1,,Oil,20/06/2026,,,"),
    };
    EXPECT_EQ(due.bodyLines, QStringList({intro, QString()}) + lines);
    EXPECT_EQ(due.attachmentName, QStringLiteral("reminder.txt"));
    EXPECT_EQ(due.attachment,
              (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}
