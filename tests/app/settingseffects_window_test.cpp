// What the Settings page and the start-up do to the rest of the window, as
// the user meets it: logged in, the change made on the Settings page, then
// the other pages opened through the ribbon.
#include "app/workarea.h"
#include "core/dateformat.h"
#include "support/windowtest.h"
#include "ui/widgets/dateedit.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTabWidget>

namespace {

class SettingsEffectsWindowTest : public WindowTest {
protected:
    // The texts a grid row shows, joined by "|".
    QString rowText(const char* grid, int row) {
        auto* view = named<QTableView>(grid);
        EXPECT_NE(view, nullptr) << grid;
        if (!view)
            return {};
        QStringList cells;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            cells << view->model()->index(row, c).data().toString();
        return cells.join(QLatin1Char('|'));
    }
    void chooseDates(const QString& format, const QString& separator) {
        clickRibbon("mbtn2");
        ASSERT_EQ(page(), QStringLiteral("tab5"));
        auto* useSystem = named<QCheckBox>("cbdefaultdateformat");
        ASSERT_NE(useSystem, nullptr);
        if (useSystem->isChecked())
            useSystem->click();
        pick("cbdateformat", format);
        pick("cbdateseparator", separator);
        settle();
    }
};

// Start-up puts today's date into the date edits of the odometer and date
// estimate, so the estimate can be asked for at once.
TEST_F(SettingsEffectsWindowTest, TheEstimateDatesHoldTodayAfterStart) {
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn14");
    ASSERT_EQ(page(), QStringLiteral("tab19"));
    const QString today = DateToStr(clock.today(), context->formats);
    for (const char* edit : {"lastfilledt4", "date14", "date24"})
        EXPECT_EQ(editText(edit), today) << edit;
}

// A date format chosen on the Settings page is the one every date is shown
// and read in from then on: the record pages, the grids and the date edits
// of the Main page, without a restart.
TEST_F(SettingsEffectsWindowTest, AChosenDateFormatShowsEverywhereFromThenOn) {
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
         "INSERT INTO EXPENSE (VEHICLEID, DATE, NAME) VALUES "
         "('VAN-1', '2024-12-31', 'Wash')");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn32");
    ASSERT_EQ(page(), QStringLiteral("tab10"));
    ASSERT_EQ(rowsDrawn("DBGrid10"), 1);

    chooseDates(QStringLiteral("DD/MM/YYYY"), QStringLiteral("."));
    EXPECT_EQ(context->ini.get(keys::DefaultDateFormat), QStringLiteral("DD/MM/YYYY"));
    EXPECT_EQ(context->ini.get(keys::DefaultDateSeparatorFormat), QStringLiteral("."));
    EXPECT_FALSE(context->ini.get(keys::UseDefaultDateFormat));

    clickRibbon("mbtn32");
    EXPECT_EQ(editText("dbexpensedate"), QStringLiteral("31.12.2024"));
    EXPECT_TRUE(rowText("DBGrid10", 0).contains(QStringLiteral("31.12.2024")))
        << rowText("DBGrid10", 0).toStdString();

    // The Main page's report period was shown before the change.
    click("btnHome7");
    ASSERT_EQ(page(), QStringLiteral("tab0"));
    auto* from = named<DateEdit>("MainReportFrom");
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->text(), QStringLiteral("05.03.2025"));
    EXPECT_EQ(from->date(clock.today()), QDate(2025, 3, 5));

    // A date typed in the new form is read in it.
    clickRibbon("mbtn32");
    click("btnNewExpense");
    type("dbexpensedate", QStringLiteral("01.02.2026"));
    type("dbexpensename", QStringLiteral("Toll"));
    type("dbexpensecost", QStringLiteral("4"));
    click("btnSaveExpense");
    EXPECT_EQ(query(QStringLiteral("SELECT DATE FROM EXPENSE WHERE NAME = 'Toll'")),
              QStringLiteral("2026-02-01"));

    // The calculators' dates, put there at start, follow as well.
    clickRibbon("mbtn14");
    EXPECT_EQ(editText("date14"), QStringLiteral("05.03.2026"));
    EXPECT_EQ(editText("lastfilledt4"), QStringLiteral("05.03.2026"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The notification area's menu holds one item, "Exit", which ends the
// program as the Exit button does, questions included.
TEST_F(SettingsEffectsWindowTest, TheNotificationAreaExitLeavesAsTheExitButtonDoes) {
    ini().set(keys::ConfirmExit, true);
    start(QSize(1280, 768));
    login();
    ASSERT_NE(window->TrayIcon1, nullptr);
    ASSERT_NE(window->TrayIcon1->contextMenu(), nullptr);
    const QList<QAction*> items = window->TrayIcon1->contextMenu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.front(), window->MenuItem1);
    EXPECT_EQ(items.front()->objectName(), QStringLiteral("MenuItem1"));
    EXPECT_EQ(items.front()->text(), QStringLiteral("Exit"));

    context->ini.set(keys::LastVehicle, 7);
    dialogs.expectMessage(QStringLiteral("Application"), QStringLiteral("Are you sure to quit?"),
                          Dialogs::No);
    window->MenuItem1->trigger();
    settle();
    EXPECT_TRUE(context->db.connected());
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(context->ini.get(keys::LastVehicle), 7); // stored before the question

    dialogs.expectMessage(QStringLiteral("Application"), QStringLiteral("Are you sure to quit?"),
                          Dialogs::Yes);
    window->MenuItem1->trigger();
    settle();
    EXPECT_FALSE(context->db.connected());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
