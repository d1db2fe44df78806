// The reminders as the user meets them in the real window: the due-item
// list of the Reminder page, the Main page's reminder list and gauges, the
// gauge menu, and the vehicle's Reminders tab.
#include "app/workarea.h"
#include "base/mainini.h"
#include "base/settingskeys.h"
#include "core/formatsettings.h"
#include "reminders/duelist.h"
#include "reminders/duetable.h"
#include "reminders/gaugering.h"
#include "support/windowtest.h"
#include "ui/widgets/gridview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

class ReminderWindowTest : public WindowTest {
protected:
    // VAN-1 at 1000, picked on the Main page at login (the clock stands at
    // 5 March 2026); CAR-2 at 5000.
    void writeVehicles() {
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('CAR-2', 1);"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 1000, '2026-01-01', 'Fuel'), ('CAR-2', 5000, '2026-01-01', 'Fuel')");
    }
    QStringList dueRows(const char* grid) {
        auto* t = named<QTableView>(grid);
        EXPECT_NE(t, nullptr) << grid;
        QStringList rows;
        for (int r = 0; t && r < t->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c : {2, 3, 5, 6, 7})
                cells << t->model()->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

// A due-item list of `rows` as a scan shares it, in the default formats.
SharedDueList listOf(std::vector<reminderscan::Row> rows) {
    return std::make_shared<const DueList>(DueList{std::move(rows), {}, FormatSettings{}});
}

} // namespace

TEST_F(ReminderWindowTest, TheReminderPageListsTheDueItemsOfEveryVehicle) {
    writeVehicles();
    exec("INSERT INTO SERVICE (VEHICLEID, NAME, DUEDATE, DUEODOMETER) VALUES "
         "('VAN-1', 'Oil', '2026-03-20', NULL), ('VAN-1', 'Later', '2026-03-21', NULL), "
         "('CAR-2', 'Belt', NULL, 5500), ('VAN-1', 'Brakes', NULL, 1501)");
    start(QSize(1280, 768));
    login();
    EXPECT_FALSE(shown("alarm1"));
    clickRibbon("mbtn20");
    ASSERT_EQ(page(), QStringLiteral("tab18"));
    // Found last, listed first; CAR-2's belt against CAR-2's own odometer.
    EXPECT_EQ(dueRows("remindertable"),
              (QStringList{QStringLiteral("Service|CAR-2|Belt||5500"),
                           QStringLiteral("Service|VAN-1|Oil|") + shownDate(2026, 3, 20) +
                               QStringLiteral("|")}));
    EXPECT_TRUE(named<QTableView>("remindertable")->isVisible());
    EXPECT_TRUE(shown("alarm1"));
    // The Main page's list holds the vehicle's own items.
    EXPECT_EQ(dueRows("remindertable1"), QStringList{QStringLiteral("Service|VAN-1|Oil|") +
                                                     shownDate(2026, 3, 20) + QStringLiteral("|")});
    // Only the Main page's vehicle.
    click("btnShowReminder");
    EXPECT_EQ(dueRows("remindertable"), QStringList{QStringLiteral("Service|VAN-1|Oil|") +
                                                    shownDate(2026, 3, 20) + QStringLiteral("|")});
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The page's scan is the list the reminder e-mail sends: the e-mail takes
// the rows the page shows, cell for cell, without scanning again (an item
// written since is not in it until the page is refreshed).
TEST_F(ReminderWindowTest, TheMailSendsTheListThePageReadWithoutASecondScan) {
    writeVehicles();
    exec("INSERT INTO SERVICE (VEHICLEID, NAME, DUEDATE, DUEODOMETER) VALUES "
         "('VAN-1', 'Oil', '2026-03-20', NULL), ('CAR-2', 'Belt', NULL, 5500)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn20");
    ASSERT_EQ(page(), QStringLiteral("tab18"));
    exec("INSERT INTO SERVICE (VEHICLEID, NAME, DUEDATE) VALUES ('CAR-2', 'New', '2026-03-06')");

    const DueList& mailed = duelist::currentList(*context);
    EXPECT_EQ(&mailed, context->session.due.list.get());
    const auto* grid = named<QTableView>("remindertable");
    ASSERT_EQ(static_cast<std::size_t>(grid->model()->rowCount()), mailed.size());
    std::vector<QStringList> shown;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < reminderscan::ColumnCount; ++c)
            cells << grid->model()->index(r, c).data().toString();
        shown.push_back(cells);
    }
    EXPECT_EQ(mailed.table(), shown);
    EXPECT_EQ(shown.size(), 2u);

    click("btnReminderRefresh");
    EXPECT_EQ(duelist::currentList(*context).size(), 3u);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A pick on the Main page copies the picked vehicle's items of the last scan.
TEST_F(ReminderWindowTest, APickedVehicleGetsItsOwnDueItemsOnTheMainPage) {
    writeVehicles();
    exec("INSERT INTO SERVICE (VEHICLEID, NAME, DUEDATE, DUEODOMETER) VALUES "
         "('VAN-1', 'Oil', '2026-03-20', NULL), ('CAR-2', 'Belt', NULL, 5500), "
         "('CAR-2', 'Wipers', '2026-03-01', NULL)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn20");
    click("btnHome29");
    ASSERT_EQ(dueRows("remindertable1"), QStringList{QStringLiteral("Service|VAN-1|Oil|") +
                                                     shownDate(2026, 3, 20) + QStringLiteral("|")});
    const auto* vehicles = named<QTableView>("DBGrid8");
    int car = -1;
    for (int r = 0; r < vehicles->model()->rowCount(); ++r)
        if (vehicles->model()->index(r, 2).data().toString() == QLatin1String("CAR-2"))
            car = r;
    ASSERT_GE(car, 0);
    clickRow("DBGrid8", car);
    EXPECT_EQ(dueRows("remindertable1"),
              (QStringList{QStringLiteral("Service|CAR-2|Wipers|") + shownDate(2026, 3, 1) +
                               QStringLiteral("|"),
                           QStringLiteral("Service|CAR-2|Belt||5500")}));
    // The Reminder page keeps every vehicle's items.
    EXPECT_EQ(named<QTableView>("remindertable")->model()->rowCount(), 3);
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(ReminderWindowTest, TheMainPageShowsTheVehiclesRemindersAndGauges) {
    writeVehicles();
    // Recomputed at the pick: 0 to 2000 with VAN-1 at 1000 leaves 50 %; the
    // date reminder from 23 Feb to 15 Mar leaves 10 of 20 days.
    exec("INSERT INTO REMINDER (VEHICLEID, NAME, STARTODO, ENDODO, ACTIVE, GAUGE) VALUES "
         "('VAN-1', 'Tires', 0, 2000, 1, '1'), ('CAR-2', 'Other', 0, 9000, 1, '2');"
         "INSERT INTO REMINDER (VEHICLEID, NAME, STARTDATE, ENDDATE, ACTIVE, GAUGE) VALUES "
         "('VAN-1', 'Tax', '2026-02-23', '2026-03-15', 1, '3'), "
         "('VAN-1', 'Off', '2026-02-23', '2026-03-15', 0, NULL)");
    start(QSize(1280, 768));
    login();
    ASSERT_EQ(rowsDrawn("DBGrid45"), 2);
    EXPECT_FALSE(shown("noreminder"));
    EXPECT_FALSE(shown("noreminder1"));
    auto* lamp1 = named<GaugeRing>("lamp1");
    auto* lamp3 = named<GaugeRing>("lamp3");
    ASSERT_TRUE(lamp1 && lamp3);
    EXPECT_TRUE(lamp1->isVisible());
    EXPECT_EQ(lamp1->value(), 50);
    EXPECT_EQ(named<QLabel>("lamptext1")->text(), QStringLiteral("Tires"));
    EXPECT_TRUE(lamp3->isVisible());
    EXPECT_EQ(lamp3->value(), 50);
    EXPECT_EQ(named<QLabel>("lamptext3")->text(), QStringLiteral("Tax"));
    for (const char* other : {"lamp2", "lamp4", "lamp5", "lamptext2"})
        EXPECT_FALSE(shown(other)) << other;

    // Every active reminder of every active vehicle.
    named<QCheckBox>("showallreminder")->click();
    EXPECT_EQ(rowsDrawn("DBGrid45"), 3);

    // The list's menu puts the selected reminder on gauge 5.
    named<QCheckBox>("showallreminder")->click();
    clickRow("DBGrid45", 0);
    auto* item9 = named<QAction>("MenuItem9");
    ASSERT_NE(item9, nullptr);
    item9->trigger();
    settle();
    EXPECT_EQ(query(QStringLiteral("SELECT GAUGE FROM REMINDER WHERE NAME = 'Tires'")),
              QStringLiteral("5"));
    EXPECT_TRUE(shown("lamp5"));
    EXPECT_EQ(named<QLabel>("lamptext5")->text(), QStringLiteral("Tires"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A pick recomputes the reminders when another workstation has written
// since the last run: its reading moves the gauge.
TEST_F(ReminderWindowTest, APickRecomputesWhatAnotherWorkstationChanged) {
    writeVehicles();
    exec("INSERT INTO REMINDER (VEHICLEID, NAME, STARTODO, ENDODO, ACTIVE, GAUGE) VALUES "
         "('VAN-1', 'Tires', 0, 2000, 1, '1')");
    start(QSize(1280, 768));
    login();
    auto* lamp1 = named<GaugeRing>("lamp1");
    ASSERT_NE(lamp1, nullptr);
    EXPECT_EQ(lamp1->value(), 50);
    const auto pick = [this](const char* vehicle) {
        auto* view = named<QTableView>("DBGrid8");
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                if (view->model()->index(r, c).data().toString() == QLatin1String(vehicle)) {
                    clickRow("DBGrid8", r);
                    return;
                }
            }
        }
        ADD_FAILURE() << "no row of " << vehicle;
    };
    pick("CAR-2");
    pick("VAN-1");
    EXPECT_EQ(lamp1->value(), 50); // nothing changed
    exec("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
         "('VAN-1', 1500, '2026-03-01', 'Fuel')");
    pick("CAR-2");
    pick("VAN-1");
    EXPECT_EQ(query(QStringLiteral("SELECT STATUS FROM REMINDER WHERE NAME = 'Tires'")),
              QStringLiteral("25"));
    EXPECT_EQ(lamp1->value(), 25);
}

TEST_F(ReminderWindowTest, NoVehicleAndNoReminderAreSaid) {
    writeVehicles();
    exec("INSERT INTO REMINDER (VEHICLEID, NAME, STARTODO, ENDODO, ACTIVE, STATUS) VALUES "
         "('VAN-1', 'Far', 0, 90000, 1, 99)");
    ini().set(keys::ReminderStatusLimit, QStringLiteral("50"));
    start(QSize(1280, 768));
    login();
    EXPECT_TRUE(shown("noreminder"));
    EXPECT_FALSE(shown("noreminder1"));
    EXPECT_FALSE(named<QTableView>("DBGrid45")->isVisible());
}

// At login the Reminder page is not shown: the scan reads the alarm and the
// Main page's vehicle's items, and the page reads the whole list when it is
// shown, with the service-cost limit tested against the total the Main
// page's figures show.
TEST_F(ReminderWindowTest, ALoginReadsWhatTheMainPageShowsAndThePageTheRest) {
    writeVehicles();
    exec("UPDATE VEHICLE SET MAXSERVICECOST = 100 WHERE IDNAME = 'VAN-1';"
         "INSERT INTO SERVICE (VEHICLEID, NAME, DUEDATE, TYPE, TOTALCOST) VALUES "
         "('CAR-2', 'Belt', '2026-03-01', NULL, NULL), ('VAN-1', 'Tyres', NULL, '1', 150)");
    ReminderServices scanning(context);
    windowServices = &scanning;
    start(QSize(1280, 768));
    login();
    ASSERT_EQ(context->session.working.vehicle, QStringLiteral("VAN-1"));
    // Only CAR-2 has an item due.
    EXPECT_TRUE(shown("alarm"));
    EXPECT_TRUE(shown("alarm1"));
    EXPECT_EQ(dueRows("remindertable1"), QStringList{});
    EXPECT_EQ(dueRows("remindertable"), QStringList{});

    clickRibbon("mbtn20");
    EXPECT_EQ(dueRows("remindertable"),
              (QStringList{QStringLiteral("Vehicle|VAN-1*|Replacement treshold maximum service "
                                          "cost||"),
                           QStringLiteral("Service|CAR-2|Belt|") + shownDate(2026, 3, 1) +
                               QStringLiteral("|")}));
    EXPECT_TRUE(shown("alarm"));
    // Opened again while it is shown, the page scans again: an item another
    // workstation stored meanwhile is listed.
    exec("INSERT INTO SERVICE (VEHICLEID, NAME, DUEDATE) VALUES ('CAR-2', 'Oil', '2026-03-02')");
    clickRibbon("mbtn20");
    EXPECT_EQ(
        dueRows("remindertable"),
        (QStringList{
            QStringLiteral("Vehicle|VAN-1*|Replacement treshold maximum service "
                           "cost||"),
            QStringLiteral("Service|CAR-2|Oil|") + shownDate(2026, 3, 2) + QStringLiteral("|"),
            QStringLiteral("Service|CAR-2|Belt|") + shownDate(2026, 3, 1) + QStringLiteral("|")}));

    // Nothing due any more: the Main page's Update button hides both signs.
    exec("DELETE FROM SERVICE WHERE NAME IN ('Belt', 'Oil')");
    click("btnHome29");
    click("btnUpdateReminder");
    EXPECT_FALSE(shown("alarm"));
    EXPECT_FALSE(shown("alarm1"));
    // The page, shown again, lists what is due now.
    clickRibbon("mbtn20");
    EXPECT_EQ(dueRows("remindertable"),
              QStringList{QStringLiteral("Vehicle|VAN-1*|Replacement treshold maximum service "
                                         "cost||")});
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(ReminderWindowTest, WithoutAVehicleOnlyThatIsSaid) {
    // An item of no vehicle is due: the Reminder page lists it, the Main
    // page's list of the (absent) vehicle does not.
    exec("INSERT INTO PURCHASEORDER (POID, EXPECTEDDATE) VALUES ('PO1', '2026-03-01')");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn20");
    click("btnHome29");
    static_cast<PageShell&>(*window).ShowMainReminder();
    settle();
    EXPECT_TRUE(shown("noreminder1"));
    EXPECT_FALSE(shown("noreminder"));
    EXPECT_FALSE(shown("DBGrid45"));
    for (const char* lamp : {"lamp1", "lamp2", "lamp3", "lamp4", "lamp5"})
        EXPECT_FALSE(shown(lamp)) << lamp;
    EXPECT_EQ(named<QTableView>("remindertable")->model()->rowCount(), 1);
    EXPECT_EQ(named<QTableView>("remindertable1")->model()->rowCount(), 0);
}

TEST_F(ReminderWindowTest, TheVehiclesReminderTabSavesAReminderWithItsStatus) {
    writeVehicles();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn30");
    clickRow("DBGrid3", 0);
    named<QTabWidget>("vehiclepage")->setCurrentIndex(11); // Reminders
    settle();
    const QString vehicle = query(QStringLiteral("SELECT IDNAME FROM VEHICLE WHERE ID = 1"));
    click("btnNewReminder");
    type("dbremindername", QStringLiteral("Service"));
    type("dbreminderstartodometer", QStringLiteral("500"));
    type("dbreminderendodometer", QStringLiteral("1500"));
    pick("DBComboBox1", QStringLiteral("2"));
    click("btnSaveReminder");
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID || '|' || DUE || '|' || MAXIMUM || '|' || "
                                   "STATUS || '|' || RUN || '|' || GAUGE FROM REMINDER")),
              vehicle + QStringLiteral("|500|1000|50|1|2"));
    EXPECT_EQ(rowsDrawn("DBGrid46"), 1);
    // The Main page's gauge follows at once.
    EXPECT_FALSE(named<GaugeRing>("lamp2")->isHidden());
    EXPECT_EQ(named<GaugeRing>("lamp2")->value(), 50);
    EXPECT_EQ(named<QLabel>("lamptext2")->text(), QStringLiteral("Service"));

    // Mixed kinds are refused.
    click("btnNewReminder");
    type("dbremindername", QStringLiteral("Mixed"));
    type("dbreminderstartodometer", QStringLiteral("500"));
    type("dbreminderenddate", shownDate(2026, 4, 1));
    dialogs.expectMessage(QStringLiteral("Error"),
                          QStringLiteral("Only one type of reminder can be added (DATE or "
                                         "ODOMETER)! Please correct and try again!"),
                          Dialogs::Ok);
    click("btnSaveReminder");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM REMINDER")), QStringLiteral("1"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(ReminderWindowTest, ALimitEditStoresWhatIsTypedUpTo100) {
    writeVehicles();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn30");
    for (const char* typed : {"1", "15", "150"})
        type("limit2", QString::fromLatin1(typed));
    EXPECT_EQ(ini().get(keys::LimitYellow, FormatSettings{}), 15.0);
    type("limit3", QStringLiteral("6"));
    type("limit3", QStringLiteral("60"));
    EXPECT_EQ(ini().get(keys::LimitRed, FormatSettings{}), 60.0);
}

TEST_F(ReminderWindowTest, AnOdometerReminderNeedsAReadingOfItsVehicle) {
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('BUS-3', 1)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn30");
    clickRow("DBGrid3", 0);
    named<QTabWidget>("vehiclepage")->setCurrentIndex(11);
    settle();
    click("btnNewReminder");
    type("dbremindername", QStringLiteral("Belt"));
    type("dbreminderstartodometer", QStringLiteral("100"));
    type("dbreminderendodometer", QStringLiteral("900"));
    dialogs.expectMessage(QStringLiteral("Reminder"),
                          QStringLiteral("Odometer specific reminder can not be made without "
                                         "current vehicle odometer! Please record any record "
                                         "first, before creating reminder!"),
                          Dialogs::Ok);
    click("btnSaveReminder");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM REMINDER")), QStringLiteral("0"));
    // The edits are dropped.
    EXPECT_FALSE(named<QPushButton>("btnSaveReminder")->isEnabled());
    EXPECT_EQ(rowsDrawn("DBGrid46"), 0);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The gauge a reminder is shown on is stored with the reminder: without the
// save right it stays where it is.
TEST_F(ReminderWindowTest, AUserWithoutTheSaveRightMovesNoGauge) {
    writeVehicles();
    exec("INSERT INTO REMINDER (VEHICLEID, NAME, STARTODO, ENDODO, ACTIVE, GAUGE) VALUES "
         "('VAN-1', 'Tires', 0, 2000, 1, '1')");
    start(QSize(1280, 768));
    login();
    // The user logged in, as one who is no administrator.
    context->session.UserIsAdmin = false;
    context->session.UserRights = QStringLiteral(",N,D,");
    clickRow("DBGrid45", 0);
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to save!"));
    named<QAction>("MenuItem9")->trigger();
    settle();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(query(QStringLiteral("SELECT GAUGE FROM REMINDER")), QStringLiteral("1"));
    EXPECT_FALSE(shown("lamp5"));
}

TEST(DueIcon, MarksDueDatesOdometersAndCosts) {
    const FormatSettings fs; // dd/mm/yyyy
    const duetable::IconInputs in{QDate(2026, 3, 5), QStringLiteral("1000")};
    const struct {
        int column;
        const char* text;
        bool expected;
    } cases[] = {
        {6, "05/03/2026", true},  {6, "06/03/2026", false}, {6, "01/01/2020", true},
        {6, "not a date", false}, {7, "1000", true},        {7, "1000.5", false},
        {7, "", false},           {8, "1500", true},        {8, "", false},
        {5, "05/03/2026", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.column));
        EXPECT_EQ(duetable::dueIcon(c.column, QString::fromLatin1(c.text), in, fs), c.expected);
    }
    // Without the Main page's odometer no odometer cell is due.
    EXPECT_FALSE(duetable::dueIcon(7, QStringLiteral("1"), {QDate(2026, 3, 5), QString()}, fs));
}

// The due icon comes from the list's style, asked once however many cells
// carry it (the style looks it up in the icon theme each time), and again
// from a style the list is given later.
TEST(DueTable, AsksItsStyleForTheDueIconOnce) {
    struct CountingStyle : QProxyStyle {
        using QProxyStyle::QProxyStyle;
        QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                           const QWidget* widget) const override {
            asked += icon == SP_MessageBoxWarning;
            return QProxyStyle::standardIcon(icon, option, widget);
        }
        mutable int asked = 0;
    };
    GridView grid;
    duetable::setUp(grid, FormatSettings{}, [] { return duetable::IconInputs{}; });
    auto* first = new CountingStyle(QStringLiteral("Fusion"));
    first->setParent(&grid);
    grid.setStyle(first);
    grid.resize(1200, 300);
    grid.show();
    reminderscan::Row due;
    due.name = QStringLiteral("Tires");
    due.due = reminderscan::Row::Due::Cost;
    due.number = 150;
    ASSERT_TRUE(duetable::dueIcon(reminderscan::Cost, listOf({due})->cell(0, reminderscan::Cost),
                                  {}, FormatSettings{}));
    duetable::fill(grid, listOf(std::vector<reminderscan::Row>(20, due)));
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(first->asked, 1);

    auto* second = new CountingStyle(QStringLiteral("Fusion"));
    second->setParent(&grid);
    grid.setStyle(second);
    grid.viewport()->update();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(second->asked, 1);
}

// Filling a due list with the rows it shows already leaves it alone (no
// reset, so nothing is laid out or drawn again), but rows in another order
// or other rows, and a list the user sorted by a title, are filled anew in
// the scan's order.
TEST(DueTable, FillsOnlyWhatChanged) {
    GridView grid;
    duetable::setUp(grid, FormatSettings{}, [] { return duetable::IconInputs{}; });
    const auto row = [](const char* vehicle, const char* name) {
        reminderscan::Row r;
        r.vehicle = QString::fromLatin1(vehicle);
        r.name = QString::fromLatin1(name);
        return r;
    };
    const std::vector<reminderscan::Row> scan = {row("VAN-1", "Oil"), row("VAN-1", "Brakes")};
    int resets = 0;
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    const auto names = [&grid] {
        QStringList n;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            n << grid.model()->index(r, reminderscan::Name).data().toString();
        return n.join(u',');
    };

    const struct {
        const char* step;
        std::vector<reminderscan::Row> rows;
        bool sortByTitleFirst;
        bool filled;
        const char* shown;
    } steps[] = {
        {"first rows", scan, false, true, "Oil,Brakes"},
        {"the same rows", scan, false, false, "Oil,Brakes"},
        {"sorted by the user", scan, true, true, "Oil,Brakes"},
        {"the same rows after that", scan, false, false, "Oil,Brakes"},
        {"another order", {scan[1], scan[0]}, false, true, "Brakes,Oil"},
        {"no rows", {}, false, true, ""},
        {"still none", {}, false, false, ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.sortByTitleFirst) {
            // Both rows are VAN-1's: the order stays, the title shows the sort.
            grid.sortByColumn(reminderscan::Vehicle, Qt::AscendingOrder);
            ASSERT_EQ(names(), QStringLiteral("Oil,Brakes"));
        }
        const int before = resets;
        // Each step's rows are a list of their own, as each scan gives.
        duetable::fill(grid, listOf(s.rows));
        EXPECT_EQ(resets > before, s.filled);
        EXPECT_EQ(names(), QString::fromLatin1(s.shown));
        EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), -1);
    }
}

// A shown list is drawn once after a fill, its rows laid out and its
// columns fitted to what the rows in view show: a name longer than the
// default width is not cut, a cell that may carry the due icon has room for
// it beside its text, and the first column keeps its width; a name too long
// for a third of the list is cut there, so the dates stay in view.
TEST(DueTable, AShownListFitsItsColumnsAndIsDrawnOnce) {
    GridView grid;
    duetable::setUp(grid, FormatSettings{}, [] { return duetable::IconInputs{}; });
    grid.resize(1200, 300);
    grid.show();
    QApplication::processEvents();
    int paints = 0;
    struct Count : QObject {
        int* paints;
        explicit Count(int* p) : paints(p) {}
        bool eventFilter(QObject*, QEvent* e) override {
            *paints += e->type() == QEvent::Paint;
            return false;
        }
    } count(&paints);
    grid.viewport()->installEventFilter(&count);

    reminderscan::Row first;
    first.name = QStringLiteral("VH-0020-42: Below minimum, order soon");
    first.due = reminderscan::Row::Due::Cost;
    first.number = 1234567.89;
    const QString cost = listOf({first})->cell(0, reminderscan::Cost);
    ASSERT_EQ(cost, QStringLiteral("1234567.89"));
    std::vector<reminderscan::Row> rows(200, first);
    const int before0 = grid.columnWidth(0);
    duetable::fill(grid, listOf(rows));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();

    EXPECT_EQ(paints, 1);
    EXPECT_EQ(grid.columnWidth(0), before0);
    const QFontMetrics fm(grid.font());
    EXPECT_GT(grid.columnWidth(reminderscan::Name), fm.horizontalAdvance(first.name));
    EXPECT_GT(grid.columnWidth(reminderscan::Cost), fm.horizontalAdvance(cost) + 18);
    EXPECT_FALSE(grid.wordWrap());

    // Filled while hidden, it fits its columns as it is shown again.
    grid.hide();
    first.name += QStringLiteral(" and the brakes");
    rows.assign(3, first);
    duetable::fill(grid, listOf(rows));
    EXPECT_LT(grid.columnWidth(reminderscan::Name), fm.horizontalAdvance(first.name));
    grid.show();
    QApplication::processEvents();
    EXPECT_GT(grid.columnWidth(reminderscan::Name), fm.horizontalAdvance(first.name));

    first.name = QString(300, QLatin1Char('x'));
    duetable::fill(grid, listOf({first}));
    EXPECT_EQ(grid.columnWidth(reminderscan::Name), grid.viewport()->width() / 3);
}

// A title click sorts by the text the column shows, stably, made from the
// row's date or number when the sort asks for it: dates in the order of
// their text, not of the days, and rows of the same text in the order they
// stood, also after an earlier sort. The German formats write the cells as
// the e-mail sends them.
TEST(DueTable, SortsByTheShownTextInBothFormats) {
    const auto item = [](const char* name, QDate date) {
        reminderscan::Row r;
        r.name = QString::fromLatin1(name);
        r.due = reminderscan::Row::Due::Date;
        r.date = date;
        return r;
    };
    std::vector<reminderscan::Row> rows = {
        item("a", QDate(2026, 1, 2)), item("b", QDate(2025, 1, 10)), item("c", QDate(2026, 2, 1)),
        item("d", QDate(2026, 1, 2)), item("e", QDate(2026, 2, 1))};
    reminderscan::Row odometer;
    odometer.name = QStringLiteral("f");
    odometer.due = reminderscan::Row::Due::Odometer;
    odometer.number = 9600.5;
    rows.push_back(odometer);

    const struct {
        const char* formats;
        FormatSettings fs;
        const char* byDate;
        const char* byDateDescending;
        const char* cells; // the dates and odometers of "b" and "f" as shown
    } cases[] = {
        {"dd/mm/yyyy", FormatSettings{}, "f,c,e,a,d,b", "b,a,d,c,e,f", "10/01/2025|,|9600.5"},
        {"de_DE", formatSettingsFromLocale(QLocale(QStringLiteral("de_DE"))), "f,c,e,a,d,b",
         "b,a,d,c,e,f", "10.01.25|,|9600,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formats);
        GridView grid;
        duetable::setUp(grid, c.fs, [] { return duetable::IconInputs{}; });
        const auto list = std::make_shared<const DueList>(DueList{rows, {}, c.fs});
        duetable::fill(grid, list);
        const auto column = [&grid](int col) {
            QStringList n;
            for (int r = 0; r < grid.model()->rowCount(); ++r)
                n << grid.model()->index(r, col).data().toString();
            return n.join(u',');
        };
        // "due date|due odometer" of the row named `name`.
        const auto cellsOf = [&grid](const char* name) {
            const QAbstractItemModel& m = *grid.model();
            for (int r = 0; r < m.rowCount(); ++r) {
                if (m.index(r, reminderscan::Name).data().toString() == QLatin1String(name))
                    return m.index(r, reminderscan::DueDate).data().toString() + QLatin1Char('|') +
                           m.index(r, reminderscan::DueOdometer).data().toString();
            }
            return QString();
        };
        EXPECT_EQ(cellsOf("b") + QLatin1Char(',') + cellsOf("f"), QString::fromLatin1(c.cells));

        grid.sortByColumn(reminderscan::DueDate, Qt::AscendingOrder);
        EXPECT_EQ(column(reminderscan::Name), QString::fromLatin1(c.byDate));
        grid.sortByColumn(reminderscan::DueDate, Qt::DescendingOrder);
        EXPECT_EQ(column(reminderscan::Name), QString::fromLatin1(c.byDateDescending));
        // Sorted by name and then by date: equal dates keep the name order.
        grid.sortByColumn(reminderscan::Name, Qt::DescendingOrder);
        grid.sortByColumn(reminderscan::DueDate, Qt::AscendingOrder);
        QString expected = QString::fromLatin1(c.byDate);
        for (const auto& [first, second] : {std::pair{"a,d", "d,a"}, std::pair{"c,e", "e,c"}})
            expected.replace(QLatin1String(first), QLatin1String(second));
        EXPECT_EQ(column(reminderscan::Name), expected);

        // The e-mail's cells are those the grid shows, in the list's order.
        const std::vector<QStringList> mailed = list->table();
        ASSERT_EQ(mailed.size(), rows.size());
        EXPECT_EQ(mailed[1][reminderscan::DueDate] + QLatin1Char('|') +
                      mailed[1][reminderscan::DueOdometer],
                  cellsOf("b"));
        EXPECT_EQ(mailed[5][reminderscan::DueDate] + QLatin1Char('|') +
                      mailed[5][reminderscan::DueOdometer],
                  cellsOf("f"));
    }
}
