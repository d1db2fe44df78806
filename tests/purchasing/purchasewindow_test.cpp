// Purchase orders as the user meets them: logged in, opened through the
// ribbon, in the real main window.
#include "app/workarea.h"
#include "support/windowtest.h"

#include <QTabWidget>

namespace {

// Adds nothing to WindowTest; it only gives these tests a suite name of their own.
class PurchaseWindowTest : public WindowTest {
protected:
};

TEST_F(PurchaseWindowTest, TheOrdersAndTheLinesOfTheChosenOrderAreDrawn) {
    // The two orders differ in number of lines, total and open quantity, so values left over from
    // the other order would show up in the checks below.
    exec("INSERT INTO PEOPLE (FULLNAME, PURCHASER, ACTIVE) VALUES ('Ann Lee', 1, 1);"
         "INSERT INTO PARTNER (NAME, DEALER, ACTIVE) VALUES ('Parts Ltd', 1, 1);"
         "INSERT INTO PART (PARTNUMBER, NAME, ACTIVE) VALUES ('GLOBAL', 'Oil', 1), "
         "('BULB', 'Bulb', 1);"
         "INSERT INTO PURCHASEORDER (ID, POID, PURCHASEDATE, PURCHASER, SUPPLIER, CLOSED) VALUES "
         "(1, 'PO_000001', '2026-03-01', 'Ann Lee', 'Parts Ltd', 0), "
         "(2, 'PO_000002', '2026-03-02', 'Ann Lee', 'Parts Ltd', 0);"
         "INSERT INTO POITEMS (POID, PARTNUMBER, NAME, QUANTITY, OPENORDER, UNITPRICE, "
         "TOTALPRICE) VALUES ('PO_000001', 'GLOBAL', 'Oil', 10, 6, 2.5, 25), "
         "('PO_000002', 'GLOBAL', 'Oil', 4, 4, 2.5, 10), "
         "('PO_000002', 'BULB', 'Bulb', 2, 2, 1.25, 2.5)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn17");
    ASSERT_EQ(page(), QStringLiteral("tab26"));
    ASSERT_EQ(rowsDrawn("DBGrid26"), 2);
    EXPECT_EQ(cell("DBGrid26", 1, 1), QStringLiteral("PO_000002"));

    // Rows count from 0, so this picks PO_000002, whose lines add up to 10 + 2.5 = 12.50.
    clickRow("DBGrid26", 1);
    EXPECT_EQ(editText("dbpoid"), QStringLiteral("PO_000002"));
    EXPECT_EQ(editText("dbposupplier"), QStringLiteral("Parts Ltd"));
    EXPECT_EQ(editText("totalcost5"), decimal("12.50"));
    // The grid with the order's lines is on the second tab, which must be shown and settled before
    // its drawn rows are counted.
    named<QTabWidget>("PageControl3")->setCurrentIndex(1);
    settle();
    ASSERT_EQ(rowsDrawn("DBGrid32"), 2);
    EXPECT_EQ(cell("DBGrid32", 1, 1), QStringLiteral("BULB"));

    // The lines tab stays in front while the order changes, so its grid has to follow the
    // selection by itself, from two rows to one.
    clickRow("DBGrid26", 0);
    EXPECT_EQ(rowsDrawn("DBGrid32"), 1);
    // 6 is OPENORDER; the ordered quantity of this line is 10.
    EXPECT_EQ(cell("DBGrid32", 0, 8), QStringLiteral("6")); // still open
    EXPECT_EQ(editText("totalcost5"), decimal("25.00"));
}

} // namespace
