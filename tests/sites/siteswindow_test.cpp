// The Sites and Movement pages as the user meets them: logged in, opened
// through the ribbon, in the real main window.
#include "app/workarea.h"
#include "support/windowtest.h"

#include <QCheckBox>

namespace {

// Drives the Sites and Movement pages through the real window and checks the outcome in the
// database, in the grids and in the Main page's site list. The tests write their rows by SQL
// first, then log in and open the page by its ribbon button. Dialogs are announced to the dialogs
// object before the click that raises them, and a pending() of 0 afterwards shows that the
// announced ones did appear. The movement fixture derives from the site fixture and seeds its rows
// in the constructor, so a test can still change them before it calls open().
class SitesWindowTest : public WindowTest {
protected:
    // What the Main page's site list offers.
    QStringList mainSites() {
        // The combo box is read anew on each call and its order is kept, so the comparisons below
        // also check the order in which the sites are offered.
        auto* list = named<QComboBox>("dbsiteslist");
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }
};

TEST_F(SitesWindowTest, ASavedSiteIsOfferedOnTheMainPageWhileActive) {
    // Puts "Depot" in place before the window starts, because pick() chooses it as the site's type
    // further down.
    exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('39', 'Depot', 1)");
    start(QSize(1280, 768));
    login();
    // The starting point: with no row in SITE nothing is offered, so a name seen later must come
    // from the saves below.
    EXPECT_TRUE(mainSites().isEmpty());
    clickRibbon("mbtn47");
    ASSERT_EQ(page(), QStringLiteral("tab38"));
    EXPECT_EQ(context->session.ActiveModule, QStringLiteral("site"));
    // The empty list began a site of its own.
    ASSERT_TRUE(enabled("btnSaveSite"));
    type("dbsitename", QStringLiteral("North"));
    pick("dbsitetype", QStringLiteral("Depot"));
    // click() on a check box toggles it. ACTIVE is stored as 1 after this single click, so a new
    // site begins with the box unticked.
    named<QCheckBox>("dbsiteactive")->click();
    click("btnSaveSite");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || TYPE || '|' || ACTIVE || '|' || "
                                   "CREATEDBY FROM SITE")),
              QStringLiteral("North|Depot|1|admin"));
    EXPECT_EQ(mainSites(), QStringList{QStringLiteral("North")});

    // A site without a type stores NULL, never an empty text.
    click("btnNewSite");
    type("dbsitename", QStringLiteral("South"));
    named<QCheckBox>("dbsiteactive")->click();
    click("btnSaveSite");
    // query() shows SQL NULL as "<null>", which tells a missing type apart from an empty text.
    EXPECT_EQ(query(QStringLiteral("SELECT TYPE FROM SITE WHERE NAME = 'South'")),
              QStringLiteral("<null>"));
    EXPECT_EQ(mainSites(), (QStringList{QStringLiteral("North"), QStringLiteral("South")}));
    ASSERT_EQ(rowsDrawn("DBGrid54"), 2);
    // Rows and columns count from 0, so this is the name in the second row; the clicks on rows 0
    // and 1 below rely on North standing before South.
    EXPECT_EQ(cell("DBGrid54", 1, 1), QStringLiteral("South"));

    // Set inactive: it stays in the list of sites, not on the Main page.
    clickRow("DBGrid54", 0);
    // North was saved as active, so here the same click takes the tick away.
    named<QCheckBox>("dbsiteactive")->click();
    click("btnSaveSite");
    EXPECT_EQ(rowsDrawn("DBGrid54"), 2);
    EXPECT_EQ(mainSites(), QStringList{QStringLiteral("South")});

    // Deleted: gone from the Main page too.
    clickRow("DBGrid54", 1);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeleteSite");
    // Row 1 was South, the last active site. The row that remains is the inactive North, which is
    // why the count is 1 while the Main page offers nothing.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM SITE")), QStringLiteral("1"));
    EXPECT_TRUE(mainSites().isEmpty());
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(SitesWindowTest, ASecondSiteOfTheSameNameIsToldNotStored) {
    // The stored site is active here; the next test has an inactive one, for which the wording of
    // the refusal is different.
    exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('North', 1)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn47");
    ASSERT_EQ(rowsDrawn("DBGrid54"), 1);
    click("btnNewSite");
    type("dbsitename", QStringLiteral("North"));
    // Only the title is given here; the part of the text that names the duplicate is checked below
    // through shown().
    dialogs.expectMessage(QStringLiteral("Data Management"), {});
    click("btnSaveSite");
    EXPECT_EQ(dialogs.pending(), 0u);
    // An empty CalledBy() means the report recorded no caller: the duplicate is told by the
    // message alone, not handled as an unexpected error.
    EXPECT_EQ(context->report.CalledBy(), QString());
    EXPECT_TRUE(dialogs.shown().back().text.contains(QStringLiteral("\"North\" is already")));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM SITE")), QStringLiteral("1"));

    // A missing name is refused before anything is written.
    type("dbsitename", QString());
    // The refused site is still in the form, so emptying its name tries the same unsaved record
    // again, this time for the missing field.
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Site - Name"}));
    click("btnSaveSite");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM SITE")), QStringLiteral("1"));
}

// A site kept but not active is offered by no combo box: a new site of its
// name, and one added by the Movement page's "+", is refused saying so and
// where the site is made active again, and nothing is written.
TEST_F(SitesWindowTest, ASiteOfTheNameOfOneNotActiveIsToldWhereToMakeItActive) {
    exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('North', 0)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn47");
    click("btnNewSite");
    type("dbsitename", QStringLiteral("North"));
    dialogs.expectMessage(
        QStringLiteral("Data Management"),
        QStringLiteral("This record can not be saved, because \"North\" is already stored in a "
                       "record that is not active, so the lists do not offer it. To use that "
                       "record again, select it in the list of this page, tick Active and save "
                       "it; or give another value."));
    click("btnSaveSite");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(context->report.CalledBy(), QString());
    // The refused site is still being edited. Cancelling it leaves no unsaved input behind before
    // the ribbon opens another page.
    click("btnCancelSite");

    clickRibbon("mbtn48");
    ASSERT_EQ(page(), QStringLiteral("tab39"));
    // The "+" button first asks for a name and then refuses it, so the answer and the message are
    // announced in that order.
    dialogs.expectInput(QStringLiteral("North"));
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("\"North\" is already stored, but it is not active, so "
                                         "the lists do not offer it. To use it again, open the "
                                         "Sites page, select it in the list there, tick Active "
                                         "and save; or give another name."));
    named<QToolButton>("btnadd79")->click();
    settle();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(context->report.CalledBy(), QString());
    // Joins all sites into one text, so "North/0" proves two things at once: no second row was
    // added, and the stored one was not made active on the way.
    EXPECT_EQ(query(QStringLiteral("SELECT group_concat(NAME || '/' || ACTIVE) FROM SITE")),
              QStringLiteral("North/0"));
}

// Rows written by the stock operations and by hand; the item filter.
class MovementWindowTest : public SitesWindowTest {
protected:
    // Item P-1 occurs in two rows and is also the beginning of P-10, so a filter that compared
    // only the beginning would show one row too many. Two rows carry MID and SID, the third has
    // neither.
    MovementWindowTest() {
        exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('North', 1), ('South', 1);"
             "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('42', 'Transfer', 1);"
             "INSERT INTO MOVEMENT (NAME, ITEM, QUANTITY, SITEFROM, SITETO, MID, SID) VALUES"
             " ('Booked', 'P-1', 2, 'North', 'South', 25, 7),"
             " ('Booked', 'P-10', 1, NULL, 'South', 25, 8),"
             " ('Moved', 'P-1', 3, 'South', 'North', NULL, NULL)");
    }
    void open() { openPage("mbtn48", "tab39"); }
    // Gives the drawn rows in grid order as "name:item", for example "Booked:P-10", so one
    // comparison covers content, order and count.
    QStringList names() {
        QStringList shown;
        const int rows = rowsDrawn("DBGrid55");
        for (int r = 0; r < rows; ++r)
            shown << cell("DBGrid55", r, 1) + QLatin1Char(':') + cell("DBGrid55", r, 2);
        return shown;
    }
};

TEST_F(MovementWindowTest, TheItemFilterMatchesTheWholeItem) {
    open();
    EXPECT_EQ(context->session.ActiveModule, QStringLiteral("transaction"));
    EXPECT_EQ(names(), (QStringList{"Booked:P-1", "Booked:P-10", "Moved:P-1"}));
    type("movementfilter", QStringLiteral("P-1"));
    click("btnMovementFilter");
    EXPECT_EQ(names(), (QStringList{"Booked:P-1", "Moved:P-1"}));
    type("movementfilter", QStringLiteral("P-10"));
    click("btnMovementFilter");
    EXPECT_EQ(names(), QStringList{"Booked:P-10"});
    // All three items begin with "P-" but none equals it, so the list must become empty.
    type("movementfilter", QStringLiteral("P-"));
    click("btnMovementFilter");
    EXPECT_TRUE(names().isEmpty());
    click("btnMovementFilterReset");
    EXPECT_EQ(names().size(), 3);
    // Reset brings all rows back but leaves the typed text in the field, so the text alone does
    // not tell whether a filter is in force.
    EXPECT_EQ(editText("movementfilter"), QStringLiteral("P-"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A filtered row changed so that it no longer passes: the filter is lifted
// and the user told.
TEST_F(MovementWindowTest, ARowLeavingTheFilterLiftsIt) {
    open();
    type("movementfilter", QStringLiteral("P-1"));
    click("btnMovementFilter");
    // With P-10 filtered out, row 1 is "Moved:P-1"; in the full list row 1 would be "Booked:P-10".
    clickRow("DBGrid55", 1);
    type("dbtrnsitem", QStringLiteral("P-2"));
    dialogs.expectMessage(QStringLiteral("Application"),
                          QStringLiteral("Record visibility changed, so filtering has been "
                                         "disabled!"));
    click("btnSaveMovement");
    EXPECT_EQ(dialogs.pending(), 0u);
    // All three rows are back, among them the changed one: the edit was kept and only the filter
    // was given up.
    EXPECT_EQ(names(), (QStringList{"Booked:P-1", "Booked:P-10", "Moved:P-2"}));
    EXPECT_EQ(query(QStringLiteral("SELECT ITEM FROM MOVEMENT WHERE NAME = 'Moved'")),
              QStringLiteral("P-2"));
}

TEST_F(MovementWindowTest, AManualMovementAndAnAutomaticOneChangedByHand) {
    open();
    click("btnNewMovement");
    type("dbtrnsname", QStringLiteral("Return"));
    type("dbtrnsitem", QStringLiteral("P-7"));
    type("dbtrnsquantity", QStringLiteral("4"));
    type("dbtrnsfrom", QStringLiteral("Workshop"));
    type("dbtrnsto", QStringLiteral("Store"));
    pick("dbtrnstype", QStringLiteral("Transfer"));
    click("btnSaveMovement");
    // FROM and TO are SQL keywords and must be quoted as column names. IFNULL is needed because
    // joining a NULL with || would make the whole text NULL, and the cast drops the decimals of
    // the quantity. The typed places go to FROM and TO, while the site columns stay NULL because
    // no site was picked.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT ITEM || '|' || CAST(QUANTITY AS INTEGER) || '|' || \"FROM\" || '|' || "
                  "\"TO\" || '|' || TYPE || '|' || IFNULL(SITEFROM, 'null') || '|' || "
                  "IFNULL(SITETO, 'null') || '|' || IFNULL(MID, 'null') || '|' || CREATEDBY "
                  "FROM MOVEMENT WHERE NAME = 'Return'")),
              QStringLiteral("P-7|4|Workshop|Store|Transfer|null|null|null|admin"));
    // The three seeded rows and the new one. It is an ASSERT because the clicks below address rows
    // by number.
    ASSERT_EQ(names().size(), 4);

    // A booked row changed and deleted by hand; nothing else changes.
    clickRow("DBGrid55", 0);
    pick("dbtrnssiteto", QStringLiteral("North"));
    click("btnSaveMovement");
    // MID and SID keep 25 and 7: changing a booked row by hand does not cut its tie to the record
    // it came from.
    EXPECT_EQ(query(QStringLiteral("SELECT SITETO || '|' || MID || '|' || SID FROM MOVEMENT "
                                   "WHERE ITEM = 'P-1' AND NAME = 'Booked'")),
              QStringLiteral("North|25|7"));
    // Row 1 is "Booked:P-10", so of the four movements three remain and none has that item.
    clickRow("DBGrid55", 1);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeleteMovement");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM MOVEMENT")), QStringLiteral("3"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM MOVEMENT WHERE ITEM = 'P-10'")),
              QStringLiteral("0"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// With closed records frozen a closed movement keeps its values but may
// still be deleted.
TEST_F(MovementWindowTest, AClosedMovementCannotBeSavedButDeleted) {
    // Has to run before open(): the setting must be stored by the time the session takes it over
    // at login, which the ASSERT on ClosedFrozen confirms.
    exec("UPDATE SETTINGS SET VALUE = '1' WHERE PARAMETER = 'CLOSEDFROZEN';"
         "UPDATE MOVEMENT SET CLOSED = 1 WHERE NAME = 'Moved'");
    open();
    ASSERT_TRUE(context->session.ClosedFrozen);
    clickRow("DBGrid55", 2);
    type("dbtrnsquantity", QStringLiteral("9"));
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    click("btnSaveMovement");
    // The typed 9 was refused, so the seeded quantity of 3 is still stored.
    EXPECT_EQ(query(QStringLiteral("SELECT CAST(QUANTITY AS INTEGER) FROM MOVEMENT WHERE NAME = "
                                   "'Moved'")),
              QStringLiteral("3"));
    // The same closed row again: deleting it brings the usual question, not the refusal that
    // saving it met.
    clickRow("DBGrid55", 2);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeleteMovement");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM MOVEMENT WHERE NAME = 'Moved'")),
              QStringLiteral("0"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
