// The part catalogue as the user meets it: logged in, opened through the
// ribbon, in the real main window.
#include "app/workarea.h"
#include "support/windowtest.h"
#include "ui/widgets/picturefield.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>

namespace {

// Each test writes its rows before start() and login(), so the window finds them when it opens its
// tables.
class PartWindowTest : public WindowTest {
protected:
    // One part of each kind: A-1 is a plain part with every price column filled, B-2 is a kit item
    // and K-1 is the kit that holds two of B-2. A-1 costs 10 net plus 25 percent tax, so 12.5, and
    // has one batch of 3 in stock.
    void writeParts() {
        exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('North', 1);"
             "INSERT INTO PART (ID, PARTNUMBER, NAME, ACTIVE, UNITPRICE, NET, TAXPERCENT, "
             "MINORDERQTY, SITE, USEUP, PARTKIT, PARTKITITEM) VALUES "
             "(1, 'A-1', 'Filter', 1, 12.5, 10, 25, 5, 'North', '*', 0, 0),"
             "(2, 'B-2', 'Gasket', 1, 2, NULL, NULL, NULL, NULL, '*', 0, 1),"
             "(3, 'K-1', 'Service kit', 1, 40, NULL, NULL, NULL, NULL, '*', 1, 0);"
             "INSERT INTO PARTKITITEM (PARTKIT, PARTNUMBER, PARTNAME, QUANTITY) VALUES "
             "('K-1', 'B-2', 'Gasket', 2);"
             "INSERT INTO PARTINVENTORY (PARTNUMBER, INSTOCK, SITE) VALUES ('A-1', 3, 'North')");
    }
    QString label(const char* name) const { return named<QLabel>(name)->text(); }
};

TEST_F(PartWindowTest, ThePartListItsKitsAndThePartsEditorsAreShown) {
    writeParts();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn16");
    ASSERT_EQ(page(), QStringLiteral("tab13"));
    // The list shows the kit and the kit item as rows of their own, next to the plain part.
    ASSERT_EQ(rowsDrawn("DBGrid13"), 3);
    EXPECT_EQ(cell("DBGrid13", 0, 1), QStringLiteral("A-1"));
    EXPECT_EQ(cell("DBGrid13", 0, 11), decimal("12.5"));
    // The kit list and the first kit's items.
    ASSERT_EQ(rowsDrawn("DBGrid58"), 1);
    EXPECT_EQ(cell("DBGrid58", 0, 1), QStringLiteral("K-1"));
    ASSERT_EQ(rowsDrawn("DBGrid70"), 1);
    EXPECT_EQ(cell("DBGrid70", 0, 1), QStringLiteral("B-2"));

    clickRow("DBGrid13", 0);
    EXPECT_EQ(editText("dbpartnumber"), QStringLiteral("A-1"));
    EXPECT_EQ(editText("dbpartname"), QStringLiteral("Filter"));
    EXPECT_EQ(editText("dbpartunitprice"), decimal("12.5"));
    EXPECT_EQ(editText("dbpartsite"), QStringLiteral("North"));
    EXPECT_TRUE(named<QCheckBox>("dbpartactive")->isChecked());
    EXPECT_EQ(label("lbpartinstock"), QStringLiteral("3"));
    // No purchase order is written here, so nothing can be on order.
    EXPECT_EQ(label("lnpartopenorder"), QStringLiteral("0"));

    click("btncalcpartcost2");
    // The result goes into an editor of its own; the price editor must still hold 12.5.
    EXPECT_EQ(editText("dbpartunitprice3"), decimal("2.5"));
    EXPECT_EQ(editText("dbpartunitprice"), decimal("12.5"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(PartWindowTest, PutInStockThroughThePageWritesABatch) {
    writeParts();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn16");
    clickRow("DBGrid13", 0);
    // The answer and the message are queued before the click, because the dialogs come up while
    // the click is being handled.
    dialogs.expectInput(QStringLiteral("4"));
    dialogs.expectMessage(QStringLiteral("Part Module"),
                          QStringLiteral("Part has been successfully added!"));
    click("btnPutPart");
    EXPECT_EQ(dialogs.pending(), 0u);
    // The newest batch comes first. Its total is 4 pieces at 12.5, so 50.
    EXPECT_EQ(query(QStringLiteral("SELECT INSTOCK || '|' || TOTALPRICE || '|' || SITE || '|' || "
                                   "BOOKEDBY FROM PARTINVENTORY ORDER BY ID DESC")),
              QStringLiteral("4.0|50.0|North|admin"));
    EXPECT_FALSE(named<QPushButton>("btnPutPart")->isEnabled());
    // The quantity on stock counts the new batch at once.
    EXPECT_EQ(label("lbpartinstock"), QStringLiteral("7"));
    // The 3 from writeParts() and the 4 just booked make 7. Selecting the row again must give the
    // same sum as the label showed right after the booking.
    clickRow("DBGrid13", 0);
    EXPECT_EQ(label("lbpartinstock"), QStringLiteral("7"));

    // A negative quantity is told as such, not as a zero.
    dialogs.expectInput(QStringLiteral("-2"));
    dialogs.expectMessage(QStringLiteral("Part Module"),
                          QStringLiteral("Value can not be negative!"));
    click("btnPutPart");
    EXPECT_EQ(label("lbpartinstock"), QStringLiteral("7"));

    // A kit item is not stocked on its own.
    clickRow("DBGrid13", 1);
    // Row 1 is B-2. No quantity is queued, since the refusal comes before the page asks for one.
    dialogs.expectMessage(QStringLiteral("Part Module"), {});
    click("btnPutPart");
    // The batch from writeParts() and the batch of 4; neither the negative quantity nor the kit
    // item added a third.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTINVENTORY")), QStringLiteral("2"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The part's picture is shown beside the buttons, without opening the
// picture tab.
TEST_F(PartWindowTest, ThePartsPictureStandsBesideTheButtons) {
    writeParts();
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    {
        // The block ends the life of the statement and then of the connection before start() runs.
        Connection db;
        db.open(databaseFile());
        // The picture is bound as a value because PNG data holds zero bytes, which SQL text can
        // not carry.
        Statement st = db.prepare(QStringLiteral("UPDATE PART SET PICTURE=? WHERE ID=1"));
        st.bind(1, Value(png));
        st.step();
    }
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn16");
    auto* beside = named<PictureField>("DBImage1");
    ASSERT_NE(beside, nullptr);
    EXPECT_TRUE(beside->isVisibleTo(window.get()));
    // The tab with the large picture stays closed, so the image checked below is loaded without
    // it.
    EXPECT_FALSE(named<QWidget>("TabSheet8")->isVisibleTo(window.get()));
    clickRow("DBGrid13", 0);
    EXPECT_EQ(beside->bytes(), png);
    clickRow("DBGrid13", 1);
    // B-2 has no picture; the field must drop the one of A-1 instead of keeping it.
    EXPECT_TRUE(beside->isEmpty());
}

} // namespace
