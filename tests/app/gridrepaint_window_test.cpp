// A list draws again only what a change moved: after a save, a refused save,
// a delete, a sort, a refresh or a resize, what the screen holds of its rows
// is what the list draws afresh.
#include "support/screengrab.h"
#include "support/vanfleet.h"
#include "support/windowtest.h"

#include <gtest/gtest.h>

namespace {

// The window's height: the list shows its rows whole, or a part of one row.
class GridRepaintTest : public WindowTest, public ::testing::WithParamInterface<int> {
protected:
    // The van with 60 daily fill-ups, more than the Fuel list shows at once.
    void writeFillUps() {
        exec(vanfleet::kVan);
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('17', 'Shell', 1), "
             "('20', 'V-Power', 1);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
             "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, FUELTYPE, BRAND, PRODUCT, "
             "COST, FULL) SELECT 'VAN-1', date('2026-01-01', '+' || i || ' days'), 1000 * i, "
             "30, 'Diesel', 'Shell', 'V-Power', 45, 1 FROM n");
    }

    // The rows of the list whose pixels on the screen differ from a fresh
    // drawing, as "row N"; none when the screen is right.
    static QStringList staleRows(QTableView& grid) {
        return staleLines(*grid.viewport(), [&grid](int y) {
            const int row = grid.rowAt(y);
            return row < 0 ? QStringLiteral("below the rows") : QStringLiteral("row %1").arg(row);
        });
    }
};

TEST_P(GridRepaintTest, TheScreenShowsWhatTheFuelListDrawsAfterEachKindOfChange) {
    writeFillUps();
    start(QSize(1280, GetParam()));
    login();
    clickRow("DBGrid8", 0);
    clickRibbon("mbtn31");
    ASSERT_EQ(page(), QStringLiteral("tab2"));
    auto& grid = *named<QTableView>("DBGrid2");
    ASSERT_EQ(rowsDrawn("DBGrid2"), 60);
    EXPECT_EQ(staleRows(grid), QStringList()) << "opened";

    // Saves of new fill-ups: the list moves up by a row each time.
    for (int odometer : {61000, 62000}) {
        SCOPED_TRACE(odometer);
        typeFillUp(QString::number(odometer), QStringLiteral("30"), QStringLiteral("45"));
        click("btnSaveFuel");
        EXPECT_EQ(dialogs.pending(), 0u);
        ASSERT_EQ(grid.model()->rowCount(), odometer / 1000);
        EXPECT_EQ(grid.currentIndex().row(), odometer / 1000 - 1);
        EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(grid.currentIndex())))
            << "the saved row is in sight";
        EXPECT_EQ(staleRows(grid), QStringList()) << "saved";
    }

    // A save that fails leaves the list as it was; the fill-up waits for
    // another Save.
    exec("CREATE TRIGGER refuse_reading BEFORE INSERT ON ODOREADING "
         "BEGIN SELECT RAISE(ABORT, 'no reading today'); END");
    typeFillUp(QStringLiteral("63000"), QStringLiteral("30"), QStringLiteral("45"));
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    click("btnSaveFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FUEL"), 62);
    EXPECT_EQ(staleRows(grid), QStringList()) << "refused";
    exec("DROP TRIGGER refuse_reading");
    click("btnSaveFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_EQ(grid.model()->rowCount(), 63);
    EXPECT_EQ(staleRows(grid), QStringList()) << "saved after the refusal";

    // A fill-up between two others takes its place in the odometer order:
    // the rows after it move down by one.
    typeFillUp(QStringLiteral("30500"), QStringLiteral("30"), QStringLiteral("45"));
    grid.scrollTo(grid.model()->index(28, 0), QAbstractItemView::PositionAtTop);
    settle();
    click("btnSaveFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(cell("DBGrid2", 30, 2), QStringLiteral("30500"));
    EXPECT_EQ(grid.currentIndex().row(), 30);
    EXPECT_EQ(staleRows(grid), QStringList()) << "saved between";

    // An older fill-up edited: its row and those worked out from it change.
    grid.scrollToTop();
    settle();
    EXPECT_EQ(staleRows(grid), QStringList()) << "scrolled";
    clickRow("DBGrid2", 5);
    type("dbfuelquantity", QStringLiteral("35"));
    click("btnSaveFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(staleRows(grid), QStringList()) << "edited";

    // The newest fill-up deleted.
    clickRow("DBGrid2", 63);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeleteFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_EQ(grid.model()->rowCount(), 63);
    EXPECT_EQ(staleRows(grid), QStringList()) << "deleted";

    // A fill-up older than all: it comes in at the top, and every row below
    // moves down.
    typeFillUp(QStringLiteral("500"), QStringLiteral("30"), QStringLiteral("45"));
    click("btnSaveFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(cell("DBGrid2", 0, 2), QStringLiteral("500"));
    EXPECT_EQ(staleRows(grid), QStringList()) << "saved first";

    // Sorted by a click on a column's title.
    emit grid.horizontalHeader()->sectionClicked(1);
    settle();
    EXPECT_EQ(staleRows(grid), QStringList()) << "sorted";

    // Another workstation's fill-up, shown by Refresh.
    exec("INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, FUELTYPE, COST) VALUES "
         "('VAN-1', '2026-04-01', 71000, 20, 'Diesel', 30)");
    clickRow("DBGrid2", 3);
    click("btnRefreshFuel");
    EXPECT_EQ(grid.model()->rowCount(), 65);
    EXPECT_EQ(staleRows(grid), QStringList()) << "refreshed";

    // A smaller window.
    window->resize(QSize(1100, 700));
    settle();
    EXPECT_EQ(staleRows(grid), QStringList()) << "resized";
}

INSTANTIATE_TEST_SUITE_P(Heights, GridRepaintTest, ::testing::Values(768, 1024));

} // namespace
