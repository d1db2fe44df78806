// The Service page's states as the user meets them: the "in warranty" lock
// of the total, the cost lamps with the cost control switched off, a grid
// click while a new service is open, a saved service that drops out of the
// status filter, and the deletion of part and labor lines.
#include "app/workarea.h"
#include "base/settingskeys.h"
#include "support/windowtest.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class ServiceStateWindowTest : public WindowTest {
protected:
    // VAN-1 (reading 1000) with two services: "Filters" whose stored costs
    // match its lines (a part line of 25 from batch 7, a labor line of 40),
    // and "Brakes" whose stored part cost of 100 differs from its line of 60.
    void writeServices() {
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 1000, '2026-01-01', 'Fuel');"
             "INSERT INTO SERVICE (ID, VEHICLEID, NAME, DATE, ODOMETER, PARTCOST, LABORCOST, "
             "TOTALCOST, CLOSED) VALUES "
             "(1, 'VAN-1', 'Filters', '2026-01-10', 900, 25, 40, 65, 0),"
             "(2, 'VAN-1', 'Brakes', '2026-02-10', 950, 100, NULL, 100, 0);"
             "INSERT INTO PART (PARTNUMBER, NAME, PART, ACTIVE) VALUES ('PRT_1', 'Filter', 1, 1);"
             "INSERT INTO PARTINVENTORY (ID, PARTNUMBER, NAME, INSTOCK, UNITPRICE, USEUP, FUEL, "
             "PARTKIT) VALUES (7, 'PRT_1', 'Filter', 3, 12.5, '*', 0, 0);"
             "INSERT INTO PARTUSED (SID, PIID, PARTNUMBER, NAME, QUANTITY, TOTALPRICE, FUEL, "
             "VEHICLEID) VALUES (1, 7, 'PRT_1', 'Filter', 2, 25, 0, 'VAN-1'),"
             "(2, 7, 'PRT_1', 'Filter', 1, 60, 0, 'VAN-1');"
             "INSERT INTO LABORUSED (SID, CODE, NAME, TOTALLABPRICE, VEHICLEID) VALUES "
             "(1, 'SI_3', 'Change filter', 40, 'VAN-1')");
    }
    void openServices() {
        openPage("mbtn38", "tab9");
        ASSERT_EQ(rowsDrawn("DBGrid9"), 2);
    }
    bool lampShown(const char* lamp) const {
        return named<QLabel>(lamp)->isVisibleTo(window.get());
    }
};

// Ticking "in warranty" while editing makes the total 0 and locks it;
// unticking unlocks it and the 0 stays. Save stores both.
TEST_F(ServiceStateWindowTest, InWarrantyZeroesAndLocksTheTotal) {
    writeServices();
    openServices();
    clickRow("DBGrid9", 0);
    ASSERT_EQ(editText("dbservicename"), QStringLiteral("Filters"));
    ASSERT_TRUE(enabled("dbservicetotalcost"));

    named<QCheckBox>("dbserviceinwarranty")->click();
    settle();
    EXPECT_EQ(editText("dbservicetotalcost"), QStringLiteral("0"));
    EXPECT_FALSE(enabled("dbservicetotalcost"));
    EXPECT_TRUE(enabled("btnSaveService"));
    EXPECT_TRUE(enabled("btnCancelService"));

    named<QCheckBox>("dbserviceinwarranty")->click();
    settle();
    EXPECT_TRUE(enabled("dbservicetotalcost"));
    EXPECT_EQ(editText("dbservicetotalcost"), QStringLiteral("0"));

    named<QCheckBox>("dbserviceinwarranty")->click();
    settle();
    click("btnSaveService");
    EXPECT_EQ(query(QStringLiteral("SELECT INWARRANTY || '|' || TOTALCOST FROM SERVICE "
                                   "WHERE ID=1")),
              QStringLiteral("1|0.0"));
    // Selected again, a service in warranty keeps its total locked.
    clickRow("DBGrid9", 1);
    EXPECT_TRUE(enabled("dbservicetotalcost"));
    clickRow("DBGrid9", 0);
    EXPECT_FALSE(enabled("dbservicetotalcost"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// With the cost control on, only the service whose stored cost differs from
// its lines shows the lamp; with it off, a service first selected shows none.
TEST_F(ServiceStateWindowTest, TheCostLampFollowsTheCostControlSetting) {
    writeServices();
    const struct {
        bool control;
        bool lampOnBrakes;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        ini().set(keys::TotalCostControl, c.control);
        openServices();
        clickRow("DBGrid9", 0);
        EXPECT_FALSE(lampShown("costproblem4"));
        EXPECT_FALSE(enabled("btnCostUpdate4"));
        clickRow("DBGrid9", 1);
        EXPECT_EQ(editText("totalcost4"), decimal("60.00"));
        EXPECT_EQ(lampShown("costproblem4"), c.lampOnBrakes);
        EXPECT_EQ(enabled("btnCostUpdate4"), c.lampOnBrakes);
        window.reset();
        context.reset();
    }
}

// While a new service is open, a click on another row keeps the new one.
TEST_F(ServiceStateWindowTest, AGridClickWhileANewServiceIsOpenStaysOnIt) {
    writeServices();
    openServices();
    click("btnNewService");
    type("dbservicename", QStringLiteral("Wipers"));
    clickRow("DBGrid9", 0);
    EXPECT_EQ(editText("dbservicename"), QStringLiteral("Wipers"));
    EXPECT_TRUE(enabled("btnSaveService"));
    type("dbservicedate", shownDate(2026, 3, 4));
    type("dbserviceodometer", QStringLiteral("980"));
    click("btnSaveService");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM SERVICE WHERE NAME='Wipers'")),
              QStringLiteral("1"));
    EXPECT_EQ(query(QStringLiteral("SELECT NAME FROM SERVICE WHERE ID=1")),
              QStringLiteral("Filters"));
}

// Closing a service while only open ones are listed: the save drops the
// filter and says so, and the whole list is shown again.
TEST_F(ServiceStateWindowTest, ASavedServiceHiddenByTheStatusFilterLiftsIt) {
    writeServices();
    openServices();
    named<QRadioButton>("inactive13")->click();
    settle();
    ASSERT_EQ(rowsDrawn("DBGrid9"), 2);
    clickRow("DBGrid9", 1);
    ASSERT_EQ(editText("dbservicename"), QStringLiteral("Brakes"));
    named<QCheckBox>("dbserviceclosed")->click();
    settle();
    dialogs.expectMessage(QStringLiteral("Application"),
                          QStringLiteral("Record visibility changed, so filtering has been "
                                         "disabled!"));
    click("btnSaveService");
    EXPECT_EQ(query(QStringLiteral("SELECT CLOSED FROM SERVICE WHERE ID=2")), QStringLiteral("1"));
    EXPECT_TRUE(named<QRadioButton>("all13")->isChecked());
    EXPECT_EQ(rowsDrawn("DBGrid9"), 2);
    EXPECT_TRUE(named<QRadioButton>("inactive13")->isEnabled());
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Deleting a part line warns of the stock first and gives nothing back;
// deleting the last labor line leaves the labor cost, so the lamp lights.
TEST_F(ServiceStateWindowTest, DeletedLinesLeaveTheStockAndTheStoredCosts) {
    writeServices();
    openServices();
    clickRow("DBGrid9", 0);
    EXPECT_FALSE(lampShown("costproblem5"));

    showSheet("PageControl4", "TabSheet12");
    clickRow("DBGrid37", 0);
    dialogs.expectMessage(QStringLiteral("Part Module"),
                          QStringLiteral("This operation is not recommended, because deletion "
                                         "will cause incorrect part stock! Do not forget to "
                                         "correct the part stock after deletion!"));
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeleteServicePart");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTUSED WHERE SID=1")),
              QStringLiteral("0"));
    EXPECT_EQ(query(QStringLiteral("SELECT INSTOCK FROM PARTINVENTORY WHERE ID=7")),
              QStringLiteral("3"));

    showSheet("PageControl4", "TabSheet58");
    clickRow("DBGrid68", 0);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeleteServiceLabor");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM LABORUSED")), QStringLiteral("0"));
    EXPECT_EQ(query(QStringLiteral("SELECT PARTCOST || '|' || LABORCOST FROM SERVICE "
                                   "WHERE ID=1")),
              QStringLiteral("25.0|40.0"));

    clickRow("DBGrid9", 1);
    clickRow("DBGrid9", 0);
    EXPECT_EQ(editText("totalcost4"), QStringLiteral("0"));
    EXPECT_EQ(editText("totalcost6"), QStringLiteral("0"));
    EXPECT_TRUE(lampShown("costproblem4"));
    EXPECT_TRUE(lampShown("costproblem5"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
