// Work orders as the user meets them: logged in, opened through the ribbon,
// in the real main window.
#include "app/workarea.h"
#include "support/windowtest.h"
#include "workorders/workorderpage.h"

#include <QCheckBox>
#include <QTabWidget>

namespace {

class WorkOrderWindowTest : public WindowTest {
protected:
    // VAN-1 with a reading of 1000, picked on the Main
    // page at login; a technician, a garage and four tasks of which two may
    // go into work orders (7 of type 1, 8 without type).
    void writeVehicle() {
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 1000, '2026-01-01', 'Fuel');"
             "INSERT INTO PEOPLE (FULLNAME, ACTIVE, TECHNICIAN) VALUES ('Ann Lee', 1, 1);"
             "INSERT INTO PARTNER (NAME, ACTIVE, GARAGE) VALUES ('Quick Garage', 1, 1);"
             "INSERT INTO SERVICEITEM (ID, CODE, NAME, TOTALLABPRICE, ACTIVE, TASKTYPE) VALUES "
             "(7, 'SI_000007', 'Oil change', 120, 1, 1), (8, 'SI_000008', 'Brakes', 80, 1, NULL),"
             "(9, 'SI_000009', 'Toll', 5, 1, 2), (10, 'SI_000010', 'Old task', 1, 0, 1)");
    }
    // The order 4 of VAN-1, dated 4 March 2026 at 1200.
    void writeOrder() {
        exec("INSERT INTO WORKORDER (ID, WOID, NAME, VEHICLEID, DATE, ODOMETER, TECHNICIAN, "
             "GARAGE, DUEDATE) VALUES (4, 'WO_000004', 'Spring check', 'VAN-1', '2026-03-04', "
             "1200, 'Ann Lee', 'Quick Garage', '2026-03-20')");
    }
    // Items of the order 4 already sent, each with the service made from it.
    void writeSentItems() {
        exec("INSERT INTO WOITEMS (ID, WOID, SID, VEHICLEID, SICODE, SINAME, SENT) VALUES "
             "(21, 'WO_000004', 4, 'VAN-1', 'SI_000007', 'Oil change', 1), "
             "(22, 'WO_000004', 4, 'VAN-1', 'SI_000008', 'Brakes', 1);"
             "INSERT INTO SERVICE (VEHICLEID, NAME, SICODE, WOID, MID, SID, WOSID, CLOSED) "
             "VALUES ('VAN-1', 'Oil change', 'SI_000007', 'WO_000004', 17, 21, 21, 0), "
             "('VAN-1', 'Brakes', 'SI_000008', 'WO_000004', 17, 22, 22, 0);"
             "UPDATE WORKORDER SET INUSE=1 WHERE ID=4");
    }
    void openOrders() { openPage("mbtn41", "tab24"); }
};

TEST_F(WorkOrderWindowTest, TheVehiclesOrdersAreListedWithTheSelectedOrdersItems) {
    writeVehicle();
    writeOrder();
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('CAR-2', 1);"
         "INSERT INTO WORKORDER (WOID, NAME, VEHICLEID) VALUES ('WO_000005', 'Tyres', 'VAN-1'),"
         "('WO_000006', 'Other car', 'CAR-2');"
         "INSERT INTO WOITEMS (WOID, SINAME) VALUES ('WO_000004', 'Oil change'), "
         "('WO_000004', 'Brakes'), ('WO_000005', 'Tyres')");
    openOrders();
    ASSERT_EQ(rowsDrawn("DBGrid42"), 2);
    EXPECT_EQ(cell("DBGrid42", 0, 1), QStringLiteral("WO_000004"));
    // Opening shows the first order with its items.
    EXPECT_EQ(editText("dbwoname"), QStringLiteral("Spring check"));
    EXPECT_EQ(editText("dbwotechnician"), QStringLiteral("Ann Lee"));
    ASSERT_EQ(rowsDrawn("DBGrid41"), 2);
    EXPECT_EQ(cell("DBGrid41", 1, 5), QStringLiteral("Brakes"));
    clickRow("DBGrid42", 1);
    EXPECT_EQ(rowsDrawn("DBGrid41"), 1);
}

// The empty list begins an order: numbered, saved without customer, its
// odometer registered as a reading.
TEST_F(WorkOrderWindowTest, ANewOrderIsNumberedAndSavedWithItsReading) {
    writeVehicle();
    openOrders();
    ASSERT_TRUE(named<QPushButton>("btnSaveWorkorder")->isEnabled());
    EXPECT_TRUE(editText("dbwoid").startsWith(QStringLiteral("WO_")));
    type("dbwoname", QStringLiteral("Spring check"));
    type("dbwodate", shownDate(2026, 3, 4));
    type("dbwoodometer", QStringLiteral("1500"));
    click("btnSaveWorkorder");
    EXPECT_EQ(query(QStringLiteral("SELECT (WOID LIKE 'WO_%') || '|' || NAME || '|' || "
                                   "VEHICLEID || '|' || DATE || '|' || "
                                   "COALESCE(CUSTOMER, '-') FROM WORKORDER")),
              QStringLiteral("1|Spring check|VAN-1|2026-03-04|-"));
    EXPECT_EQ(query(QStringLiteral("SELECT CAST(ODOMETER AS INTEGER) || '|' || SOURCE FROM "
                                   "ODOREADING WHERE ODOMETER > 1000")),
              QStringLiteral("1500|Work Order"));
    EXPECT_EQ(rowsDrawn("DBGrid42"), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Tasks are added as items; Send to service makes one service per item
// with the order's date and odometer, and blocks the order.
TEST_F(WorkOrderWindowTest, AnOrderSentToServiceMakesServicesFromItsItems) {
    writeVehicle();
    writeOrder();
    openOrders();
    clickRow("DBGrid42", 0);
    showTab("pgworkorderlines", 0);
    click("btnLoadServiceItem");
    ASSERT_EQ(rowsDrawn("DBGrid40"), 2); // active, service type or none
    for (int task = 0; task < 2; ++task) {
        clickRow("DBGrid40", task);
        dialogs.expectMessage(QStringLiteral("Task Module"),
                              QStringLiteral("Would you like to add the selected service to the "
                                             "work order?"),
                              Dialogs::Yes);
        dialogs.expectMessage(QStringLiteral("Task Module"),
                              QStringLiteral("Service item has been successfully added!"));
        click("btnAddtoWO");
        EXPECT_FALSE(named<QPushButton>("btnAddtoWO")->isEnabled());
    }
    showTab("pgworkorderlines", 1);
    ASSERT_EQ(rowsDrawn("DBGrid41"), 2);
    EXPECT_EQ(cell("DBGrid41", 0, 4), QStringLiteral("SI_000007"));

    clickRow("DBGrid41", 0);
    dialogs.expectMessage(QStringLiteral("Task Module"),
                          QStringLiteral("Would you like to add all items to service?"),
                          Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Task Module"),
                          QStringLiteral("Service item has been successfully added!"));
    click("btnWOtowork");
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT GROUP_CONCAT(X, ';') FROM (SELECT S.NAME || '|' || S.VEHICLEID || '|' "
                  "|| S.DATE || '|' || CAST(S.ODOMETER AS INTEGER) || '|' || S.TYPE || '|' || "
                  "S.MID || '|' || (S.SID = I.ID) || (S.WOSID = I.ID) || '|' || S.WOID || '|' || "
                  "S.TECHNICIAN || '|' || CAST(S.LABORCOST AS INTEGER) AS X FROM SERVICE S JOIN "
                  "WOITEMS I ON I.SICODE = S.SICODE ORDER BY S.ID)")),
              QStringLiteral("Oil change|VAN-1|2026-03-04|1200|1|17|11|WO_000004|Ann Lee|120;"
                             "Brakes|VAN-1|2026-03-04|1200|1|17|11|WO_000004|Ann Lee|80"));
    EXPECT_EQ(query(QStringLiteral("SELECT SUM(SENT) FROM WOITEMS")), QStringLiteral("2"));
    EXPECT_EQ(query(QStringLiteral("SELECT INUSE FROM WORKORDER")), QStringLiteral("1"));
    EXPECT_FALSE(named<QPushButton>("btnWOtowork")->isEnabled());
    // The sent order takes no second run and no more tasks.
    clickRow("DBGrid41", 1);
    dialogs.expectMessage(QStringLiteral("Task Module"),
                          QStringLiteral("Work order is already in use or closed!"));
    click("btnWOtowork");
    showTab("pgworkorderlines", 0);
    clickRow("DBGrid40", 0);
    dialogs.expectMessage(QStringLiteral("Task Module"),
                          QStringLiteral("Work order is already in use or closed!"));
    click("btnAddtoWO");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM SERVICE")), QStringLiteral("2"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM WOITEMS")), QStringLiteral("2"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// With an open item the order is saved but stays open; once Update copied
// the closed services into the items it closes.
TEST_F(WorkOrderWindowTest, AnOrderWithAnOpenItemIsNotClosedUntilUpdateClosesIt) {
    writeVehicle();
    writeOrder();
    writeSentItems();
    exec("UPDATE SERVICE SET CLOSED=1 WHERE SID=21");
    openOrders();
    clickRow("DBGrid42", 0);
    type("dbwoname", QStringLiteral("Spring check 2026"));
    tick("dbwoclosed");
    dialogs.expectMessage(QStringLiteral("Work Order"),
                          QStringLiteral("This workorder has open task, so it can not be closed! "
                                         "Please close all task before closing the workorder!"));
    click("btnSaveWorkorder");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || COALESCE(CLOSED, 0) FROM WORKORDER")),
              QStringLiteral("Spring check 2026|0"));
    EXPECT_FALSE(named<QCheckBox>("dbwoclosed")->isChecked());

    // Update: each item takes its own service's state.
    clickRow("DBGrid42", 0);
    clickRow("DBGrid41", 0);
    click("btnWOUpdate");
    EXPECT_EQ(query(QStringLiteral("SELECT GROUP_CONCAT(COALESCE(CLOSED, '-'), '') FROM (SELECT "
                                   "CLOSED FROM WOITEMS ORDER BY ID)")),
              QStringLiteral("1-"));
    exec("UPDATE SERVICE SET CLOSED=1 WHERE SID=22");
    clickRow("DBGrid41", 1);
    click("btnWOUpdate");
    clickRow("DBGrid42", 0);
    tick("dbwoclosed");
    click("btnSaveWorkorder");
    EXPECT_EQ(query(QStringLiteral("SELECT CLOSED FROM WORKORDER")), QStringLiteral("1"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// An order with items is not deleted; a sent item is, after the user was
// told that its service stays.
TEST_F(WorkOrderWindowTest, AnOrderWithItemsIsNotDeleted) {
    writeVehicle();
    writeOrder();
    writeSentItems();
    openOrders();
    clickRow("DBGrid42", 0);
    dialogs.expectMessage(
        QStringLiteral("Work Order"),
        QStringLiteral("This workorder contains task, so it can not be deleted!"));
    click("btnDeleteWorkorder");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM WORKORDER")), QStringLiteral("1"));

    for (int item = 0; item < 2; ++item) {
        clickRow("DBGrid41", 0);
        dialogs.expectMessage(QStringLiteral("Work Order"),
                              QStringLiteral("This item has already been sent to the service "
                                             "module! If you want to delete this completely, you "
                                             "should delete from there as well!"));
        dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                              Dialogs::Yes);
        click("btnDeleteWOSI");
    }
    EXPECT_EQ(rowsDrawn("DBGrid41"), 0);
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM SERVICE WHERE MID=17")),
              QStringLiteral("2"));
    // Without items it goes.
    clickRow("DBGrid42", 0);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeleteWorkorder");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM WORKORDER")), QStringLiteral("0"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// What the Note page's "Create Workorder" asks of the window: the module
// opened and a new order begun with the note's values, which the user
// completes and saves.
TEST_F(WorkOrderWindowTest, AnOrderBegunFromANoteIsSavedWithItsOrigin) {
    writeVehicle();
    writeOrder();
    start(QSize(1280, 768));
    login();
    PageShell& shell = *window;
    RecordPage* page = shell.openAndBegin(
        {QStringLiteral("mbtn41"), QStringLiteral("tab24"),
         workorders::noteValues({12, QStringLiteral("Brake noise")}, QStringLiteral("Note"),
                                QDate::currentDate()),
         QStringLiteral("noteworkorderClick"), true});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page, window->page<WorkOrderPage>(u"tab24"));
    EXPECT_EQ(this->page(), QStringLiteral("tab24"));
    EXPECT_EQ(editText("dbwoname"), QStringLiteral("Brake noise"));
    EXPECT_TRUE(page->hasPendingEdits());
    click("btnSaveWorkorder");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || MID || '|' || SID || '|' || NOTE || "
                                   "'|' || VEHICLEID || '|' || COALESCE(ODOMETER, '-') FROM "
                                   "WORKORDER WHERE MID='16'")),
              QStringLiteral("Brake noise|16|12|Note 12|VAN-1|-"));
}

} // namespace
