// Parts and labor on a service, the Parts Used page and the Material page as
// the user meets them: logged in, opened through the ribbon, in the real
// main window.
#include "app/workarea.h"
#include "support/windowtest.h"
#include "ui/widgets/lookupcombo.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class ServicePartsWindowTest : public WindowTest {
protected:
    // VAN-1 (reading 1000) with a service of 2024-03-01 at 85 000, a batch of
    // 5 filters for every vehicle (warranty 365 days and 20 000), a batch of
    // another vehicle and a labor task.
    void writeFleet() {
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('VAN-2', 1);"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 1000, '2026-01-01', 'Fuel');"
             "INSERT INTO SERVICE (ID, VEHICLEID, NAME, DATE, ODOMETER, CLOSED) VALUES "
             "(1, 'VAN-1', 'Filters', '2024-03-01', 85000, 0);"
             "INSERT INTO PART (PARTNUMBER, NAME, PART, MATERIAL, FLUID, ACTIVE) VALUES "
             "('PRT_1', 'Filter', 1, 0, 0, 1), ('PRT_2', 'Oil', 0, 1, 1, 1);"
             "INSERT INTO PARTINVENTORY (ID, PARTNUMBER, NAME, INSTOCK, UNITPRICE, USEUP, "
             "WARRANTYDAY, WARRANTYODO, FUEL, PARTKIT) VALUES "
             "(7, 'PRT_1', 'Filter', 5, 12.5, '*', 365, 20000, 0, 0),"
             "(8, 'PRT_2', 'Oil', 9, 4, 'VAN-2', NULL, NULL, 0, 0);"
             "INSERT INTO SERVICEITEM (ID, CODE, NAME, STDHOUR, STDLABRPRICE, TOTALLABPRICE, "
             "TASKTYPE, ACTIVE) VALUES (3, 'SI_3', 'Change filter', 1, 40, 40, 3, 1)");
    }
};

TEST_F(ServicePartsWindowTest, AServiceTakesTwoOfABatchOfFiveAndIsRefusedMoreThanIsLeft) {
    writeFleet();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn38");
    ASSERT_EQ(page(), QStringLiteral("tab9"));
    clickRow("DBGrid9", 0);
    showSheet("PageControl4", "TabSheet11");
    click("btnLoadServiceParts");
    // Only the batch meant for every vehicle is offered to VAN-1.
    ASSERT_EQ(rowsDrawn("DBGrid36"), 1);
    EXPECT_FALSE(named<QPushButton>("btnAddServiceParts")->isEnabled());
    clickRow("DBGrid36", 0);

    dialogs.expectInput(QStringLiteral("2"));
    dialogs.expectMessage(QStringLiteral("Part Module"),
                          QStringLiteral("Part has been successfully added!"));
    click("btnAddServiceParts");
    EXPECT_EQ(query(QStringLiteral("SELECT INSTOCK FROM PARTINVENTORY WHERE ID=7")),
              QStringLiteral("3"));
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT COUNT(*) || '|' || SID || '|' || PIID || '|' || QUANTITY || '|' || "
                  "TOTALPRICE || '|' || WARRANTYDAY || '|' || WARRANTYODO || '|' || VEHICLEID "
                  "FROM PARTUSED")),
              QStringLiteral("1|1|7|2.0|25.0|2025-03-01|105000.0|VAN-1"));
    // The line is listed under the service and summed.
    showSheet("PageControl4", "TabSheet12");
    EXPECT_EQ(rowsDrawn("DBGrid37"), 1);
    EXPECT_EQ(editText("totalcost4"), decimal("25.00"));

    // Four more than the three left: refused, nothing written.
    showSheet("PageControl4", "TabSheet11");
    clickRow("DBGrid36", 0);
    dialogs.expectInput(QStringLiteral("4"));
    dialogs.expectMessage(QStringLiteral("Part Module"),
                          QStringLiteral("There is no enough parts in stock!"));
    click("btnAddServiceParts");
    // An empty quantity is missing data; a cancelled box does nothing.
    dialogs.expectInput(QStringLiteral(" "));
    dialogs.expectMessage(QStringLiteral("Part Module"), QStringLiteral("Missing data"));
    click("btnAddServiceParts");
    dialogs.expectInput(std::nullopt);
    click("btnAddServiceParts");
    EXPECT_EQ(query(QStringLiteral("SELECT INSTOCK FROM PARTINVENTORY WHERE ID=7")),
              QStringLiteral("3"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTUSED")), QStringLiteral("1"));

    // A closed service takes no part.
    exec("UPDATE SERVICE SET CLOSED=1");
    click("btnRefreshService");
    clickRow("DBGrid9", 0);
    clickRow("DBGrid36", 0);
    dialogs.expectMessage(QStringLiteral("Service"),
                          QStringLiteral("This service has already been closed, so part can "
                                         "not be added!"));
    click("btnAddServiceParts");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTUSED")), QStringLiteral("1"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(ServicePartsWindowTest, ALaborLinesTotalIsOnTheServicesSums) {
    writeFleet();
    exec("INSERT INTO PEOPLE (FULLNAME, ACTIVE, TECHNICIAN, LABORRATE) VALUES "
         "('Tom', 1, 1, 30)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn38");
    clickRow("DBGrid9", 0);
    showSheet("PageControl4", "TabSheet57");
    click("btnLoadLaborTasks");
    ASSERT_EQ(rowsDrawn("DBGrid67"), 1);
    clickRow("DBGrid67", 0);
    dialogs.expectMessage(QStringLiteral("Labor"),
                          QStringLiteral("Are you ure to add this labor to the service?"),
                          Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Labor"),
                          QStringLiteral("Labor has been successfully added!"));
    click("btnAddLaborTask");
    showSheet("PageControl4", "TabSheet58");
    ASSERT_EQ(rowsDrawn("DBGrid68"), 1);
    EXPECT_EQ(editText("totalcost6"), decimal("40.00"));
    // Without a stored labor cost there is nothing to compare: no lamp.
    EXPECT_FALSE(named<QLabel>("costproblem5")->isVisibleTo(window.get()));

    // Done by an employee: his rate, 2.5 billable units, the total, saved.
    clickRow("DBGrid68", 0);
    auto* employee = named<QRadioButton>("dbservicelabordoneby_2");
    ASSERT_NE(employee, nullptr);
    employee->click();
    settle();
    pick("dbservicelabordonebyname", QStringLiteral("Tom"));
    EXPECT_EQ(editText("dbservicelaborrate"), QStringLiteral("30"));
    type("dbservicebillableunit", decimal("2.5"));
    click("btncalcservicecost1");
    EXPECT_EQ(editText("dbservicetotal"), decimal("75.00"));
    click("btnSaveServiceLabor");
    EXPECT_EQ(query(QStringLiteral("SELECT DONEBY || '|' || DONEBYNAME || '|' || STDLABRPRICE || "
                                   "'|' || STDHOUR || '|' || TOTALLABPRICE FROM LABORUSED")),
              QStringLiteral("2|Tom|30.0|2.5|75.0"));
    clickRow("DBGrid9", 0);
    EXPECT_EQ(editText("totalcost6"), decimal("75.00"));
}

// A stored labor line chosen again offers the names of the kind it was done
// by, partners with a garage or technicians, as toggling the choice would.
TEST_F(ServicePartsWindowTest, AStoredLaborLineOffersTheNamesOfItsDoneBy) {
    writeFleet();
    exec("INSERT INTO PEOPLE (FULLNAME, ACTIVE, TECHNICIAN) VALUES ('Tom', 1, 1), "
         "('Ann', 1, 0);"
         "INSERT INTO PARTNER (NAME, ACTIVE, GARAGE) VALUES ('Quick Garage', 1, 1), "
         "('Paper Shop', 1, 0);"
         "INSERT INTO LABORUSED (SID, CODE, NAME, STDLABRPRICE, STDHOUR, TOTALLABPRICE, "
         "DONEBY, DONEBYNAME, VEHICLEID) VALUES "
         "(1, 'SI_3', 'Change filter', 40, 1, 40, '1', 'Quick Garage', 'VAN-1'),"
         "(1, 'SI_3', 'Check brakes', 30, 1, 30, '2', 'Tom', 'VAN-1')");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn38");
    clickRow("DBGrid9", 0);
    showSheet("PageControl4", "TabSheet58");
    ASSERT_EQ(rowsDrawn("DBGrid68"), 2);
    auto* names = named<LookupCombo>("dbservicelabordonebyname");
    ASSERT_NE(names, nullptr);
    const struct {
        const char* line;
        const char* shown;
        QStringList offered;
    } cases[] = {
        {"Change filter", "Quick Garage", {QStringLiteral("Quick Garage")}},
        {"Check brakes", "Tom", {QStringLiteral("Tom")}},
        {"Change filter", "Quick Garage", {QStringLiteral("Quick Garage")}},
    };
    for (const auto& c : cases) {
        clickRow("DBGrid68", rowOf("DBGrid68", QString::fromLatin1(c.line)));
        EXPECT_EQ(names->currentText(), QString::fromLatin1(c.shown)) << c.line;
        EXPECT_EQ(names->offered(), c.offered) << c.line;
    }
    // Filling the list leaves the line as it was read: nothing to save.
    EXPECT_FALSE(named<QPushButton>("btnSaveServiceLabor")->isEnabled());
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A text that is no number in the program's format is the user's to mend:
// the "=" buttons of the lines tell it in plain words under "User input",
// naming the field as the form shows it, never with the error report; the
// field the button fills and the stored line keep what they held.
TEST_F(ServicePartsWindowTest, TheLineCalculatorsRefuseABadAmountNamingItsField) {
    writeFleet();
    exec("INSERT INTO PARTUSED (SID, PIID, PARTNUMBER, NAME, QUANTITY, UNITPRICE, TAXABLE, "
         "TAXPERCENT, SELLINGPRICE, TOTALPRICE, FUEL, VEHICLEID) VALUES "
         "(1, 7, 'PRT_1', 'Filter', 2, 10, 1, 20, 12, 24, 0, 'VAN-1');"
         "INSERT INTO LABORUSED (SID, CODE, NAME, STDLABRPRICE, STDHOUR, TOTALLABPRICE, "
         "VEHICLEID) VALUES (1, 'SI_3', 'Change filter', 40, 1, 40, 'VAN-1')");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn38");
    clickRow("DBGrid9", 0);
    const struct {
        const char* sheet;
        RefusedAmount amount;
    } cases[] = {
        {"TabSheet58",
         {"DBGrid68", "btnCancelServiceLabor", "dbservicebillableunit", "1,5",
          "btncalcservicecost1", "dbservicetotal",
          R"(Incorrect value in "Billable Unit": "1,5"! Please use this format: 1234.5)"}},
        {"TabSheet58",
         {"DBGrid68", "btnCancelServiceLabor", "dbservicelaborrate", "forty", "btncalcservicecost1",
          "dbservicetotal",
          R"(Incorrect value in "Labor Rate": "forty"! Please use this format: 1234.5)"}},
        {"TabSheet12",
         {"DBGrid37", "btnCancelServicePart", "dbserviceparttaxpercent", "20,5",
          "btncalcservicecost2", "dbservicepartsellingprice",
          R"(Incorrect value in "Tax %": "20,5"! Please use this format: 1234.5)"}},
        {"TabSheet12",
         {"DBGrid37", "btnCancelServicePart", "dbservicepartdefaultprice", "ten",
          "btncalcservicecost2", "dbservicepartsellingprice",
          R"(Incorrect value in "Default Price": "ten"! Please use this format: 1234.5)"}},
        {"TabSheet12",
         {"DBGrid37", "btnCancelServicePart", "dbservicepartsellingprice", "12,5",
          "btncalcservicecost3", "dbserviceparttotalprice",
          R"(Incorrect value in "Selling Price": "12,5"! Please use this format: 1234.5)"}},
    };
    for (const auto& c : cases) {
        showSheet("PageControl4", c.sheet);
        expectRefused(c.amount);
    }
    EXPECT_EQ(query(QStringLiteral("SELECT (SELECT SELLINGPRICE || '|' || TOTALPRICE FROM "
                                   "PARTUSED) || '|' || (SELECT TOTALLABPRICE FROM LABORUSED)")),
              QStringLiteral("12.0|24.0|40.0"));
}

// A line list shows its service's first line with Delete and Refresh on, as
// a click on it would: when the sheet is first shown, and again each time it
// is shown after its own Refresh turned them off.
TEST_F(ServicePartsWindowTest, ALineListShowsItsFirstLineWithDeleteAndRefreshOn) {
    writeFleet();
    exec("INSERT INTO PARTUSED (SID, PIID, PARTNUMBER, NAME, QUANTITY, FUEL, VEHICLEID) VALUES "
         "(1, 7, 'PRT_1', 'Filter', 1, 0, 'VAN-1');"
         "INSERT INTO LABORUSED (SID, CODE, NAME, VEHICLEID) VALUES "
         "(1, 'SI_3', 'Change filter', 'VAN-1')");
    const struct {
        const char* sheet;
        const char* grid;
        const char* record;
    } cases[] = {{"TabSheet12", "DBGrid37", "ServicePart"},
                 {"TabSheet58", "DBGrid68", "ServiceLabor"}};
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn38");
    clickRow("DBGrid9", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const QByteArray record(c.record);
        const auto on = [this, &record](const char* verb) {
            const QByteArray name = "btn" + QByteArray(verb) + record;
            auto* b = named<QPushButton>(name.constData());
            return b && b->isEnabled();
        };
        showSheet("PageControl4", c.sheet);
        ASSERT_EQ(rowsDrawn(c.grid), 1);
        EXPECT_TRUE(on("Delete"));
        EXPECT_TRUE(on("Refresh"));
        EXPECT_FALSE(on("Save"));
        EXPECT_FALSE(on("Cancel"));

        click(("btnRefresh" + record).constData());
        showSheet("PageControl4", "TabSheet11");
        showSheet("PageControl4", c.sheet);
        EXPECT_TRUE(on("Delete"));
        EXPECT_TRUE(on("Refresh"));
    }
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(ServicePartsWindowTest, PartsUsedAndMaterialPagesDrawTheVehiclesLines) {
    writeFleet();
    exec("INSERT INTO SERVICE (ID, VEHICLEID, NAME, DATE, ODOMETER) VALUES "
         "(2, 'VAN-2', 'Oil', '2026-02-01', 10);"
         "INSERT INTO PARTUSED (SID, VEHICLEID, PARTNUMBER, NAME, QUANTITY, FUEL) VALUES "
         "(1, 'VAN-1', 'PRT_1', 'Filter', 1, 0), (1, 'VAN-1', 'PRT_2', 'Oil', 4, 0),"
         "(2, 'VAN-2', 'PRT_2', 'Oil', 5, 0)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn40");
    ASSERT_EQ(page(), QStringLiteral("tb30"));
    EXPECT_TRUE(named<QCheckBox>("partusedfilter")->isChecked());
    EXPECT_EQ(rowsDrawn("DBGrid35"), 2);
    // Every vehicle's lines when the box is unticked.
    named<QCheckBox>("partusedfilter")->click();
    settle();
    EXPECT_EQ(rowsDrawn("DBGrid35"), 3);
    named<QCheckBox>("partusedfilter")->click();
    settle();
    EXPECT_EQ(rowsDrawn("DBGrid35"), 2);

    // Deleting a line warns of the stock first; No keeps it.
    clickRow("DBGrid35", 0);
    dialogs.expectMessage(QStringLiteral("Part Module"), {});
    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::No);
    click("btnDeletePartUsed");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTUSED")), QStringLiteral("3"));

    named<QPushButton>("btnHome24")->click();
    settle();
    clickRibbon("mbtn42");
    ASSERT_EQ(page(), QStringLiteral("tab31"));
    EXPECT_EQ(rowsDrawn("DBGrid39"), 0);
    click("btnMaterial");
    ASSERT_EQ(rowsDrawn("DBGrid39"), 1);
    click("btnPart");
    ASSERT_EQ(rowsDrawn("DBGrid39"), 1);
    EXPECT_EQ(named<QTableView>("DBGrid39")->model()->index(0, 4).data().toString(),
              QStringLiteral("Filter"));
}

// The period and threshold of the recurring-parts check are settings
// controls: the page shows what the settings hold, and a typed value goes
// through the settings controls into the settings file.
TEST_F(ServicePartsWindowTest, TheRecurringPartsEditsAreSettingsControls) {
    writeFleet();
    ini().set(keys::RecurrPartCheckDay, QStringLiteral("30"));
    Tmainfrm& w = start(QSize(1280, 768));
    login();
    clickRibbon("mbtn40");
    ASSERT_EQ(page(), QStringLiteral("tb30"));
    EXPECT_EQ(editText("edtlastdays"), QStringLiteral("30"));
    EXPECT_EQ(editText("edtrepeated"), QStringLiteral("5"));

    type("edtlastdays", QStringLiteral("90"));
    EXPECT_EQ(w.settings().text("edtlastdays"), QStringLiteral("90"));
    EXPECT_EQ(context->ini.get(keys::RecurrPartCheckDay), QStringLiteral("90"));
    EXPECT_EQ(ini().get(keys::RecurrPartCheckDay), QStringLiteral("90"));

    // A value the settings take elsewhere shows when the page is shown again.
    named<QPushButton>("btnHome24")->click();
    settle();
    w.settings().setText("edtrepeated", QStringLiteral("7"));
    clickRibbon("mbtn40");
    EXPECT_EQ(editText("edtrepeated"), QStringLiteral("7"));
    EXPECT_EQ(context->ini.get(keys::RecurrPartRepeated), QStringLiteral("7"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
