// The task catalogue and the recurring tasks as the user meets them: logged
// in, opened through the ribbon, in the real main window.
#include "app/workarea.h"
#include "support/qtprinters.h"
#include "support/windowtest.h"

#include <QRadioButton>

namespace {

// In contrast to the page tests, no working vehicle or odometer is set by hand. Both have to come
// from the rows below by way of the login, so the tests also cover that path.
class TaskWindowTest : public WindowTest {
protected:
    // VAN-1 with a reading of 56 000, picked on the Main page at login; the
    // tasks Oil change (service) and Fitting (labor); the recurring oil
    // change of VAN-1, next due on 2024-08-28 at 57 000, every 180 days and
    // 15 000.
    TaskWindowTest() {
        // Eight days before the recurring task is due. The clock is set before the window starts,
        // so every date the panels prefill is 2024-08-20.
        clock.set(QDateTime(QDate(2024, 8, 20), QTime(9, 0, 0)));
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 56000, '2024-08-01', 'Fuel');"
             "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('28', 'Engine', 1);"
             "INSERT INTO SERVICEITEM (ID, CODE, NAME, CATEGORY, STDHOUR, STDLABRPRICE, "
             "TOTALLABPRICE, TASKTYPE, ACTIVE) VALUES "
             "(1, 'SI_000001', 'Oil change', 'Engine', 2.5, 32, 80, 1, 1),"
             "(2, 'SI_000002', 'Fitting', NULL, 1, 40, 40, 3, 1);"
             "INSERT INTO MAINTENANCE (ID, SICODE, SINAME, VEHICLEID, NAME, FREQDAY, FREQODO, "
             "NEXTDATE, NEXTODO, LABORCOST, TASKTYPE, ACTIVE) VALUES "
             "(7, 'SI_000001', 'Oil change', 'VAN-1', 'Oil change/Engine (VAN-1)', 180, 15000, "
             "'2024-08-28', 57000, 80, 1, 1)");
    }
};

TEST_F(TaskWindowTest, TheCatalogueListsTheTasksAndPerformsOneForTheVehicle) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn19");
    ASSERT_EQ(page(), QStringLiteral("tab29"));
    // Asserted, as the cells and rows addressed below exist only if both tasks are drawn.
    ASSERT_EQ(rowsDrawn("DBGrid34"), 2);
    EXPECT_EQ(cell("DBGrid34", 0, 1), QStringLiteral("SI_000001"));
    EXPECT_EQ(cell("DBGrid34", 0, 7), QStringLiteral("80"));

    // Fitting is labor, which makes neither a service nor an expense, so the row can be shown and
    // edited but not performed.
    clickRow("DBGrid34", 1);
    EXPECT_EQ(editText("dbserviceitemname"), QStringLiteral("Fitting"));
    EXPECT_FALSE(named<QPushButton>("btnCreateService")->isEnabled());

    clickRow("DBGrid34", 0);
    EXPECT_EQ(editText("dbserviceitemname"), QStringLiteral("Oil change"));
    EXPECT_EQ(editText("dbserviceitemcategory"), QStringLiteral("Engine"));
    click("btnCreateService");
    EXPECT_TRUE(named<QWidget>("pnMakeService1")->isVisible());
    // The odometer is prefilled with 56 000, the reading stored by the fixture and taken up at
    // login.
    EXPECT_EQ(editText("edMakeServiceOdometer1"), QStringLiteral("56000"));
    // Raised above 56 000, because an unchanged odometer would add no reading and leave the checks
    // of ODOREADING and of the odometer box below with nothing to find.
    type("edMakeServiceOdometer1", QStringLiteral("56500"));
    // Scripted before the click that opens the dialog, as in all these tests. The empty text
    // leaves the wording of the message unchecked.
    dialogs.expectMessage(QStringLiteral("Task Module"), {});
    click("btnCreateServiceOK1");
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID || '|' || DATE || '|' || NAME || '|' || MID "
                                   "|| '|' || SID || '|' || LABORCOST FROM SERVICE")),
              QStringLiteral("VAN-1|2024-08-20|Oil change|14|1|80.0"));
    EXPECT_EQ(query(QStringLiteral("SELECT SOURCE FROM ODOREADING WHERE ODOMETER = 56500")),
              QStringLiteral("Service"));
    // The odometer box of the main window follows the new reading at once, without the vehicle
    // being picked again.
    EXPECT_EQ(editText("odometer"), QStringLiteral("56500"));
    // isVisible can be used here because the window is really shown; the page tests have to ask
    // with isVisibleTo.
    EXPECT_FALSE(named<QWidget>("pnMakeService1")->isVisible());
    EXPECT_TRUE(named<QTableView>("DBGrid34")->isEnabled());
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(TaskWindowTest, PerformingARecurringTaskWritesTheServiceWithTheNewNextValues) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn39");
    ASSERT_EQ(page(), QStringLiteral("tab28"));
    ASSERT_EQ(rowsDrawn("DBGrid38"), 1);
    EXPECT_EQ(cell("DBGrid38", 0, 3), QStringLiteral("Oil change/Engine (VAN-1)"));
    clickRow("DBGrid38", 0);
    EXPECT_EQ(editText("dbmaintenancename"), QStringLiteral("Oil change/Engine (VAN-1)"));
    EXPECT_EQ(editText("dbmaintenancenextodo"), QStringLiteral("57000"));
    EXPECT_TRUE(named<QRadioButton>("tt7")->isChecked());

    click("btnCreateService1");
    // Only the odometer is typed. The date in the panel is the prefilled 2024-08-20, which is
    // where DATE and LASTDATE below come from.
    type("edMakeServiceOdometer", QStringLiteral("56800"));
    dialogs.expectMessage(QStringLiteral("Task Module"),
                          QStringLiteral("Selected task has been successfully added! Please "
                                         "check the details in the target module!"));
    click("btnCreateServiceOK");
    // 57 000 is the value the task was due at before it was performed, although the schedule
    // already stands at 71 800 when this is read.
    EXPECT_EQ(query(QStringLiteral("SELECT DATE || '|' || ODOMETER || '|' || PMCODE || '|' || MID "
                                   "|| '|' || SID || '|' || DUEODOMETER FROM SERVICE")),
              QStringLiteral("2024-08-20|56800.0|PM-7|15|7|57000.0"));
    // 2024-08-20 plus 180 days is 2025-02-16, and 56 800 plus 15 000 is 71 800: the schedule
    // counts from the values entered.
    EXPECT_EQ(query(QStringLiteral("SELECT LASTDATE || '|' || LASTODO || '|' || NEXTDATE || '|' "
                                   "|| NEXTODO FROM MAINTENANCE")),
              QStringLiteral("2024-08-20|56800.0|2025-02-16|71800.0"));
    EXPECT_EQ(editText("odometer"), QStringLiteral("56800"));
    // The grid and the edit field both show the new value, so the page has reread the row after
    // the write and kept it selected.
    EXPECT_EQ(cell("DBGrid38", 0, 7), QStringLiteral("71800"));
    EXPECT_EQ(editText("dbmaintenancenextodo"), QStringLiteral("71800"));

    // The Service page lists the new service.
    clickRibbon("mbtn38");
    // The one service in the database is the one just written, so a list drawn from older data
    // would show no row.
    ASSERT_EQ(rowsDrawn("DBGrid9"), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A page left with its task panel open comes back with the panel closed and
// its grid free, whichever way it was left.
TEST_F(TaskWindowTest, LeavingClosesTheTaskPanels) {
    start(QSize(1280, 768));
    login();
    // The catalogue page is listed twice because it has two panels, one to perform a task and one
    // to make a recurring task. Row 0 is an active service on both pages, so the button that opens
    // the panel is on.
    const struct {
        const char* ribbon;
        const char* page;
        const char* grid;
        const char* openPanel;
        const char* panel;
    } cases[] = {
        {"mbtn19", "tab29", "DBGrid34", "btnCreateService", "pnMakeService1"},
        {"mbtn19", "tab29", "DBGrid34", "btnCreateMaintenance", "pnMakeService2"},
        {"mbtn39", "tab28", "DBGrid38", "btnCreateService1", "pnMakeService"},
    };
    for (const auto& c : cases) {
        // Two ribbon buttons to leave by, which with the three panels makes six rounds in the same
        // window. A panel that stayed open in one round would also disturb the next.
        for (const char* leave : {"lefthome", "mbtn4"}) {
            SCOPED_TRACE(std::string(c.panel) + " left by " + leave);
            clickRibbon(c.ribbon);
            ASSERT_EQ(page(), QLatin1String(c.page));
            // The row is clicked first, since the button that opens the panel depends on the
            // selected row.
            clickRow(c.grid, 0);
            click(c.openPanel);
            // Asserted before leaving: if the panel had never opened or the grid had never been
            // locked, the checks after coming back would pass without proving anything.
            ASSERT_TRUE(shown(c.panel));
            ASSERT_FALSE(enabled(c.grid));
            clickRibbon(leave);
            // Makes sure the page was really left, so that the next click on the ribbon is a
            // return to it.
            ASSERT_NE(page(), QLatin1String(c.page));

            clickRibbon(c.ribbon);
            EXPECT_FALSE(shown(c.panel));
            EXPECT_TRUE(enabled(c.grid));
        }
    }
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
