#include "workorders/workorderpage.h"

#include "data/dataset.h"
#include "support/fakeshell.h"
#include "support/pagetest.h"

#include <QPushButton>

namespace {

// VAN-1's order 4 with one unsent item, and the task 7 that may be added.
class WorkOrderPageTest : public PageTest {
protected:
    WorkOrderPageTest() {
        working().vehicle = QStringLiteral("VAN-1");
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
             "INSERT INTO WORKORDER (ID, WOID, NAME, VEHICLEID, DATE) VALUES "
             "(4, 'WO_000004', 'Spring check', 'VAN-1', '2026-03-04');"
             "INSERT INTO WOITEMS (ID, WOID, SID, SICODE, SINAME) VALUES "
             "(21, 'WO_000004', 4, 'SI_000007', 'Oil change');"
             "INSERT INTO SERVICEITEM (ID, CODE, NAME, ACTIVE, TASKTYPE) VALUES "
             "(7, 'SI_000007', 'Oil change', 1, 1)");
    }

    // Opens the page on the vehicle's orders with the order and its item
    // and the task list current, as the user leaves them by clicking.
    void openPage(const QString& rights) {
        openProgram({"tblWorkOrder", "qryWorkorder", "tblService"});
        context->session.UserRights = rights;
        page = std::make_unique<WorkOrderPage>(*context, shell);
        clickGridRow(*page->grid(), 0);
        page->btnLoadServiceItemClick();
        clickGridRow(*page->DBGrid40, 0);
        clickGridRow(*page->DBGrid41, 0);
    }
    QString counts() {
        return query(QStringLiteral("SELECT (SELECT COUNT(*) FROM WORKORDER) || '|' || (SELECT "
                                    "COUNT(*) FROM WOITEMS) || '|' || (SELECT COUNT(*) FROM "
                                    "SERVICE) || '|' || (SELECT COALESCE(INUSE, 0) FROM "
                                    "WORKORDER)"));
    }

    FakeShell shell;
    std::unique_ptr<WorkOrderPage> page;
};

// Each handler that writes tests the user's right first; a refused one
// writes nothing.
TEST_F(WorkOrderPageTest, EachHandlerThatWritesTestsTheRightFirst) {
    const struct {
        const char* rights;
        void (WorkOrderPage::*handler)();
        const char* text;
    } cases[] = {
        {",S,D,", &WorkOrderPage::btnAddtoWOClick, "You have no right to create!"},
        {",S,D,", &WorkOrderPage::btnWOtoworkClick, "You have no right to create!"},
        {",N,S,", &WorkOrderPage::btnDeleteWOSIClick, "You have no right to delete!"},
        // The order has an item, yet the missing right is what the user hears.
        {",N,S,", &WorkOrderPage::btnDeleteClick, "You have no right to delete!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        openPage(QString::fromLatin1(c.rights));
        dialogs.expectMessage(QStringLiteral("Permission checking"), QString::fromUtf8(c.text));
        ((*page).*c.handler)();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(counts(), QStringLiteral("1|1|0|0"));
        page.reset();
        context.reset();
    }
}

// A closed order keeps its items and takes no more.
TEST_F(WorkOrderPageTest, AClosedOrderKeepsItsItemsAndTakesNoMore) {
    exec("UPDATE WORKORDER SET CLOSED=1");
    openPage({});
    dialogs.expectMessage(QStringLiteral("Work Order"),
                          QStringLiteral("This workorder has already been closed, so this item "
                                         "can not be deleted!"));
    page->btnDeleteWOSIClick();
    dialogs.expectMessage(QStringLiteral("Task Module"),
                          QStringLiteral("Work order is already in use or closed!"));
    page->btnAddtoWOClick();
    dialogs.expectMessage(QStringLiteral("Task Module"),
                          QStringLiteral("Work order is already in use or closed!"));
    page->btnWOtoworkClick();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(counts(), QStringLiteral("1|1|0|0"));
    EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("btnAddtoWO"))->isEnabled());
}

// Sending re-reads the order: an edit not yet saved is dropped only when the
// user agrees, and kept (nothing sent) otherwise.
TEST_F(WorkOrderPageTest, SendingAsksBeforeDroppingAnUnsavedEdit) {
    openPage({});
    typeText(*page, "dbwoname", QStringLiteral("Renamed"));
    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::No);
    page->btnWOtoworkClick();
    EXPECT_EQ(counts(), QStringLiteral("1|1|0|0"));
    EXPECT_TRUE(page->hasPendingEdits());

    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Task Module"), {}, Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Task Module"),
                          QStringLiteral("Service item has been successfully added!"));
    page->btnWOtoworkClick();
    EXPECT_EQ(counts(), QStringLiteral("1|1|1|1"));
    EXPECT_EQ(query(QStringLiteral("SELECT NAME FROM WORKORDER")), QStringLiteral("Spring check"));
    EXPECT_EQ(page->dataset().value(u"INUSE").toInt64(0), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
