/*
 * Drives a PeoplePage through its own widgets and compares what the user sees with what the
 * database holds. The fixture fills a fresh database, opens the program on three tables and builds
 * the page last; each test then clicks, types or picks and reads the outcome back by SQL or from
 * the datasets. Message boxes are scripted: a test queues the expected one before the click that
 * raises it, because the click runs to its end before the next line, and pending() being 0
 * afterwards shows that it came up. Rows changed with exec go past the page, which shows them only
 * once something makes it read again.
 */
#include "masterdata/peoplepage.h"

#include "base/appcontext.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/newdatabase.h"
#include "support/fakeplatform.h"
#include "support/fakeshell.h"
#include "support/fixedclock.h"
#include "support/pagetest.h"
#include "support/qtprinters.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"
#include "ui/datasetmodel.h"
#include "ui/widgets/lookupcombo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// A fresh database with two sites, list values for the combo boxes and three
// people: Ann (Depot 1), Bob (no site) and Cid (Depot 1), all active; Ann
// has a training and a penalty.
class PeoplePageTest : public PageTest {
protected:
    // The rows are stored before the tables are opened and the page is built, so the page starts
    // with all three people. A test that inserts people later has to refresh the page itself, as
    // the one with Dora and Eve does.
    PeoplePageTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('5', 'Workshop', 1), "
             "('13', 'Trucks', 1), ('44', 'Main account', 1)");
        exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('Depot 1', 1), ('Depot 2', 1)");
        // Bob's missing site does not hide him when a site is chosen: with Depot 1 chosen the
        // tests count three rows, and two (Ann and Bob) once Cid has moved to Depot 2.
        exec("INSERT INTO PEOPLE (FULLNAME, SITE, ACTIVE) VALUES ('Ann', 'Depot 1', 1), "
             "('Bob', NULL, 1), ('Cid', 'Depot 1', 1)");
        exec("INSERT INTO TRAINING (PERSON, NAME) VALUES ('Ann', 'Forklift')");
        exec("INSERT INTO PENALTY (PERSON, NAME) VALUES ('Ann', 'Speeding')");
        openProgram({"tblPeople", "tblTraining", "tblPenalty"});
        page = std::make_unique<PeoplePage>(*context, shell);
    }

    QPushButton* button(const char* name) const { return page->button(QString::fromLatin1(name)); }
    // findChild gives null when no radio button has that name, and the callers use the result
    // directly, so the name must match an existing control exactly.
    QRadioButton* radio(const char* name) const {
        return page->findChild<QRadioButton*>(QString::fromLatin1(name));
    }
    void type(const char* control, const QString& text) { typeText(*page, control, text); }
    void pick(const char* control, const QString& value) { pickValue(*page, control, value); }
    // click() toggles the box, so this makes the selected person inactive only if the person was
    // active before. The test that uses it sets ACTIVE=1 and reads the rows again first.
    void makeLastInactive() { page->findChild<QCheckBox*>(QStringLiteral("dbactive"))->click(); }
    // Changes whichever person is selected; it is the last one only because the caller clicks row
    // 2 beforehand.
    void moveLastToDepot2() { pick("dbpeoplesite", QStringLiteral("Depot 2")); }
    QTableView* grid() const { return page->findChild<QTableView*>(QStringLiteral("DBGrid12")); }
    // Counts the rows left after the site choice and the All/Active/Inactive filter, not the rows
    // of the table.
    int shownRows() const { return grid()->model()->rowCount(); }
    void clickRow(int row) { clickGridRow(*grid(), row); }
    // Looks the name up in the dataset and clicks the grid row with the same index, which relies
    // on both having the same order. The first match wins. FAIL() leaves only this helper, so
    // after a miss the test itself runs on with the old selection.
    void clickRowOf(const QString& name) {
        const Dataset& ds = context->db.dataset(u"tblPeople");
        for (int r = 0; r < ds.recordCount(); ++r) {
            if (ds.row(r).value(u"FULLNAME").toString() == name)
                return clickRow(r);
        }
        FAIL() << "no row of " << name.toStdString();
    }

    // Declared before page so that it outlives it: members are destroyed in reverse order, and the
    // page was built with this shell.
    FakeShell shell;
    std::unique_ptr<PeoplePage> page;
};

} // namespace

// A refused save must lose nothing: the page stays in its creating state, the typed user id is
// still in its field, and the table still has only the fixture's three people.
TEST_F(PeoplePageTest, EmptyNameIsRefusedAndTheNewRowStays) {
    button("btnNewPeople")->click();
    ASSERT_TRUE(page->creating());
    type("dbuserid", QStringLiteral("U7"));
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Full Name"}));
    button("btnSavePeople")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(page->creating());
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PEOPLE")), QStringLiteral("3"));
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("dbuserid"))->text(),
              QStringLiteral("U7"));
}

// An unset combo box has to reach the table as NULL and not as an empty string. The two look alike
// when read as text, so the test asks SQLite for typeof, which answers 'null' for the one and
// 'text' for the other.
TEST_F(PeoplePageTest, EmptyComboBoxesAreStoredAsNull) {
    const struct {
        const char* site; // the chosen site
        const char* storedSite;
    } cases[] = {{"", "null"}, {"Depot 2", "text"}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        // Set before New is clicked, because the new person takes over the chosen site: with
        // "Depot 2" the row gets a SITE although nothing is picked in the site box.
        working().site = QString::fromLatin1(c.site);
        button("btnNewPeople")->click();
        // The counter gives "New 1" and "New 2", so each case has a name of its own and the query
        // below finds just the row of that case.
        const QString name = QStringLiteral("New %1").arg(++n);
        type("dbfullname", name);
        button("btnSavePeople")->click();
        EXPECT_FALSE(page->creating());
        // Five type names are joined into one string, SITE first. Without a site the result is
        // "null" five times; with Depot 2 it is "text" followed by four times "null". GROUP is
        // quoted because it is an SQL keyword.
        EXPECT_EQ(query(QStringLiteral("SELECT typeof(SITE) || typeof(DEPARTMENT) || "
                                       "typeof(PARTNER) || typeof(\"GROUP\") || typeof(ACCOUNT) "
                                       "FROM PEOPLE WHERE FULLNAME='%1'")
                            .arg(name)),
                  QString::fromLatin1(c.storedSite) + QStringLiteral("nullnullnullnull"));
    }

    // A value picked and then removed again is stored as NULL too.
    working().site.clear();
    clickRowOf(QStringLiteral("Bob"));
    pick("dbpeopledepartment", QStringLiteral("Workshop"));
    button("btnSavePeople")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT DEPARTMENT FROM PEOPLE WHERE FULLNAME='Bob'")),
              QStringLiteral("Workshop"));
    clickRowOf(QStringLiteral("Bob"));
    auto* department = page->findChild<LookupCombo*>(QStringLiteral("dbpeopledepartment"));
    department->setFocus();
    // Delete pressed in the combo box is how a user takes a picked value out again. sendEvent
    // delivers the event at once and does not take ownership, so an event on the stack is right
    // here; postEvent would need one on the heap.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(department, &del);
    button("btnSavePeople")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT typeof(DEPARTMENT) FROM PEOPLE WHERE FULLNAME='Bob'")),
              QStringLiteral("null"));
}

// Cid is saved in a way that the Active filter or the chosen site no longer lets through. The page
// then switches to All and warns. That is enough for an inactive person, who shows again (3 rows),
// but not for one moved to Depot 2, so a second message follows and 2 rows remain.
TEST_F(PeoplePageTest, PersonHiddenAfterSaveLiftsTheFilterThenReportsTheSite) {
    const struct {
        const char* what;
        const char* site;  // the chosen site
        bool hiddenBySite; // moved to another site; msg_229 follows msg_228
    } cases[] = {
        {"made inactive", "", false},
        {"moved to another site", "Depot 1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        working().site = QString::fromLatin1(c.site);
        // Undoes what the case before did to Cid. The statement bypasses the page, so All is set
        // and the rows are read again before Active is switched on; without that the second case
        // would not start from three rows.
        exec("UPDATE PEOPLE SET SITE='Depot 1', ACTIVE=1 WHERE FULLNAME='Cid'");
        radio("all2")->setChecked(true);
        page->btnRefreshClick();
        radio("active2")->setChecked(true);
        ASSERT_EQ(shownRows(), 3);
        // Rows count from 0, so this is the third person, Cid.
        clickRow(2);
        if (c.hiddenBySite)
            moveLastToDepot2();
        else
            makeLastInactive();
        dialogs.expectMessage(QStringLiteral("Application"),
                              QStringLiteral("Record visibility changed, so filtering has been "
                                             "disabled!"));
        if (c.hiddenBySite)
            dialogs.expectMessage(
                QStringLiteral("Application"),
                QStringLiteral("Updated record has been hidden because of site selection!"));
        // shown() keeps the messages of both cases. If the first case leaves one, before is 1 in
        // the second: its warning is then shown()[1] and the size has to become 3.
        const std::size_t before = dialogs.shown().size();
        button("btnSavePeople")->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        // Must stop the test on a mismatch, since the next line reads the element at index before,
        // which would not exist had no message come.
        ASSERT_EQ(dialogs.shown().size(), before + (c.hiddenBySite ? 2 : 1));
        EXPECT_EQ(dialogs.shown()[before].kind, Dialogs::Kind::Warning);
        if (c.hiddenBySite) {
            EXPECT_EQ(dialogs.shown().back().kind, Dialogs::Kind::Information);
        }
        EXPECT_TRUE(radio("all2")->isChecked());
        EXPECT_EQ(shownRows(), c.hiddenBySite ? 2 : 3);
    }
}

// Cancel re-reads the rows and returns to the row number as Save does: a
// person another user moved to another site is reported as hidden.
TEST_F(PeoplePageTest, PersonMovedAwayByAnotherUserIsReportedOnCancel) {
    working().site = QStringLiteral("Depot 1");
    radio("active2")->setChecked(true);
    ASSERT_EQ(shownRows(), 3);
    clickRow(2);
    // Gives Cancel an edit to drop. The UPDATE that follows changes Cid behind the page's back, so
    // the page learns of the move only when Cancel reads the rows again.
    type("dbuserid", QStringLiteral("C-1"));
    exec("UPDATE PEOPLE SET SITE='Depot 2' WHERE FULLNAME='Cid'");
    dialogs.expectMessage(QStringLiteral("Application"),
                          QStringLiteral("Record visibility changed, so filtering has been "
                                         "disabled!"));
    dialogs.expectMessage(
        QStringLiteral("Application"),
        QStringLiteral("Updated record has been hidden because of site selection!"));
    button("btnCancelPeople")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(radio("all2")->isChecked());
    // Ann and Bob; Cid now belongs to Depot 2 and stays hidden although All is set.
    EXPECT_EQ(shownRows(), 2);
}

// A name a person who is not active has is no name to give again: the user
// is told that the person is kept but not active, and where to make the
// person active again; nothing is written. A name an active person has keeps
// its refusal.
TEST_F(PeoplePageTest, NameOfAPersonNotActiveIsToldWhereToMakeItActive) {
    // Eve has no flag at all: a NULL in ACTIVE has to count as not active, just like Dora's 0.
    exec("INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('Dora', 0), ('Eve', NULL)");
    page->btnRefreshClick();
    const struct {
        const char* what;
        const char* renamed; // a stored person renamed; none: a new one
        const char* name;
        const char* textId;
        QStringList args;
    } cases[] = {
        {"a new person", nullptr, "Dora", "db_35", {"Dora"}},
        {"a person without the flag", nullptr, "Eve", "db_35", {"Eve"}},
        {"a person renamed", "Cid", "Dora", "db_35", {"Dora"}},
        {"an active person", nullptr, "Bob", "db_15", {"PEOPLE.FULLNAME", "Bob"}},
    };
    // One string for the whole table, with an entry such as "Eve/-" per person, so that a changed
    // name, a changed flag or an added row all show up in one comparison. COALESCE is needed
    // because joining a NULL gives NULL, which group_concat skips: Eve would be missing.
    const QString stored = QStringLiteral("SELECT group_concat(FULLNAME || '/' || "
                                          "COALESCE(ACTIVE, '-'), ',') FROM PEOPLE");
    const QString before = query(stored);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.renamed) {
            clickRowOf(QString::fromLatin1(c.renamed));
        } else {
            button("btnNewPeople")->click();
        }
        type("dbfullname", QString::fromLatin1(c.name));
        // arg() fills the lowest numbered place marker still left, so the args of a case must
        // stand in the order of the markers in the text: for Bob first "PEOPLE.FULLNAME", then
        // "Bob".
        QString told = context->texts.text(c.textId);
        for (const QString& arg : c.args)
            told = told.arg(arg);
        dialogs.expectMessage(QStringLiteral("Data Management"), told);
        button("btnSavePeople")->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(context->report.CalledBy(), QString());
        EXPECT_EQ(query(stored), before);
        // What was typed waits for another name.
        EXPECT_TRUE(button("btnSavePeople")->isEnabled());
        EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("dbfullname"))->text(),
                  QString::fromLatin1(c.name));
        // Drops the refused edit so that the next case begins without a pending one.
        button("btnCancelPeople")->click();
    }
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Trainings and penalties refer to a person by name, so a rename has to change PERSON in both
// tables along with the person. The test looks at the tables and at the open datasets, since
// either could keep the old name.
TEST_F(PeoplePageTest, RenamedPersonKeepsTrainingsAndPenalties) {
    clickRowOf(QStringLiteral("Ann"));
    EXPECT_EQ(context->db.dataset(u"tblTraining").recordCount(), 1);
    EXPECT_EQ(context->db.dataset(u"tblPenalty").recordCount(), 1);
    type("dbfullname", QStringLiteral("Anna"));
    button("btnSavePeople")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT PERSON FROM TRAINING")), QStringLiteral("Anna"));
    EXPECT_EQ(query(QStringLiteral("SELECT PERSON FROM PENALTY")), QStringLiteral("Anna"));
    for (const char16_t* name : {u"tblTraining", u"tblPenalty"}) {
        const Dataset& ds = context->db.dataset(name);
        ASSERT_EQ(ds.recordCount(), 1);
        EXPECT_EQ(ds.value(u"PERSON").toString(), QStringLiteral("Anna"));
    }

    // A person with trainings cannot be deleted: the user is told what uses
    // the person.
    clickRowOf(QStringLiteral("Anna"));
    // Two boxes in this order: the question, answered with Yes, and then the refusal. The wording
    // of the refusal is checked afterwards through shown().back().
    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Data Management"), {});
    button("btnDeletePeople")->click();
    EXPECT_TRUE(dialogs.shown().back().text.contains(QLatin1String("(TRAINING, PENALTY)")));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PEOPLE WHERE FULLNAME='Anna'")),
              QStringLiteral("1"));
}

// The quote is typed singly but doubled in the SQL below, as a string literal needs it. Finding
// the training shows that the name also works as the key for the person's records.
TEST_F(PeoplePageTest, NameWithAQuoteIsSavedAndItsRecordsFound) {
    button("btnNewPeople")->click();
    type("dbfullname", QStringLiteral("O'Brien"));
    button("btnSavePeople")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PEOPLE WHERE FULLNAME='O''Brien'")),
              QStringLiteral("1"));
    exec("INSERT INTO TRAINING (PERSON, NAME) VALUES ('O''Brien', 'First aid')");
    clickRowOf(QStringLiteral("O'Brien"));
    const Dataset& trainings = context->db.dataset(u"tblTraining");
    ASSERT_EQ(trainings.recordCount(), 1);
    EXPECT_EQ(trainings.value(u"NAME").toString(), QStringLiteral("First aid"));
    // Ann's penalty is still in the table, so 0 means that the list really is limited to the
    // selected person.
    EXPECT_EQ(context->db.dataset(u"tblPenalty").recordCount(), 0);
}

TEST_F(PeoplePageTest, NewWithoutTheRightLeavesTheFilterAlone) {
    radio("active2")->setChecked(true);
    // The rights are letters between commas. This string lacks the N that the one further down
    // has, and that alone decides whether New is allowed.
    context->session.UserRights = QStringLiteral(",S,D,");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to create!"));
    button("btnNewPeople")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(page->creating());
    EXPECT_TRUE(radio("active2")->isChecked());
    for (const char* name : {"all2", "active2", "inactive2"})
        EXPECT_TRUE(radio(name)->isEnabled()) << name;

    // With the right, New sets All and holds the radios until Save.
    context->session.UserRights = QStringLiteral(",N,S,D,");
    button("btnNewPeople")->click();
    EXPECT_TRUE(page->creating());
    EXPECT_TRUE(radio("all2")->isChecked());
    EXPECT_FALSE(radio("active2")->isEnabled());
}

// First and Last move in the shown order and select nothing else; Export
// writes the people's columns to the chosen file.
TEST_F(PeoplePageTest, FirstLastAndExportWorkOnTheShownList) {
    const Dataset& people = context->db.dataset(u"tblPeople");
    button("btnLast4")->click();
    EXPECT_EQ(people.recNo(), 3);
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("dbfullname"))->text(),
              QStringLiteral("Cid"));
    button("btnFirst4")->click();
    EXPECT_EQ(people.recNo(), 1);
    EXPECT_FALSE(button("btnDeletePeople")->isEnabled());

    const QString file = folder.file(QStringLiteral("people.xls"));
    // The file dialog comes first and the closing message after it, so they are queued in that
    // order.
    dialogs.expectSaveFile(file);
    dialogs.expectMessage(QStringLiteral("Exporting..."),
                          QStringLiteral("Exporting has been successfully finished"));
    button("btnExport5")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(QFileInfo::exists(file));
}

// A title click reads the rows again in that column's order (not while edits
// are pending); moving with the keys selects the row as a click does.
TEST_F(PeoplePageTest, TitleClickSortsAndKeysSelectTheRow) {
    const Dataset& people = context->db.dataset(u"tblPeople");
    // The position is fixed in the test; the check below stops it with a clear failure if the
    // columns are ever rearranged.
    const int siteColumn = 11;
    ASSERT_EQ(page->model()->fieldAt(siteColumn), QStringLiteral("SITE"));
    // Makes the order by site differ from the order by name: Bob (NULL, which SQLite sorts first),
    // Cid (Depot 1), Ann (Depot 2). No refresh follows, so Ann can only come last if the title
    // click itself reads the rows again.
    exec("UPDATE PEOPLE SET SITE='Depot 2' WHERE FULLNAME='Ann'");
    emit grid()->horizontalHeader()->sectionClicked(siteColumn);
    ASSERT_EQ(shownRows(), 3);
    EXPECT_EQ(people.row(0).value(u"FULLNAME").toString(), QStringLiteral("Bob"));
    EXPECT_EQ(people.row(2).value(u"FULLNAME").toString(), QStringLiteral("Ann"));

    clickRow(1);
    type("dbuserid", QStringLiteral("C-2"));
    // With an edit pending this click must change nothing, so Bob stays in the first row.
    emit grid()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(people.row(0).value(u"FULLNAME").toString(), QStringLiteral("Bob"));
    button("btnCancelPeople")->click();

    // Still sorted by site, so row 2 is Ann. The move itself is made here and only the release of
    // the key is sent; after it her training is listed and Delete is enabled, as after a click.
    grid()->setCurrentIndex(grid()->model()->index(2, 0));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(grid(), &release);
    EXPECT_EQ(people.value(u"FULLNAME").toString(), QStringLiteral("Ann"));
    EXPECT_EQ(context->db.dataset(u"tblTraining").recordCount(), 1);
    EXPECT_TRUE(button("btnDeletePeople")->isEnabled());
}
