// What a user who is not an administrator writes through the SQL page's
// result grid, typed into the view's own editor and saved: the program
// stamps who changed a row, and the log, other users' messages and private
// reports, and a fleet booking's decision without the approver's right
// stay as they are, told in plain words. An administrator keeps the grid.
#include "app/workarea.h"
#include "core/passwordhash.h"
#include "support/gridtyping.h"
#include "support/windowtest.h"

#include <QPlainTextEdit>

namespace {

using gridtyping::End;
using gridtyping::Open;

constexpr const char* kDriverPassword = "driver pw";

// Seeds one row for each rule the tests try to break, owned by 'boss' where ownership counts. The
// vehicle starts with MODIFIEDBY 'admin' and the booking with no APPROVEDBY, so that a stamp or an
// approval that gets through is visible afterwards.
class SqlGridWritesTest : public WindowTest {
protected:
    SqlGridWritesTest() {
        exec("INSERT INTO USERS (USERNAME, ADMINISTRATOR, ACCESSMODULE, ACCESSLEVEL) VALUES "
             "('boss', 0, ',3,', ',N,S,D,');"
             "INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('Ann Lee', 1);"
             "INSERT INTO VEHICLE (IDNAME, ACTIVE, MAKER, MODIFIEDBY) VALUES "
             "('VAN-1', 1, 'Ford', 'admin');"
             "INSERT INTO LOG (USER, LOGINDATE) VALUES ('driver', '2026-01-01 08:00:00');"
             "INSERT INTO MESSAGE (SENDER, RECEIVER, SUBJECT, STATUS) VALUES "
             "('boss', 'admin', 'Budget', 0);"
             "INSERT INTO REPORT (USER, NAME, SQL, PUBLIC) VALUES "
             "('boss', 'Costs', 'SELECT 1', 0);"
             "INSERT INTO FLEET (VEHICLEID, NAME, BOOKEDBY, CLOSED) VALUES "
             "('VAN-1', 'Trip', 'Ann Lee', 0)");
        // The driver gets the same two access texts as 'boss', plus a password the login can use.
        addUser("driver", ",3,", ",N,S,D,", kDriverPassword);
    }

    void run(const QString& sql) {
        named<QPlainTextEdit>("sqlcommand")->setPlainText(sql);
        click("btnRunSQL");
    }
    // Finds a column by its header, so the tests do not depend on the column order that SELECT *
    // gives.
    int columnOf(const char* title) {
        QAbstractItemModel* model = named<QTableView>("DBGrid5")->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String(title))
                return c;
        }
        // ASSERT macros need a function returning void, so this records a failure and falls back
        // to column 0; the test goes on from there.
        ADD_FAILURE() << "no column " << title;
        return 0;
    }
    // Typing goes to row 0 of the current result, so the row a test means must come first in its
    // statement.
    void typeInto(const char* column, const char* text) {
        gridtyping::typeInto(*named<QTableView>("DBGrid5"), 0, columnOf(column),
                             QString::fromLatin1(text), Open::F2, End::Enter);
    }
    // Looks the wording up in the running program's texts, which lets the cases hold ids only.
    QString refusal(const char* textId) const { return context->texts.text(textId); }
};

TEST_F(SqlGridWritesTest, AUserWritesOnlyWhatIsHisAndTheProgramStampsIt) {
    start(QSize(1280, 768));
    login(QStringLiteral("driver"), QString::fromLatin1(kDriverPassword));
    clickRibbon("mbtn3");
    ASSERT_EQ(page(), QStringLiteral("tab6"));

    // A typed stamp is refused as it is typed.
    run(QStringLiteral("SELECT * FROM VEHICLE"));
    // A message is announced before the act that raises it, because the box appears while the
    // typing or the click is still being handled.
    dialogs.expectMessage(QStringLiteral("Permission checking"), refusal("db_23"));
    typeInto("MODIFIEDBY", "boss");
    // Nothing pending before any click on Save proves that the typing itself was refused.
    EXPECT_EQ(dialogs.pending(), 0u);
    // A plain edit is saved, stamped with the user and the time.
    typeInto("MAKER", "Iveco");
    click("btnSaveSQL");
    // The three facts are joined into one text. The time itself varies from run to run, so only
    // its presence is compared, as 1.
    EXPECT_EQ(query("SELECT MAKER || '|' || MODIFIEDBY || '|' || (MODIFIEDON IS NOT NULL) FROM "
                    "VEHICLE"),
              QStringLiteral("Iveco|%1|1").arg(context->session.StatusUser));
    // The grid has to show the new stamp after the save without the statement being run again.
    EXPECT_EQ(cell("DBGrid5", 0, columnOf("MODIFIEDBY")), context->session.StatusUser);

    // A null column stands for a deletion, where nothing is typed. `stored` is read from the
    // database after the refusal and must still give the value the fixture put there.
    const struct {
        const char* what;
        const char* sql;
        const char* column;
        const char* text;
        const char* button;
        // The ids differ by table: db_24 for the log, db_25 for messages, db_26 for reports and
        // db_27 for bookings. The SQL typed into the report produces rows without end, while the
        // harmless stored 'SELECT 1' has to survive.
        const char* textId;
        const char* stored;
        const char* expected;
    } refused[] = {
        {"the log, edited", "SELECT * FROM LOG", "LOGOUTDATE", "2026-01-01 09:00:00", "btnSaveSQL",
         "db_24", "SELECT COUNT(*) FROM LOG WHERE LOGOUTDATE IS NULL AND USER = 'driver'", "1"},
        {"the log, deleted", "SELECT * FROM LOG", nullptr, nullptr, "btnDeleteSQL", "db_24",
         "SELECT COUNT(*) FROM LOG WHERE USER = 'driver'", "1"},
        {"another user's message", "SELECT * FROM MESSAGE", "SUBJECT", "Bonus", "btnSaveSQL",
         "db_25", "SELECT SUBJECT FROM MESSAGE", "Budget"},
        {"another user's private report", "SELECT * FROM REPORT", "SQL",
         "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x FROM c) SELECT x FROM c",
         "btnSaveSQL", "db_26", "SELECT SQL FROM REPORT", "SELECT 1"},
        {"a booking approved without the approver's right", "SELECT * FROM FLEET", "APPROVEDBY",
         "boss", "btnSaveSQL", "db_27", "SELECT COUNT(*) FROM FLEET WHERE APPROVEDBY IS NULL", "1"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // Running the statement again gives every case a newly read result, whatever the refused
        // edit before it left in the grid.
        run(QString::fromLatin1(c.sql));
        // The delete button needs a current row, which typing would otherwise have set.
        if (c.column)
            typeInto(c.column, c.text);
        else
            named<QTableView>("DBGrid5")->setCurrentIndex(
                named<QTableView>("DBGrid5")->model()->index(0, 0));
        dialogs.expectMessage(QStringLiteral("Permission checking"), refusal(c.textId));
        click(c.button);
        EXPECT_EQ(dialogs.pending(), 0u);
        // The table is asked and not the grid, which could still show the typed text.
        EXPECT_EQ(query(QString::fromLatin1(c.stored)), QString::fromLatin1(c.expected));
    }
    EXPECT_TRUE(context->report.CalledBy().isEmpty());
}

// The administrator's grid writes what is typed, decisions and stamps
// included.
TEST_F(SqlGridWritesTest, AnAdministratorKeepsTheWholeGrid) {
    start(QSize(1280, 768));
    // Without arguments the login takes the default user, who is the administrator here.
    login();
    clickRibbon("mbtn3");
    run(QStringLiteral("SELECT * FROM FLEET"));
    // The same edit is refused to the driver with db_27.
    typeInto("APPROVEDBY", "boss");
    click("btnSaveSQL");
    run(QStringLiteral("SELECT * FROM VEHICLE"));
    typeInto("MODIFIEDBY", "boss");
    click("btnSaveSQL");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(query("SELECT APPROVEDBY FROM FLEET"), QStringLiteral("boss"));
    // The fixture stored 'admin' here, so 'boss' shows that the typed stamp was accepted and was
    // not overwritten by an automatic one on saving.
    EXPECT_EQ(query("SELECT MODIFIEDBY FROM VEHICLE"), QStringLiteral("boss"));
}

} // namespace
