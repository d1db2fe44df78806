// The Part Inventory page as the user meets it: logged in, opened through
// the ribbon's Part stock button, in the real main window.
#include "app/workarea.h"
#include "data/connection.h"
#include "data/statement.h"
#include "stock/stockpage.h"
#include "support/windowtest.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {

class StockWindowTest : public WindowTest {
protected:
    // Three batches: oil with 5 in stock, a filter with none left and a
    // wiper booked wrongly below zero; two store locations.
    void writeStock() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('27', 'Shelf A', 1),"
             " ('27', 'Shelf B', 1);"
             "INSERT INTO PART (PARTNUMBER, NAME, ACTIVE) VALUES ('OIL', 'Engine oil', 1),"
             " ('FLT', 'Oil filter', 1), ('WIP', 'Wiper', 1);"
             "INSERT INTO PARTINVENTORY (ID, PARTNUMBER, NAME, INSTOCK, LOCATION, BIN) VALUES"
             " (1, 'OIL', 'Engine oil', 5, 'Shelf B', 'B-1'), (2, 'FLT', 'Oil filter', 0.0,"
             " NULL, NULL), (3, 'WIP', 'Wiper', -1, NULL, NULL)");
    }
    void openStock() {
        writeStock();
        openPage("mbtn18", "tab27");
    }
};

TEST_F(StockWindowTest, ThePlaceOfABatchIsEditedSavedAndCancelled) {
    openStock();
    ASSERT_EQ(page(), QStringLiteral("tab27"));
    ASSERT_EQ(rowsDrawn("DBGrid33"), 3);
    for (const char* button : {"btnSavePartBin", "btnCancelPartBin"})
        EXPECT_FALSE(enabled(button)) << button;

    clickRow("DBGrid33", 0);
    EXPECT_EQ(editText("dbpartlocation"), QStringLiteral("Shelf B"));
    EXPECT_EQ(editText("dbpartbin"), QStringLiteral("B-1"));
    EXPECT_TRUE(enabled("btnRefreshPartInventory"));

    // Typing enables Save and Cancel; Cancel brings the stored bin back.
    type("dbpartbin", QStringLiteral("B-9"));
    EXPECT_TRUE(enabled("btnSavePartBin"));
    EXPECT_TRUE(enabled("btnCancelPartBin"));
    click("btnCancelPartBin");
    EXPECT_EQ(editText("dbpartbin"), QStringLiteral("B-1"));
    EXPECT_FALSE(enabled("btnSavePartBin"));
    EXPECT_FALSE(enabled("btnCancelPartBin"));

    clickRow("DBGrid33", 0);
    pick("dbpartlocation", QStringLiteral("Shelf A"));
    type("dbpartaisle", QStringLiteral("3"));
    type("dbpartrow", QStringLiteral("2"));
    type("dbpartbin", QStringLiteral("A-7"));
    click("btnSavePartBin");
    EXPECT_EQ(query(QStringLiteral("SELECT LOCATION || '|' || AISLE || '|' || \"ROW\" || '|' ||"
                                   " BIN || '|' || INSTOCK || '|' || MODIFIEDBY"
                                   " FROM PARTINVENTORY WHERE ID = 1")),
              QStringLiteral("Shelf A|3|2|A-7|5.0|admin"));

    // A cleared location is stored as NULL, not as an empty text.
    clickRow("DBGrid33", 0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(named("dbpartlocation"), &del);
    click("btnSavePartBin");
    EXPECT_EQ(query(QStringLiteral("SELECT COALESCE(LOCATION, '<null>') FROM PARTINVENTORY"
                                   " WHERE ID = 1")),
              QStringLiteral("<null>"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(StockWindowTest, ZeroStockIsHiddenOnlyWhileTheBoxIsTicked) {
    openStock();
    auto* box = named<QCheckBox>("partinvzerostock");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    box->click();
    settle();
    // The batch at 0.0 goes; the one below zero stays.
    ASSERT_EQ(rowsDrawn("DBGrid33"), 2);
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTINVENTORY")), QStringLiteral("3"));
    box->click();
    settle();
    EXPECT_EQ(rowsDrawn("DBGrid33"), 3);
}

// Another program takes the oil's stock to 0 while the user edits the wiper
// with "0 stock is excluded" ticked: after Save or Cancel the list is
// shorter than the wiper's row number, so the box is unticked, the user is
// told, and every batch shows again.
TEST_F(StockWindowTest, AListShortenedByTheZeroStockBoxAfterSaveOrCancelUnticksIt) {
    const struct {
        const char* button;
        const char* storedBin;
    } cases[] = {{"btnSavePartBin", "W-2"}, {"btnCancelPartBin", "<null>"}};
    openStock();
    auto* box = named<QCheckBox>("partinvzerostock");
    ASSERT_NE(box, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        exec("UPDATE PARTINVENTORY SET INSTOCK = 5 WHERE ID = 1;"
             "UPDATE PARTINVENTORY SET BIN = NULL WHERE ID = 3");
        box->click();
        settle();
        ASSERT_TRUE(box->isChecked());
        ASSERT_EQ(rowsDrawn("DBGrid33"), 2);
        clickRow("DBGrid33", 1);
        ASSERT_EQ(editText("dbpartbin"), QString());
        type("dbpartbin", QStringLiteral("W-2"));
        exec("UPDATE PARTINVENTORY SET INSTOCK = 0 WHERE ID = 1");
        dialogs.expectMessage(QStringLiteral("Application"),
                              QStringLiteral("Record visibility changed, so filtering has been "
                                             "disabled!"));
        click(c.button);
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(rowsDrawn("DBGrid33"), 3);
        EXPECT_EQ(query(QStringLiteral("SELECT COALESCE(BIN, '<null>') FROM PARTINVENTORY "
                                       "WHERE ID = 3")),
                  QLatin1String(c.storedBin));
        EXPECT_FALSE(enabled("btnSavePartBin"));
    }
    // A Save that leaves the list as long as it was asks nothing.
    clickRow("DBGrid33", 0);
    type("dbpartbin", QStringLiteral("B-2"));
    click("btnSavePartBin");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(rowsDrawn("DBGrid33"), 3);
}

// The list's statement with a site chosen on the Main page: that site's
// batches and those without a site, with and without the zero-stock box.
TEST_F(StockWindowTest, ASiteListsItsOwnBatchesAndThoseWithoutASite) {
    writeStock();
    exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('S1', 1), ('S2', 1);"
         "INSERT INTO PARTINVENTORY (ID, PARTNUMBER, NAME, INSTOCK, SITE) VALUES"
         " (4, 'OIL', 'Engine oil', 2, 'S1'), (5, 'OIL', 'Engine oil', 0, 'S1'),"
         " (6, 'OIL', 'Engine oil', 3, 'S2')");
    const struct {
        bool excludeZero;
        const char* site;
        const char* ids;
    } cases[] = {
        {false, "", "1,2,3,4,5,6"},       {true, "", "1,3,4,6"},
        {false, "S1", "1,2,3,4,5"},       {true, "S1", "1,3,4"},
        {false, "x' OR '1'='1", "1,2,3"},
    };
    for (const auto& c : cases) {
        const QString site = QString::fromUtf8(c.site);
        SCOPED_TRACE(site.toStdString() + (c.excludeZero ? " without 0" : ""));
        Connection db;
        db.open(databaseFile());
        Statement st =
            db.prepare(QStringLiteral("SELECT group_concat(ID) FROM (") +
                       StockPage::listSql(c.excludeZero, site) + QStringLiteral(" ORDER BY ID)"));
        if (!site.isEmpty())
            st.bind(QStringLiteral(":site"), Value(site));
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.value(0).toString(), QLatin1String(c.ids));
    }
}

} // namespace
