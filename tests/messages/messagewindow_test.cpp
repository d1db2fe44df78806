/*
 * Logs in as admin, opens the message page and plays through receiving, withdrawing, deleting and
 * writing messages. The fixture stores five messages before the window starts; tests find a grid
 * row by its subject, click it or press a button, then check the widgets and read the MESSAGE
 * table by SQL. Opening a received message changes its stored status, so the order of clicks
 * matters within a test. The tabs of PageControl1 are 0 for received, 1 for sent and 2 for
 * writing, and times come from a test clock that stands at 2026-03-05 07:08:09 until a test sets
 * it.
 */
#include "app/programservices.h"
#include "core/encode64.h"
#include "support/windowtest.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// Messages between admin (who logs in), bob and carol.
class MessageWindowTest : public WindowTest {
protected:
    // Admin receives two messages and has sent two, one unread and one read. The fifth, from carol
    // to bob, must appear in neither grid, so both start with two rows.
    MessageWindowTest() {
        // A crypted message is stored encoded with CRYPTED 1, so the fixture has to encode the
        // text itself, as the page does when sending.
        const QByteArray secret = Encode64(QStringLiteral("meet at the depot")).toUtf8();
        exec(("INSERT INTO MESSAGE (SENDER, RECEIVER, DATE, SUBJECT, TEXT, STATUS, CRYPTED) VALUES "
              "('bob', 'admin', '2026-03-01 10:00:00', 'Tyres', 'Check the tyres', 0, 0),"
              "('bob', 'admin', '2026-03-02 10:00:00', 'Plan', '" +
              secret +
              "', 0, 1),"
              "('admin', 'bob', '2026-03-03 10:00:00', 'Unread', 'not yet read', 0, 0),"
              "('admin', 'bob', '2026-03-04 10:00:00', 'Read', 'read already', 1, 0),"
              "('carol', 'bob', '2026-03-04 11:00:00', 'Other', 'none of admin''s', 0, 0)")
                 .constData());
    }

    // Separate from the constructor, so that the window starts on a filled table. Login comes
    // before the ribbon click, since the page lists the messages of the user logged in.
    void openMessages() {
        start(QSize(1280, 768));
        login();
        clickRibbon("mbtn4");
    }

    // The grid row showing `subject`, -1 when none does.
    int rowOf(const char* grid, const char* subject) {
        // Column 3 holds the subject. The first match wins, so subjects have to be unique within a
        // grid.
        auto* view = named<QTableView>(grid);
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, 3).data().toString() == QLatin1String(subject))
                return r;
        return -1;
    }
    QString status(const char* subject) {
        return query(QStringLiteral("SELECT STATUS FROM MESSAGE WHERE SUBJECT='%1'")
                         .arg(QLatin1String(subject)));
    }
    QString readDate(const char* subject) {
        return query(QStringLiteral("SELECT READDATE FROM MESSAGE WHERE SUBJECT='%1'")
                         .arg(QLatin1String(subject)));
    }
    // isVisible() is true only if the parents are visible too, so the window must have been
    // started.
    bool signShown() { return named<QToolButton>("mesimg")->isVisible(); }
};

// Received messages are listed; opening one marks it read once, shows a
// crypted one decoded, and the sign goes out with the last unread one.
TEST_F(MessageWindowTest, OpeningReceivedMessagesMarksThemRead) {
    openMessages();
    ASSERT_EQ(named<QTabWidget>("PageControl1")->currentIndex(), 0);
    EXPECT_EQ(rowsDrawn("DBGrid6"), 2);
    // Called directly to bring the sign up to date; both received messages are unread at this
    // point.
    ProgramServices(*context).CheckNewMessage();
    EXPECT_TRUE(signShown());
    // Nothing is open yet, so there is nothing to delete.
    EXPECT_FALSE(named<QPushButton>("btnDeleteMessage")->isEnabled());

    // The click alone opens the message: it fills the fields, stores the status and writes the
    // reading time.
    clickRow("DBGrid6", rowOf("DBGrid6", "Tyres"));
    EXPECT_EQ(status("Tyres"), QStringLiteral("1"));
    EXPECT_EQ(readDate("Tyres"), QStringLiteral("2026-03-05 07:08:09"));
    EXPECT_EQ(editText("dbsentsender1"), QStringLiteral("bob"));
    EXPECT_EQ(editText("dbsentsubject1"), QStringLiteral("Tyres"));
    // Two boxes share the place: dbsenttext1 shows a plain text, dbsenttext2 the decoded one, and
    // just one of them is visible.
    EXPECT_TRUE(named<QPlainTextEdit>("dbsenttext1")->isVisible());
    EXPECT_FALSE(named<QPlainTextEdit>("dbsenttext2")->isVisible());
    EXPECT_TRUE(named<QPushButton>("btnDeleteMessage")->isEnabled());
    EXPECT_TRUE(signShown()) << "one message is still unread";

    clickRow("DBGrid6", rowOf("DBGrid6", "Plan"));
    EXPECT_EQ(status("Plan"), QStringLiteral("1"));
    EXPECT_FALSE(named<QPlainTextEdit>("dbsenttext1")->isVisible());
    EXPECT_TRUE(named<QPlainTextEdit>("dbsenttext2")->isVisible());
    EXPECT_EQ(named<QPlainTextEdit>("dbsenttext2")->toPlainText(),
              QStringLiteral("meet at the depot"));
    // Plan was the last unread message, and the sign went out without another CheckNewMessage()
    // from the test.
    EXPECT_FALSE(signShown());

    // A second opening keeps the first reading date.
    clock.set(QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
    // The clock is now a day later, so a date written again would read 2026-03-06. The text is
    // decoded afresh from the stored form and must come out the same.
    clickRow("DBGrid6", rowOf("DBGrid6", "Plan"));
    EXPECT_EQ(readDate("Plan"), QStringLiteral("2026-03-05 07:08:09"));
    EXPECT_EQ(named<QPlainTextEdit>("dbsenttext2")->toPlainText(),
              QStringLiteral("meet at the depot"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The sender withdraws a message only while it is unread; the receiver
// deletes whatever it likes; No changes nothing.
TEST_F(MessageWindowTest, SentMessagesGoOnlyWhileUnread) {
    openMessages();
    showTab("PageControl1", 1);
    EXPECT_EQ(rowsDrawn("DBGrid7"), 2);

    clickRow("DBGrid7", rowOf("DBGrid7", "Unread"));
    dialogs.expectMessage(QStringLiteral("Database"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::No);
    click("btnDeleteSentMessage");
    EXPECT_EQ(status("Unread"), QStringLiteral("0")) << "No keeps the message";
    // After the answer No the page lets go of the row, so the message has to be clicked again
    // before it can be deleted.
    EXPECT_FALSE(named<QPushButton>("btnDeleteSentMessage")->isEnabled());

    clickRow("DBGrid7", rowOf("DBGrid7", "Read"));
    dialogs.expectMessage(QStringLiteral("Database"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    // The question comes before the check: even after Yes, a read message is refused by a second
    // dialog, and both must be queued in this order.
    dialogs.expectMessage(
        QStringLiteral("Messages"),
        QStringLiteral("This message can not be deleted because the receiver has already been "
                       "rread that!"));
    click("btnDeleteSentMessage");
    EXPECT_EQ(status("Read"), QStringLiteral("1"));

    clickRow("DBGrid7", rowOf("DBGrid7", "Unread"));
    dialogs.expectMessage(QStringLiteral("Database"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeleteSentMessage");
    EXPECT_EQ(status("Unread"), QStringLiteral("<none>"));
    EXPECT_EQ(rowsDrawn("DBGrid7"), 1);

    // The receiver's side: a read message goes as well.
    showTab("PageControl1", 0);
    // This click marks Tyres as read, so what is deleted next is a read message, which the
    // sender's side would have refused.
    clickRow("DBGrid6", rowOf("DBGrid6", "Tyres"));
    dialogs.expectMessage(QStringLiteral("Database"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeleteMessage");
    EXPECT_EQ(status("Tyres"), QStringLiteral("<none>"));
    EXPECT_EQ(rowsDrawn("DBGrid6"), 1);
    // Five stored, less Unread and Tyres. The refused Read is still among the three.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM MESSAGE")), QStringLiteral("3"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A message written to oneself, crypted: stored encoded, listed on both
// sides, the sign lit; Cancel leaves nothing behind.
TEST_F(MessageWindowTest, WritingAndCancellingMessages) {
    openMessages();
    showTab("PageControl1", 2);
    // Send stays disabled until New has opened a message to write.
    EXPECT_FALSE(named<QPushButton>("btnSendMessage")->isEnabled());
    click("btnNewMessage");
    EXPECT_FALSE(named<QPushButton>("btnNewMessage")->isEnabled());
    auto* receiver = named<QComboBox>("dbnewmesreceiver");
    // The user's own name is offered as receiver, which the message to oneself below depends on.
    EXPECT_GE(receiver->findText(QStringLiteral("admin")), 0);
    click("btnCancelMessage");
    EXPECT_TRUE(named<QPushButton>("btnNewMessage")->isEnabled());
    // Still the fixture's five: the cancelled message was not stored.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM MESSAGE")), QStringLiteral("5"));

    click("btnNewMessage");
    pick("dbnewmesreceiver", QStringLiteral("admin"));
    type("dbnewmessubject", QStringLiteral("Note to self"));
    // The tick swaps the two text boxes, so the text has to go into encyptedmessage and not into
    // dbnewmestext.
    named<QCheckBox>("cbMes")->setChecked(true);
    EXPECT_FALSE(named<QPlainTextEdit>("dbnewmestext")->isVisible());
    EXPECT_TRUE(named<QPlainTextEdit>("encyptedmessage")->isVisible());
    named<QPlainTextEdit>("encyptedmessage")->setPlainText(QStringLiteral("the key is blue"));
    dialogs.expectMessage(QStringLiteral("Messages"),
                          QStringLiteral("Message was successfully sent!"));
    click("btnSendMessage");
    // The final "10" is two flags side by side, CRYPTED 1 and STATUS 0, not a number.
    EXPECT_EQ(query(QStringLiteral("SELECT SENDER || '>' || RECEIVER || ':' || CRYPTED || STATUS "
                                   "FROM MESSAGE WHERE SUBJECT='Note to self'")),
              QStringLiteral("admin>admin:10"));
    // The table must hold the encoded form; the typed words are not stored as they stand.
    EXPECT_EQ(query(QStringLiteral("SELECT TEXT FROM MESSAGE WHERE SUBJECT='Note to self'")),
              Encode64(QStringLiteral("the key is blue")));
    EXPECT_EQ(query(QStringLiteral("SELECT DATE FROM MESSAGE WHERE SUBJECT='Note to self'")),
              QStringLiteral("2026-03-05 07:08:09"));
    EXPECT_TRUE(named<QPushButton>("btnNewMessage")->isEnabled());
    EXPECT_FALSE(named<QPushButton>("btnSendMessage")->isEnabled());
    EXPECT_TRUE(signShown());
    showTab("PageControl1", 0);
    // Sender and receiver are the same user, so the one new row raises both grids from two to
    // three.
    EXPECT_EQ(rowsDrawn("DBGrid6"), 3);
    showTab("PageControl1", 1);
    EXPECT_EQ(rowsDrawn("DBGrid7"), 3);

    // The next message starts in the plain format of a new row: what is
    // typed is sent as it stands.
    showTab("PageControl1", 2);
    click("btnNewMessage");
    // The previous message left the tick set; New has to clear it and bring back the plain box, or
    // the next text would go out encoded.
    EXPECT_FALSE(named<QCheckBox>("cbMes")->isChecked());
    EXPECT_TRUE(named<QPlainTextEdit>("dbnewmestext")->isVisible());
    EXPECT_FALSE(named<QPlainTextEdit>("encyptedmessage")->isVisible());
    pick("dbnewmesreceiver", QStringLiteral("admin"));
    type("dbnewmessubject", QStringLiteral("Plain"));
    named<QPlainTextEdit>("dbnewmestext")->setPlainText(QStringLiteral("lunch at noon"));
    dialogs.expectMessage(QStringLiteral("Messages"),
                          QStringLiteral("Message was successfully sent!"));
    click("btnSendMessage");
    EXPECT_EQ(query(QStringLiteral("SELECT CRYPTED || ':' || TEXT FROM MESSAGE WHERE "
                                   "SUBJECT='Plain'")),
              QStringLiteral("0:lunch at noon"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The page opens on its received messages with the plain text box shown,
// however it was left: on the Sending tab with the crypted text box, left by
// its Home button or by another page's switch.
TEST_F(MessageWindowTest, ThePageOpensAgainOnItsIncomingMessages) {
    openMessages();
    auto* tabs = named<QTabWidget>("PageControl1");
    for (const char* leave : {"btnHome38", "mbtn47"}) {
        SCOPED_TRACE(leave);
        // The tab is set directly, and click() toggles the tick, so it must be clear when a pass
        // begins.
        tabs->setCurrentIndex(2);
        named<QCheckBox>("cbMes")->click();
        ASSERT_FALSE(shown("dbnewmestext"));
        ASSERT_TRUE(shown("encyptedmessage"));
        // The two ways out need different helpers: mbtn47 sits on the ribbon, btnHome38 on the
        // page itself.
        if (qstrcmp(leave, "mbtn47") == 0)
            clickRibbon(leave);
        else
            click(leave);
        // If the page had not been left, opening it again would prove nothing.
        ASSERT_NE(page(), QStringLiteral("tab8"));

        clickRibbon("mbtn4");
        ASSERT_EQ(page(), QStringLiteral("tab8"));
        EXPECT_EQ(tabs->currentIndex(), 0);
        // The writing tab is behind the current one here, so this is about which box is switched
        // on, not about what is on screen.
        EXPECT_TRUE(shown("dbnewmestext"));
        EXPECT_FALSE(shown("encyptedmessage"));
        // Clears the tick for the next pass, where click() would otherwise switch the crypted box
        // off instead of on.
        named<QCheckBox>("cbMes")->setChecked(false);
    }
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
