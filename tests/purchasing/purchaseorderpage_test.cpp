/*
 * Drives the purchase order page through its widgets and checks both what it shows and what it
 * writes to the tables. A test writes its rows first, then opens the page, selects an order and,
 * where needed, a line or an available part, and clicks a button. Answers and messages are queued
 * in dialogs before the click that brings them up, and a pending count of zero afterwards proves
 * that all of them were used. Results are read back with query() and line(), or from the grids and
 * editors.
 */
#include "purchasing/purchaseorderpage.h"

#include "base/settingskeys.h"
#include "support/fakeshell.h"
#include "support/pagetest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// The purchaser Ann Lee, the supplier Parts Ltd (overall order FR-9), the
// part GLOBAL (2.5 a unit, ordered by 5 at least); the open order
// PO_000001 (ID 1) and the closed PO_000002 (ID 2), neither with lines.
class PurchaseOrderPageTest : public PageTest {
protected:
    // Runs anew for each test. The order IDs are fixed, so tests can query by them, and the next
    // order saved gets ID 3.
    PurchaseOrderPageTest() {
        exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('North', 1);"
             "INSERT INTO PEOPLE (FULLNAME, PURCHASER, ACTIVE) VALUES ('Ann Lee', 1, 1);"
             "INSERT INTO PARTNER (NAME, DEALER, ACTIVE, OVERALLPO) VALUES "
             "('Parts Ltd', 1, 1, 'FR-9');"
             "INSERT INTO PART (ID, PARTNUMBER, NAME, ACTIVE, PARTKITITEM, USEFORALL, UNITPRICE, "
             "MINORDERQTY) VALUES (1, 'GLOBAL', 'Oil', 1, 0, 1, 2.5, 5);"
             "INSERT INTO PURCHASEORDER (ID, POID, PURCHASEDATE, PURCHASER, SUPPLIER, CLOSED) "
             "VALUES (1, 'PO_000001', '2026-03-01', 'Ann Lee', 'Parts Ltd', 0), "
             "(2, 'PO_000002', '2026-03-02', 'Ann Lee', 'Parts Ltd', 1)");
    }

    // The tables are opened before the page is built on them. Call writeLines() before this, so
    // the page finds the lines.
    void openPage() {
        openProgram({"tblPurchaseOrder", "qryPOItems", "tblPartInventory", "tblMovement"});
        page = std::make_unique<PurchaseOrderPage>(*context, shell);
        page->resize(1280, 700);
        page->show();
    }

    // Lines of 10 open at 2.5 on order 1 (IDs 1, 2 for PARTNUMBER GLOBAL).
    void writeLines(int count, int orderId = 1) {
        for (int i = 0; i < count; ++i)
            exec(QStringLiteral("INSERT INTO POITEMS (POID, PARTNUMBER, NAME, QUANTITY, "
                                "OPENORDER, UNITPRICE, TOTALPRICE) VALUES ('PO_00000%1', "
                                "'GLOBAL', 'Oil', 10, 10, 2.5, 25)")
                     .arg(orderId)
                     .toUtf8()
                     .constData());
    }

    // Searches all descendants of the page for a widget with both this name and the type W. The
    // page must be open. A failed search prints the name.
    template <typename W = QWidget> W* control(const char* name) const {
        W* w = page->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTableView* grid(const char* name) const { return control<QTableView>(name); }
    bool enabled(const char* name) const { return control<QPushButton>(name)->isEnabled(); }
    void click(const char* name) {
        auto* b = control<QPushButton>(name);
        // Qt ignores click() on a disabled button, so without this check a test that expects
        // nothing to be written could pass without the page having done anything. The assertion
        // leaves only this helper, not the calling test.
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    // Rows are grid positions from 0: row 0 is PO_000001 and row 1 is PO_000002.
    void selectOrder(int row) { clickGridRow(*grid("DBGrid26"), row); }
    void selectLine(int row) { clickGridRow(*grid("DBGrid32"), row); }
    // Loads the available parts and picks GLOBAL.
    void pickPart() {
        // The grid is filled only by this button, so it has to come before the row is picked.
        click("btnLoadParts");
        ASSERT_EQ(grid("DBGrid31")->model()->rowCount(), 1);
        clickGridRow(*grid("DBGrid31"), 0);
    }
    // Several columns can be read at once by joining them with ||, but then none may be NULL, as
    // that makes the whole result NULL. Joined numbers come out as the database writes them, such
    // as 10.0, while a single column reads as 10.
    QString line(int id, const char* columns) {
        return query(QStringLiteral("SELECT %1 FROM POITEMS WHERE ID=%2")
                         .arg(QString::fromLatin1(columns))
                         .arg(id));
    }
    // Books the quantity in; the user is told it was added.
    void bookIn(const QString& quantity) {
        // Needs a selected line. The answer and the message are queued in the order in which the
        // page shows them.
        dialogs.expectInput(quantity);
        dialogs.expectMessage(QStringLiteral("Part Module"),
                              QStringLiteral("Part has been successfully added!"));
        click("btnBookinPOPart");
    }

    // Declared before the page, so it is destroyed after it; the page is built with this shell.
    FakeShell shell;
    std::unique_ptr<PurchaseOrderPage> page;
};

TEST_F(PurchaseOrderPageTest, APickedPartIsOrderedWithItsPriceAndTheTotalFollows) {
    openPage();
    selectOrder(0);
    // A selected order is not enough; a part has to be picked as well.
    EXPECT_FALSE(enabled("btnAddtoPO"));
    pickPart();
    ASSERT_TRUE(enabled("btnAddtoPO"));
    EXPECT_FALSE(enabled("btnDeletePOPart")); // a part is no line
    dialogs.expectInput(QStringLiteral("10"));
    dialogs.expectMessage(QStringLiteral("Cost Management"),
                          QStringLiteral("Part has been successfully added!"));
    click("btnAddtoPO");
    // 10 pieces at 2.5 make 25. The order number and the dealer are taken from the selected order,
    // not from the part.
    EXPECT_EQ(line(1, "QUANTITY || '|' || OPENORDER || '|' || TOTALPRICE || '|' || POID || '|' || "
                      "DEALER"),
              QStringLiteral("10.0|10.0|25.0|PO_000001|Parts Ltd"));
    EXPECT_EQ(grid("DBGrid32")->model()->rowCount(), 1);
    EXPECT_EQ(control<QLineEdit>("totalcost5")->text(), onThisDesktop(QStringLiteral("25.00")));
    EXPECT_FALSE(enabled("btnAddtoPO")); // until a part is picked again

    // Fewer than the part's minimum: told, and ordered all the same.
    clickGridRow(*grid("DBGrid31"), 0);
    // 3 is below the minimum of 5. The warning does not stop the order, so the message of success
    // follows it.
    dialogs.expectInput(QStringLiteral("3"));
    dialogs.expectMessage(QStringLiteral("Purchase Order"),
                          QStringLiteral("Ordered quantity is less than specified in the Part "
                                         "module!"));
    dialogs.expectMessage(QStringLiteral("Cost Management"), {});
    click("btnAddtoPO");
    EXPECT_EQ(line(2, "QUANTITY"), QStringLiteral("3"));
    // The first line's 25 plus 3 pieces at 2.5, which is 7.5.
    EXPECT_EQ(control<QLineEdit>("totalcost5")->text(), onThisDesktop(QStringLiteral("32.50")));

    // Cancel and an empty answer add nothing.
    clickGridRow(*grid("DBGrid31"), 0);
    // No value stands for Cancel, which ends without a message. An empty string is a confirmed but
    // empty answer and brings the error. The part stays picked after Cancel, so the second click
    // needs no new selection.
    dialogs.expectInput(std::nullopt);
    click("btnAddtoPO");
    dialogs.expectInput(QString());
    dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("Missing data"));
    click("btnAddtoPO");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM POITEMS")), QStringLiteral("2"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(PurchaseOrderPageTest, AClosedOrderTakesNoNewLineAndNoLineSave) {
    // The line belongs to order 2, the closed one.
    writeLines(1, 2);
    openPage();
    selectOrder(1);
    pickPart();
    // No quantity is queued: the closed order is refused before the page asks for one.
    dialogs.expectMessage(QStringLiteral("Purchase Order"),
                          QStringLiteral("Purchase order is already closed! New item can not be "
                                         "added!"));
    click("btnAddtoPO");
    EXPECT_FALSE(enabled("btnAddtoPO"));

    // The line's price stays as the closed order has it.
    selectLine(0);
    auto* price = control<QLineEdit>("dbpartunitprice1");
    price->setText(QStringLiteral("9"));
    // setText() does not emit textEdited(), so the signal is sent by hand to make the change count
    // as typed by the user.
    emit price->textEdited(price->text());
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    click("btnSavePOPart");
    EXPECT_EQ(line(1, "UNITPRICE"), QStringLiteral("2.5"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM POITEMS")), QStringLiteral("1"));
    // The refused change is dropped, not kept for a later save.
    EXPECT_FALSE(page->hasPendingEdits());
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(PurchaseOrderPageTest, ALinesPriceIsSavedOnAnOpenOrder) {
    writeLines(1);
    openPage();
    selectOrder(0);
    selectLine(0);
    auto* price = control<QLineEdit>("dbpartunitprice1");
    price->setText(QStringLiteral("3"));
    emit price->textEdited(price->text());
    EXPECT_TRUE(page->hasPendingEdits());
    click("btnSavePOPart");
    // The save also records the user who made the change.
    EXPECT_EQ(line(1, "UNITPRICE || '|' || MODIFIEDBY"), QStringLiteral("3.0|admin"));
    EXPECT_FALSE(enabled("btnSavePOPart"));
    EXPECT_FALSE(page->hasPendingEdits());
}

TEST_F(PurchaseOrderPageTest, DeliveriesAreBookedInUntilNothingIsOpen) {
    writeLines(1);
    openPage();
    selectOrder(0);
    selectLine(0);
    bookIn(QStringLiteral("4"));
    EXPECT_EQ(line(1, "OPENORDER"), QStringLiteral("6"));
    // The line stays selected after a booking. 10 less 4 leaves 6, and this second delivery takes
    // exactly the rest.
    bookIn(QStringLiteral("6"));
    EXPECT_EQ(line(1, "OPENORDER"), QStringLiteral("0"));
    // Each delivery becomes a batch of its own that carries the order number; they are not added
    // up into one.
    EXPECT_EQ(query(QStringLiteral("SELECT GROUP_CONCAT(INSTOCK || '/' || POID, ' ') FROM "
                                   "PARTINVENTORY ORDER BY ID")),
              QStringLiteral("4.0/PO_000001 6.0/PO_000001"));
    // The list shows what is left; a third booking is refused at once.
    EXPECT_EQ(grid("DBGrid32")->model()->index(0, 8).data().toString(), QStringLiteral("0"));
    // The button is still enabled with nothing left open. The refusal comes from the click itself,
    // before any quantity is asked.
    dialogs.expectMessage(QStringLiteral("Error"),
                          QStringLiteral("There is no more parts on this order!"));
    click("btnBookinPOPart");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTINVENTORY")), QStringLiteral("2"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(PurchaseOrderPageTest, ABookingBeyondTheOpenQuantityOrNotAboveZeroWritesNothing) {
    writeLines(1);
    openPage();
    selectOrder(0);
    selectLine(0);
    // The line has 10 open, so 11 is just one too many. 0 and -2 cover the lower limit, the last
    // two an empty answer and Cancel.
    const struct {
        std::optional<QString> answer;
        const char* text; // the message; nullptr: none
    } cases[] = {
        {QStringLiteral("11"), "There is no enough parts on this order!"},
        {QStringLiteral("0"), nullptr},
        {QStringLiteral("-2"), nullptr},
        {QString(), "Missing data"},
        {std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        dialogs.expectInput(c.answer);
        const bool quantity = c.answer && !c.answer->isEmpty();
        // Every case but Cancel brings a message. For 0 and -2 the table gives no text, so the
        // expectation is queued with an empty one.
        if (c.text || quantity)
            dialogs.expectMessage({}, c.text ? QString::fromLatin1(c.text) : QString());
        click("btnBookinPOPart");
        // Checked in each round, so that a leftover dialog is reported with the answer that caused
        // it and does not spill into the next case.
        EXPECT_EQ(dialogs.pending(), 0u)
            << c.answer.value_or(QStringLiteral("<cancel>")).toStdString();
    }
    EXPECT_EQ(line(1, "OPENORDER"), QStringLiteral("10"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTINVENTORY")), QStringLiteral("0"));
}

TEST_F(PurchaseOrderPageTest, DeleteRemovesOnlyTheSelectedLine) {
    writeLines(2);
    openPage();
    selectOrder(0);
    EXPECT_FALSE(enabled("btnDeletePOPart"));
    // Row 1 is the line with ID 2. The delete below must still act on it after a part has been
    // picked in the other grid.
    selectLine(1);
    // Picking an available part leaves the line buttons as they are.
    pickPart();
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeletePOPart");
    EXPECT_EQ(query(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM POITEMS")), QStringLiteral("1"));
    // The deletion leaves no line selected, so a second click can not remove the remaining one.
    EXPECT_FALSE(enabled("btnDeletePOPart"));
    EXPECT_EQ(grid("DBGrid32")->model()->rowCount(), 1);
}

TEST_F(PurchaseOrderPageTest, AnOrderIsDeletedOnlyWithoutLines) {
    writeLines(1);
    openPage();
    selectOrder(0);
    // An order with lines is refused at once, without the question whether to delete.
    dialogs.expectMessage(QStringLiteral("Delete"),
                          QStringLiteral("This purchase order has items, so it can not be "
                                         "deleted! Delete its items first."));
    click("btnDeletePO");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PURCHASEORDER")), QStringLiteral("2"));

    // PO_000002 has no lines. That it is closed does not keep it from being deleted.
    selectOrder(1);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeletePO");
    EXPECT_EQ(query(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM PURCHASEORDER")),
              QStringLiteral("1"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(PurchaseOrderPageTest, TheCalculatorAsksBeforeReplacingTheTax) {
    // The net sum is 1000 - 100 + 50 = 950. With Yes, 27 percent of 1000, 100 and 50 gives 270 +
    // 27 + 13.5 = 310.5, and the total is 1260.5. With No, the tax stays 0 and the total is 950.
    // The order of the cases matters, as the save after the loop stores the last one.
    const struct {
        Dialogs::Button answer;
        const char *tax, *total;
    } cases[] = {{Dialogs::Yes, "310.5", "1260.5"}, {Dialogs::No, "0", "950"}};
    // The steps of openPage() are written out here, because the tax rates are set between opening
    // the tables and building the page.
    openProgram({"tblPurchaseOrder", "qryPOItems"});
    context->ini.set(keys::CompanyPartTax, QStringLiteral("27"));
    context->ini.set(keys::CompanyDiscountTax, QStringLiteral("27"));
    context->ini.set(keys::CompanyFreightTax, QStringLiteral("27"));
    page = std::make_unique<PurchaseOrderPage>(*context, shell);
    page->show();
    selectOrder(0);
    for (const auto& c : cases) {
        typeText(*page, "dbponet", QStringLiteral("1000"));
        typeText(*page, "dbpodiscount", QStringLiteral("100"));
        typeText(*page, "dbpofreight", QStringLiteral("50"));
        // Both rounds use the same page, so the tax of the first is cleared before the second.
        typeText(*page, "dbpotax", QString());
        for (const char* box : {"dbpotaxable1", "dbpotaxable2", "dbpotaxable3", "dbpotaxable4"}) {
            // A click toggles the box, so clicking without this check would untick all four in the
            // second round.
            if (!control<QCheckBox>(box)->isChecked())
                control<QCheckBox>(box)->click();
        }
        dialogs.expectMessage(QStringLiteral("Tax"), {}, c.answer);
        click("btncalcpocost");
        EXPECT_EQ(control<QLineEdit>("dbpotax")->text(), onThisDesktop(QString::fromLatin1(c.tax)));
        EXPECT_EQ(control<QLineEdit>("dbpototalcost")->text(),
                  onThisDesktop(QString::fromLatin1(c.total)));
    }
    click("btnSavePO");
    // The values of the round answered with No are stored, along with all four ticked boxes.
    EXPECT_EQ(query(QStringLiteral("SELECT TAXVALUE || '|' || COST || '|' || TAXABLE1 || "
                                   "TAXABLE2 || TAXABLE3 || TAXABLE4 FROM PURCHASEORDER WHERE "
                                   "ID=1")),
              QStringLiteral("0.0|950.0|1111"));
}

TEST_F(PurchaseOrderPageTest, ANewOrderIsNumberedPlacedAndTakesTheSuppliersOverallNumber) {
    // The last number given is 6, so the new order becomes PO_000007.
    exec("UPDATE SETTINGS SET VALUE='6' WHERE PARAMETER='RECORDID'");
    // The order is saved with this working site; the test enters no site on the page.
    working().site = QStringLiteral("North");
    openPage();
    click("btnNewPO");
    EXPECT_EQ(control<QLineEdit>("dbpoid")->text(), QStringLiteral("PO_000007"));
    EXPECT_FALSE(enabled("btnAddtoPO"));
    typeText(*page, "dbpopurchasedate", shownDate(2026, 3, 4));
    pickValue(*page, "dbpopurchaser", QStringLiteral("Ann Lee"));
    pickValue(*page, "dbposupplier", QStringLiteral("Parts Ltd"));
    // Picking the supplier fills in the overall number at once, before the order is saved.
    EXPECT_EQ(control<QLineEdit>("overallpono")->text(), QStringLiteral("FR-9"));
    click("btnSavePO");
    // The date is typed as the desktop shows it but stored as year, month and day.
    EXPECT_EQ(query(QStringLiteral("SELECT POID || '|' || PURCHASEDATE || '|' || SUPPLIER || '|' "
                                   "|| OVERALLPO || '|' || SITE || '|' || CREATEDBY FROM "
                                   "PURCHASEORDER WHERE ID=3")),
              QStringLiteral("PO_000007|2026-03-04|Parts Ltd|FR-9|North|admin"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A new line needs the create right, a booking the save right; the refusal
// comes before the quantity is asked, and nothing is written.
TEST_F(PurchaseOrderPageTest, AUserWithoutTheRightOrdersAndBooksNothing) {
    writeLines(1);
    openPage();
    selectOrder(0);
    pickPart();
    // Each list lacks just one letter: N is missing here, S in the one below. The rights change
    // while the page is open, and the buttons stay enabled, so the check is made at the click.
    context->session.UserRights = QStringLiteral(",S,D,");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to create!"));
    click("btnAddtoPO");
    selectLine(0);
    context->session.UserRights = QStringLiteral(",N,D,");
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    click("btnBookinPOPart");
    EXPECT_EQ(dialogs.pending(), 0u);
    // Only the line from writeLines() is there, with its 10 still open.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) || '|' || SUM(OPENORDER) FROM POITEMS")),
              QStringLiteral("1|10.0"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTINVENTORY")), QStringLiteral("0"));
}

} // namespace
