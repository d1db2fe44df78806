/*
 * Drives a VariablesPage against a test database and a FakeShell, and compares what the user sees
 * with what is stored. The fixture fills the tables, opens the program's data and loads the page,
 * so a test begins on list 1 with no row chosen. Tests then act through the page's own controls
 * (choose a list, click or edit a grid cell, press a button) and read back the grid, the button
 * states and the tables by SQL. The page, the dataset tblList and the session's rights are the
 * shared state, and an expected dialog is queued before the action that raises it.
 */
#include "masterdata/variablespage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "support/fakeshell.h"
#include "support/pagetest.h"
#include "support/qtprinters.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// A fresh database whose list 1 holds two values and list 44 one; the site
// "Depot 1" uses the list-39 value "Yard".
class VariablesPageTest : public PageTest {
protected:
    // Runs anew for each test, so no test sees another's rows. Four LIST rows are added here, yet
    // the tests count seven in all: the fresh database brings three of its own, in lists other
    // than 1, 39 and 44.
    VariablesPageTest() {
        // The order matters: Truck becomes grid row 0 and Van row 1, and Van gets the larger ID.
        // Van is the inactive one, so ticking it is a change that a test can detect.
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('1', 'Truck', 1), ('1', 'Van', 0), "
             "('44', 'Main account', 1), ('39', 'Yard', 1)");
        exec("INSERT INTO SITE (NAME, TYPE, ACTIVE) VALUES ('Depot 1', 'Yard', 1)");
        openProgram({"tblList"});
        page = std::make_unique<VariablesPage>(*context, shell);
        // The handler is called directly, without a button press. It fills the list types and
        // selects list 1, which the tests take as their starting point.
        page->btnLoadListItemClick();
    }

    QPushButton* button(const char* name) const { return page->button(QString::fromLatin1(name)); }
    // "NSCD" with '-' for a disabled button: New, Save, Cancel, Delete.
    QString buttons() const {
        QString state;
        for (const char* verb : {"New", "Save", "Cancel", "Delete"}) {
            // The temporary std::string lives until the end of this full expression, and button()
            // has copied its characters into a QString by then.
            const QPushButton* b = button((std::string("btn") + verb + "ListItem").c_str());
            state += b->isEnabled() ? QLatin1Char(verb[0]) : QLatin1Char('-');
        }
        return state;
    }
    // List numbers start at 1 and widget rows at 0, so list 44 is row 43. Changing the current row
    // is what makes the page load the list.
    void chooseList(int type) { page->listtypes->setCurrentRow(type - 1); }
    // Reads the grid's model and not the table, so a new row that is not yet saved is included.
    QStringList shownValues() const {
        QStringList values;
        const QAbstractItemModel* m = page->DBGrid21->model();
        for (int r = 0; r < m->rowCount(); ++r)
            values << m->index(r, 0).data().toString();
        return values;
    }
    // Returns the model's own answer: false means that the edit was refused. Column 0 holds the
    // value as text, column 1 the active mark as a tick, hence the two roles.
    bool editCell(int row, int column, const QVariant& value) {
        QAbstractItemModel* m = page->DBGrid21->model();
        return m->setData(m->index(row, column), value,
                          column == 0 ? Qt::EditRole : Qt::CheckStateRole);
    }
    void clickRow(int row) { clickGridRow(*page->DBGrid21, row); }
    // Queues a single message, so two refusals in a row need two calls, each made before its
    // action.
    void expectMissingData() {
        dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("Missing data!"));
    }

    // Declared before the page that is built with it, so that it is destroyed after the page.
    FakeShell shell;
    std::unique_ptr<VariablesPage> page;
};

} // namespace

TEST_F(VariablesPageTest, OpensOnListOneWithTheFortyNineListNames) {
    EXPECT_EQ(page->objectName(), QStringLiteral("tab23"));
    for (const char* name :
         {"gblistitems", "lblisttypes", "lblistvalues", "btnLoadListItem", "btnHome18"})
        EXPECT_NE(page->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    ASSERT_EQ(page->listtypes->count(), 49);
    EXPECT_EQ(page->listtypes->item(0)->text(), QStringLiteral("Vehicle Type"));
    EXPECT_EQ(page->listtypes->item(43)->text(), QStringLiteral("Account"));
    EXPECT_EQ(page->listtypes->item(48)->text(), QStringLiteral("Consumption equipment"));
    EXPECT_EQ(page->shownList(), 1);
    EXPECT_EQ(shownValues(), (QStringList{QStringLiteral("Truck"), QStringLiteral("Van")}));
    // No row has been opened yet, so only New has something to act on.
    EXPECT_EQ(buttons(), QStringLiteral("N---"));

    // The names are read when the list types are loaded.
    context->texts.replace({{TextTable::fullName("list_1"), QStringLiteral("Fahrzeugtyp")}});
    page->btnLoadListItemClick();
    EXPECT_EQ(page->listtypes->item(0)->text(), QStringLiteral("Fahrzeugtyp"));
    // Only list_1 was given a text, so list 2 keeps its default name.
    EXPECT_EQ(page->listtypes->item(1)->text(), QStringLiteral("Vehicle Category"));
}

TEST_F(VariablesPageTest, NewValueIsCreatedInTheChosenListAndStartsActive) {
    chooseList(44);
    EXPECT_EQ(shownValues(), QStringList{QStringLiteral("Main account")});
    button("btnNewListItem")->click();
    EXPECT_EQ(buttons(), QStringLiteral("NSC-"));
    // One stored value and the unsaved new row, which becomes the current one at index 1.
    EXPECT_EQ(shownValues().size(), 2);
    EXPECT_EQ(page->DBGrid21->currentIndex().row(), 1);
    EXPECT_EQ(page->DBGrid21->model()->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // A click elsewhere while the value is new only returns to it.
    clickRow(0);
    EXPECT_EQ(page->DBGrid21->currentIndex().row(), 1);
    EXPECT_EQ(buttons(), QStringLiteral("NSC-"));

    EXPECT_TRUE(editCell(1, 0, QStringLiteral("Fuel card")));
    button("btnSaveListItem")->click();
    // The type comes from the list chosen before New, and the 1 from the tick that the new row
    // started with; the test typed neither.
    EXPECT_EQ(query("SELECT TYPE || '|' || ACTIVE FROM LIST WHERE VALUE='Fuel card'"),
              QStringLiteral("44|1"));
    EXPECT_EQ(buttons(), QStringLiteral("N---"));
    EXPECT_FALSE(page->creating());
    EXPECT_EQ(shownValues(),
              (QStringList{QStringLiteral("Main account"), QStringLiteral("Fuel card")}));
    context->db.announceCommits(); // what follows the handler
    EXPECT_EQ(context->db.LastDataVersion(), context->db.dataVersion());
}

// Values typed one after the other, each after a New, are each stored once;
// a New on an empty new value says what is missing and adds nothing.
TEST_F(VariablesPageTest, EachNewKeepsTheValueTypedBefore) {
    chooseList(44);
    const QStringList typed = {QStringLiteral("Fuel card"), QStringLiteral("Toll box"),
                               QStringLiteral("Petty cash"), QStringLiteral("Bank"),
                               QStringLiteral("Credit card")};
    for (const QString& value : typed) {
        button("btnNewListItem")->click();
        // The row is asked for each time because New moves the current row to the end: 1 for the
        // first value, 5 for the last.
        const int row = page->DBGrid21->currentIndex().row();
        ASSERT_TRUE(editCell(row, 0, value));
    }
    // Four of the values were stored by the New that followed them. The last has no New after it
    // and needs Save, giving 1 + 5 = 6 rows.
    button("btnSaveListItem")->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM LIST WHERE TYPE='44'"), QStringLiteral("6"));
    EXPECT_EQ(shownValues(), QStringList{QStringLiteral("Main account")} + typed);

    button("btnNewListItem")->click();
    expectMissingData();
    // The first New opened an empty row; this one would have to store it first and is refused. The
    // grid therefore shows 7 rows, six stored and one still empty, while the table stays at 6.
    button("btnNewListItem")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(page->creating());
    EXPECT_EQ(shownValues().size(), 7);
    EXPECT_EQ(query("SELECT COUNT(*) FROM LIST WHERE TYPE='44'"), QStringLiteral("6"));
}

TEST_F(VariablesPageTest, EmptyValueIsRefusedInTheGridAndOnSave) {
    button("btnNewListItem")->click();
    expectMissingData();
    // Blanks alone count as empty. List 1 has two stored values, so the new row is index 2.
    EXPECT_FALSE(editCell(2, 0, QStringLiteral("   ")));
    expectMissingData();
    // The refused edit left the new row empty, so Save meets the same rule and the page stays in
    // creation.
    button("btnSaveListItem")->click();
    EXPECT_TRUE(page->creating());
    EXPECT_EQ(query("SELECT COUNT(*) FROM LIST"), QStringLiteral("7"));

    // Nor can a stored value be emptied.
    button("btnCancelListItem")->click();
    // Cancel has to come first: while a value is new, a click on another row only leads back to
    // it.
    clickRow(0);
    expectMissingData();
    EXPECT_FALSE(editCell(0, 0, QString()));
    // The refusal must not leave the stored row open for editing.
    EXPECT_FALSE(context->db.dataset(u"tblList").isEditing());
}

TEST_F(VariablesPageTest, ValueOfAnotherListIsRefusedByTheDatabaseAndTold) {
    chooseList(44);
    button("btnNewListItem")->click();
    // Truck is already stored in list 1. The grid accepts it, since it is not empty; the clash
    // appears only when Save reaches the database, because a value must be unique across lists.
    ASSERT_TRUE(editCell(1, 0, QStringLiteral("Truck")));
    dialogs.expectMessage(QStringLiteral("Data Management"), {});
    button("btnSaveListItem")->click();
    // The clash counts as a user error: it is told in a dialog naming the value, and no error
    // report is made.
    EXPECT_EQ(context->report.CalledBy(), QString());
    EXPECT_TRUE(dialogs.shown().back().text.contains(QLatin1String("\"Truck\"")));
    EXPECT_EQ(query("SELECT COUNT(*) FROM LIST WHERE VALUE='Truck'"), QStringLiteral("1"));
    // The failed save keeps the new row open, so the user can correct the value or cancel.
    EXPECT_EQ(buttons(), QStringLiteral("NSC-"));

    button("btnCancelListItem")->click();
    // Cancel must also clear the rejected row from the dataset, or it would remain as an unsaved
    // change.
    EXPECT_EQ(context->db.dataset(u"tblList").changeCount(), 0);
    EXPECT_EQ(shownValues(), QStringList{QStringLiteral("Main account")});
    EXPECT_EQ(buttons(), QStringLiteral("N---"));
}

TEST_F(VariablesPageTest, CancelDropsUnsavedEditsAndShowsTheFirstRow) {
    clickRow(1);
    EXPECT_EQ(buttons(), QStringLiteral("NSCD"));
    ASSERT_TRUE(editCell(1, 0, QStringLiteral("Minivan")));
    ASSERT_TRUE(editCell(1, 1, Qt::Checked));
    EXPECT_TRUE(page->hasPendingEdits());
    button("btnCancelListItem")->click();
    EXPECT_EQ(shownValues(), (QStringList{QStringLiteral("Truck"), QStringLiteral("Van")}));
    EXPECT_EQ(page->DBGrid21->currentIndex().row(), 0);
    // The pattern matches both Van and Minivan, so an edit that had slipped through would show up
    // here as another name or as a 1.
    EXPECT_EQ(query("SELECT VALUE || '|' || ACTIVE FROM LIST WHERE VALUE LIKE '%van'"),
              QStringLiteral("Van|0"));
    EXPECT_EQ(buttons(), QStringLiteral("N---"));

    button("btnNewListItem")->click();
    ASSERT_TRUE(editCell(2, 0, QStringLiteral("Bus")));
    button("btnCancelListItem")->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM LIST WHERE VALUE='Bus'"), QStringLiteral("0"));
    EXPECT_FALSE(page->creating());
}

TEST_F(VariablesPageTest, GridEditIsStoredOnlyUnderTheSaveRight) {
    // The right S is missing. It is checked on each cell edit, before anything changes, so both
    // the text and the tick are refused.
    context->session.UserRights = QStringLiteral(",N,D,");
    clickRow(1);
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    EXPECT_FALSE(editCell(1, 0, QStringLiteral("Minivan")));
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    EXPECT_FALSE(editCell(1, 1, Qt::Checked));
    // Moving to another row would store a pending edit, so this click shows that none was left
    // behind.
    clickRow(0);
    // Finds the row by its ID, Van being the later of the two, so a rename would be seen rather
    // than missed.
    EXPECT_EQ(query("SELECT VALUE || '|' || ACTIVE FROM LIST WHERE ID=(SELECT MAX(ID) FROM LIST "
                    "WHERE TYPE='1')"),
              QStringLiteral("Van|0"));
    EXPECT_FALSE(context->db.dataset(u"tblList").isEditing());
    EXPECT_EQ(context->db.dataset(u"tblList").changeCount(), 0);

    // With the right, the renamed value follows into the records that use it.
    context->session.UserRights = QStringLiteral(",N,S,D,");
    chooseList(39);
    clickRow(0);
    ASSERT_TRUE(editCell(0, 0, QStringLiteral("Yard north")));
    button("btnSaveListItem")->click();
    // The site was inserted with the old name Yard; saving the list value has rewritten it there
    // too.
    EXPECT_EQ(query("SELECT TYPE FROM SITE WHERE NAME='Depot 1'"), QStringLiteral("Yard north"));
}

TEST_F(VariablesPageTest, NewSaveAndDeleteNeedTheirRights) {
    // Each case leaves out just the one right that its button needs, so a check of the wrong
    // letter would fail.
    const struct {
        const char* rights;
        const char* button;
        const char* text;
    } cases[] = {{",S,D,", "btnNewListItem", "You have no right to create!"},
                 {",N,D,", "btnSaveListItem", "You have no right to save!"},
                 {",N,S,", "btnDeleteListItem", "You have no right to delete!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        context->session.UserRights = QString::fromLatin1(c.rights);
        // Save and Delete are enabled only with a row open, so a row is clicked before each press.
        clickRow(0);
        dialogs.expectMessage(QStringLiteral("Permission checking"), QString::fromLatin1(c.text));
        button(c.button)->click();
        EXPECT_FALSE(page->creating());
        EXPECT_EQ(query("SELECT COUNT(*) FROM LIST"), QStringLiteral("7"));
    }
}

TEST_F(VariablesPageTest, DeleteAsksFirstAndAUsedValueStaysWithAReport) {
    clickRow(1);
    // The answer No must leave the row stored; the same row is still open for the second press.
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::No);
    button("btnDeleteListItem")->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM LIST WHERE VALUE='Van'"), QStringLiteral("1"));

    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::Yes);
    button("btnDeleteListItem")->click();
    EXPECT_EQ(query("SELECT COUNT(*) FROM LIST WHERE VALUE='Van'"), QStringLiteral("0"));
    EXPECT_EQ(shownValues(), QStringList{QStringLiteral("Truck")});
    EXPECT_EQ(buttons(), QStringLiteral("N---"));

    chooseList(39);
    clickRow(0);
    // A value a site still uses stays, and the user is told who uses it.
    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::Yes);
    // Two dialogs follow one press: the question, answered Yes, and then the database's refusal.
    dialogs.expectMessage(QStringLiteral("Data Management"), {});
    button("btnDeleteListItem")->click();
    EXPECT_TRUE(dialogs.shown().back().text.contains(QLatin1String("(SITE)")));
    EXPECT_EQ(shownValues(), QStringList{QStringLiteral("Yard")});
    // The refused deletion is taken back in the dataset as well, so it cannot be sent again with a
    // later save.
    EXPECT_EQ(context->db.dataset(u"tblList").changeCount(), 0);
}

TEST_F(VariablesPageTest, SwitchingListsOrLeavingDropsAnUnsavedValue) {
    button("btnNewListItem")->click();
    ASSERT_TRUE(editCell(2, 0, QStringLiteral("Bus")));
    // No dialog is queued: the switch drops the typed value without a question.
    chooseList(44);
    EXPECT_FALSE(page->creating());
    EXPECT_EQ(shownValues(), QStringList{QStringLiteral("Main account")});
    EXPECT_EQ(query("SELECT COUNT(*) FROM LIST WHERE VALUE='Bus'"), QStringLiteral("0"));

    // Home cancels without asking and shows the Main page.
    button("btnNewListItem")->click();
    // List 44 holds one stored value, so the new row is index 1 here, not 2 as in list 1.
    ASSERT_TRUE(editCell(1, 0, QStringLiteral("Card")));
    // Cleared first, so that the true found below can only come from the Home button.
    context->session.ModulesLeft = false;
    button("btnHome18")->click();
    EXPECT_FALSE(page->creating());
    EXPECT_EQ(query("SELECT COUNT(*) FROM LIST WHERE VALUE='Card'"), QStringLiteral("0"));
    EXPECT_TRUE(context->session.ModulesLeft);
    EXPECT_EQ(shell.mainPageShown, 1);
}
