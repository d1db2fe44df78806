// The lists that pages fill with a query of their own (the SQL page's result,
// the quick report's table) keep what they show while the user runs the
// lists of other pages: no page's query takes the place of another's.
#include "app/mainpage.h"
#include "support/windowtest.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

class PageQueriesWindowTest : public WindowTest {
protected:
    // VAN-1 with two fill-ups in the quick report's range, a service, a
    // work order and a task of the catalogue; VAN-2 alone.
    PageQueriesWindowTest() {
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('VAN-2', 1);"
             "INSERT INTO FUEL (VEHICLEID, DATE, COST, QUANTITY, CONSUMPTION) VALUES "
             "('VAN-1', '2025-06-02', 80, 40, 6.5), ('VAN-1', '2026-03-05', 70, 35, 7.1);"
             "INSERT INTO SERVICE (VEHICLEID, NAME, DATE) VALUES ('VAN-1', 'Oil', '2026-03-01');"
             "INSERT INTO WORKORDER (WOID, NAME, VEHICLEID, DATE) VALUES "
             "('WO_000001', 'Spring check', 'VAN-1', '2026-03-04');"
             "INSERT INTO SERVICEITEM (CODE, NAME, ACTIVE, TASKTYPE) VALUES "
             "('SI_000007', 'Oil change', 1, 1);");
    }
    void showQuickReport() {
        QTabWidget* pages = window->mainPage->rightPages;
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->tabText(i) == QLatin1String("Quick Report"))
                pages->setCurrentIndex(i);
        }
        settle();
    }
    QString cell(const char* grid, int row, int column) {
        QAbstractItemModel* model = named<QTableView>(grid)->model();
        return model ? model->index(row, column).data().toString() : QString();
    }
    int rows(const char* grid) {
        QAbstractItemModel* model = named<QTableView>(grid)->model();
        return model ? model->rowCount() : -1;
    }
};

TEST_F(PageQueriesWindowTest, OtherPagesListsLeaveTheSqlResultAndTheQuickReportTable) {
    start();
    login();
    clickRow("DBGrid8", rowOf("DBGrid8", QStringLiteral("VAN-1")));
    showQuickReport();
    click("btnMainReportRun");
    ASSERT_EQ(rows("DBGrid69"), 2);
    const QString firstDay = cell("DBGrid69", 0, 0);

    clickRibbon("mbtn3");
    named<QPlainTextEdit>("sqlcommand")->setPlainText(
        QStringLiteral("SELECT IDNAME FROM VEHICLE ORDER BY IDNAME"));
    click("btnRunSQL");
    ASSERT_EQ(rowsDrawn("DBGrid5"), 2);
    click("btnHome19");

    // Each of these pages fills its lists with a statement of its own.
    clickRibbon("mbtn41");
    click("btnLoadServiceItem");
    EXPECT_EQ(rows("DBGrid40"), 1);
    click("btnHome28");
    clickRibbon("mbtn38");
    click("btnLoadServiceParts");
    click("btnLoadLaborTasks");
    click("btnHome6");
    clickRibbon("mbtn40");
    click("btnRecurringParts");
    click("btnHome24");
    clickRibbon("btnSearch");
    click("btnHome44");

    clickRibbon("mbtn3");
    ASSERT_EQ(rowsDrawn("DBGrid5"), 2);
    EXPECT_EQ(cell("DBGrid5", 0, 0), QStringLiteral("VAN-1"));
    EXPECT_EQ(cell("DBGrid5", 1, 0), QStringLiteral("VAN-2"));
    click("btnHome19");
    showQuickReport();
    ASSERT_EQ(rows("DBGrid69"), 2);
    EXPECT_EQ(cell("DBGrid69", 0, 0), firstDay);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
