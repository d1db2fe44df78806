// The main lists answer the keys as the user moves through them: a key
// press selects the row the list moved to, as a click does.
#include "app/workarea.h"
#include "support/windowtest.h"
#include "ui/recordpage.h"

#include <QKeyEvent>

#include <set>

namespace {

// Checks the keyboard side of the main lists from two ends: one test compares the grids whose
// pages declare keysSelectRow with a fixed set, the other presses Down in one such grid and
// expects the record's fields and its dependent list to move with it.
class GridKeysWindowTest : public WindowTest {
protected:
    // Down pressed and released in the grid.
    void pressDown(const char* grid) {
        auto* view = named<QTableView>(grid);
        // A failed ASSERT here leaves only this helper; the calling test runs on to its own
        // checks.
        ASSERT_NE(view, nullptr) << grid;
        view->setFocus();
        // Both halves of the keystroke are sent, and settle() runs before the caller reads any
        // field.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QApplication::sendEvent(view, &release);
        settle();
    }
};

TEST_F(GridKeysWindowTest, TheMainListsDeclareThatTheirKeysSelectTheRow) {
    start(QSize(1280, 768));
    std::set<QString> grids;
    for (const RecordPage* page : window->findChildren<RecordPage*>()) {
        if (page->declaration().list.keysSelectRow) {
            // insert() gives false in second for a name already held, so two pages declaring the
            // same grid fail here.
            EXPECT_TRUE(grids.insert(page->declaration().grid).second);
        }
    }
    const std::set<QString> expected = {
        QStringLiteral("DBGrid2"),  QStringLiteral("DBGrid3"),  QStringLiteral("DBGrid9"),
        QStringLiteral("DBGrid12"), QStringLiteral("DBGrid13"), QStringLiteral("DBGrid15"),
        QStringLiteral("DBGrid18"), QStringLiteral("DBGrid20"), QStringLiteral("DBGrid26"),
        QStringLiteral("DBGrid42"), QStringLiteral("DBGrid57")};
    EXPECT_EQ(grids, expected);
}

TEST_F(GridKeysWindowTest, MovingWithTheKeysLoadsEachRowAsAClickDoes) {
    // The only stop carries SID 6, the ID of 'Back', so 'Port' in DBGrid60 ties that list to the
    // second trip, not to trip 5.
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
         "INSERT INTO PEOPLE (FULLNAME, DRIVER, ACTIVE) VALUES ('Ann Lee', 1, 1);"
         "INSERT INTO TRIP (ID, TRIPID, VEHICLEID, NAME, DRIVER) VALUES "
         "(5, 'TRP_000005', 'VAN-1', 'Tour', 'Ann Lee'), "
         "(6, 'TRP_000006', 'VAN-1', 'Back', 'Ann Lee');"
         "INSERT INTO TRIPSTOP (VEHICLEID, LOCATION, MID, SID) VALUES ('VAN-1', 'Port', 9, 6)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn34");
    clickRow("DBGrid15", 0);
    ASSERT_EQ(editText("dbtripname"), QStringLiteral("Tour"));
    pressDown("DBGrid15");
    EXPECT_EQ(editText("dbtripname"), QStringLiteral("Back"));
    // The trip's own lists follow.
    EXPECT_EQ(named<QTableView>("DBGrid60")->model()->index(0, 2).data().toString(),
              QStringLiteral("Port"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
