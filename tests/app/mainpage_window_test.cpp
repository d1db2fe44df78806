// The Main page as the user meets it after login: the vehicle pick refreshes
// the cost figures, the cost switches are written at once, and the site list
// narrows the vehicle list.
#include "app/mainpage.h"
#include "app/workarea.h"
#include "data/connection.h"
#include "statistics/coststatpages.h"
#include "support/startedstatements.h"
#include "support/windowtest.h"
#include "vehicles/odometerbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// The vehicles whose fill-up summary (their fuel types and consumption unit,
// read last) the program's connection read in `started`.
QStringList summarised(const StartedStatements& started) {
    QStringList vehicles;
    for (qsizetype i = 0; i < started.sql().size(); ++i) {
        if (started.sql()[i].startsWith(
                QLatin1String("SELECT FUELTYPE1, FUELTYPE2, CONSUMPTION FROM VEHICLE")))
            vehicles << started.expanded()[i].section(QLatin1Char('\''), 1, 1);
    }
    return vehicles;
}

// How many events of a kind an object it watches received.
struct EventCount : QObject {
    explicit EventCount(QEvent::Type counted) : type(counted) {}
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type;
        return false;
    }
    QEvent::Type type;
    int count = 0;
};

class MainPageWindowTest : public WindowTest {
protected:
    // Two sites; VAN-N of North, VAN-S of South and VAN-0 without a site,
    // each with its own fuel and service costs.
    MainPageWindowTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1), "
             "('4', 'Petrol', 1), ('18', 'km', 1);"
             "INSERT INTO SITE (NAME, ACTIVE) VALUES ('South', 1), ('North', 1), ('Closed', 0);"
             "INSERT INTO VEHICLE (IDNAME, ACTIVE, SITE, FUELTYPE1, FUELTYPE2, DISTANCEUNIT) "
             "VALUES ('VAN-0', 1, NULL, 'Diesel', 'Petrol', 'km'), "
             "('VAN-N', 1, 'North', 'Diesel', NULL, 'km'), "
             "('VAN-S', 1, 'South', 'Diesel', NULL, 'km');"
             "INSERT INTO FUEL (VEHICLEID, DATE, FUELTYPE, COST, QUANTITY) VALUES "
             "('VAN-0', '2026-01-02', 'Diesel', 100, 50), "
             "('VAN-0', '2026-01-03', 'Petrol', 30, 10), "
             "('VAN-S', '2026-01-02', 'Diesel', 7, 3);"
             "INSERT INTO SERVICE (VEHICLEID, TYPE, TOTALCOST) VALUES ('VAN-0', '1', 1000);");
    }

    MainPage& main() { return *window->mainPage; }
    QString figure(const char* name) { return main().costPages->shown(QString::fromLatin1(name)); }
    int rowOf(const char* vehicle) {
        auto* view = named<QTableView>("DBGrid8");
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, 2).data().toString() == QLatin1String(vehicle))
                return r;
        return -1;
    }
    QStringList listed() {
        auto* view = named<QTableView>("DBGrid8");
        QStringList names;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            names << view->model()->index(r, 2).data().toString();
        names.sort();
        return names;
    }
    void pickVehicle(const char* vehicle, bool held = false) {
        const int row = rowOf(vehicle);
        ASSERT_GE(row, 0) << vehicle;
        if (held)
            pressAndReleaseRow("DBGrid8", row);
        else
            clickRow("DBGrid8", row);
    }
    QString site() { return context->session.working.site; }
};

TEST_F(MainPageWindowTest, APickShowsTheVehiclesFiguresAndASwitchIsStoredAtOnce) {
    start(QSize(1280, 768));
    login();
    ASSERT_EQ(rowsDrawn("DBGrid8"), 3);
    pickVehicle("VAN-0");
    EXPECT_EQ(editText("vehicle"), QStringLiteral("VAN-0"));
    EXPECT_EQ(figure("f1"), QStringLiteral("100"));
    EXPECT_EQ(figure("f2"), QStringLiteral("30"));
    EXPECT_EQ(figure("s5"), QStringLiteral("1000"));
    // Fuel #1 and the service total are ticked at the first start.
    EXPECT_EQ(figure("vp1"), decimal("1100.00") + QStringLiteral(" EUR"));
    EXPECT_TRUE(named<QPushButton>("btnUpdateReminder")->isEnabled());

    // Ticking fuel #2 writes it at once; the next refresh counts it.
    auto* vf2 = named<QCheckBox>("Vf2");
    ASSERT_NE(vf2, nullptr);
    vf2->click();
    EXPECT_TRUE(ini().get(keys::Vf2));
    EXPECT_EQ(figure("vp1"), decimal("1100.00") + QStringLiteral(" EUR"));
    click("btnRefreshStat2");
    EXPECT_EQ(figure("vp1"), decimal("1130.00") + QStringLiteral(" EUR"));

    // Another vehicle replaces every figure.
    pickVehicle("VAN-S");
    EXPECT_EQ(figure("f1"), QStringLiteral("7"));
    EXPECT_EQ(figure("f2"), QStringLiteral("0"));
    EXPECT_EQ(figure("s5"), QStringLiteral("0"));
}

// What the Main page picked is what the pages read: the vehicle, its site
// and its box's odometer are the session's working vehicle, the Fuel page
// saves its fill-up for that vehicle, and the reading the save registers is
// then the working odometer and the box's.
TEST_F(MainPageWindowTest, APageReadsThePickedVehicleAndOdometerFromTheSession) {
    exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('17', 'Shell', 1), ('20', 'V-Power', 1);"
         "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
         "('VAN-N', 5000, '2026-01-05', 'Trip'), ('VAN-0', 800, '2026-01-05', 'Trip')");
    start(QSize(1280, 768));
    login();
    const WorkingVehicle& working = context->session.working;
    pickVehicle("VAN-N");
    EXPECT_EQ(working.vehicle, QStringLiteral("VAN-N"));
    EXPECT_EQ(working.site, QStringLiteral("North"));
    EXPECT_EQ(working.odometer(), QStringLiteral("5000"));
    pickVehicle("VAN-0");
    EXPECT_EQ(working.vehicle, QStringLiteral("VAN-0"));
    EXPECT_EQ(working.site, QStringLiteral("North"));
    EXPECT_EQ(working.odometer(), QStringLiteral("800"));
    EXPECT_EQ(working.coveredDistance(), editText("covereddistance"));

    clickRibbon("mbtn31");
    ASSERT_EQ(page(), QStringLiteral("tab2"));
    typeFillUp(QStringLiteral("1300"), QStringLiteral("30"), QStringLiteral("45"));
    click("btnSaveFuel");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID FROM FUEL WHERE ODOMETER = 1300")),
              QStringLiteral("VAN-0"));
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID || '|' || CAST(ODOMETER AS INTEGER) || '|' "
                                   "|| SOURCE FROM ODOREADING WHERE ODOMETER = 1300")),
              QStringLiteral("VAN-0|1300|Fuel"));
    EXPECT_EQ(working.odometer(), QStringLiteral("1300"));
    EXPECT_EQ(editText("odometer"), QStringLiteral("1300"));
}

TEST_F(MainPageWindowTest, TotalAndPartsExcludeEachOtherOnTheSettingsSubPage) {
    start(QSize(1280, 768));
    login();
    auto* total = named<QCheckBox>("Vs5");
    auto* part = named<QCheckBox>("Vs1");
    ASSERT_TRUE(total && part);
    EXPECT_TRUE(total->isChecked());
    EXPECT_FALSE(part->isEnabled());
    total->click();
    EXPECT_TRUE(part->isEnabled());
    part->click();
    total->click();
    EXPECT_FALSE(part->isChecked());
    EXPECT_FALSE(part->isEnabled());
    EXPECT_FALSE(ini().get(keys::Vs1));
}

TEST_F(MainPageWindowTest, AFigureThatCannotBeReadLeavesThePreviousVehiclesFiguresWhole) {
    exec("UPDATE VEHICLE SET PURCHASEPRICE='lots', SITE=NULL WHERE IDNAME='VAN-S'");
    start(QSize(1280, 768));
    login();
    pickVehicle("VAN-0");
    ASSERT_EQ(figure("f1"), QStringLiteral("100"));
    dialogs.expectMessage({}, {});
    pickVehicle("VAN-S");
    EXPECT_EQ(editText("vehicle"), QStringLiteral("VAN-S"));
    EXPECT_EQ(figure("f1"), QStringLiteral("100"));
    EXPECT_EQ(figure("f2"), QStringLiteral("30"));
    EXPECT_EQ(figure("vp1"), decimal("1100.00") + QStringLiteral(" EUR"));
}

TEST_F(MainPageWindowTest, TheSiteListNarrowsTheVehiclesAndTheResetShowsThemAll) {
    start(QSize(1280, 768));
    login();
    auto* sites = named<QComboBox>("dbsiteslist");
    ASSERT_NE(sites, nullptr);
    // The active sites in name order, none chosen.
    ASSERT_EQ(sites->count(), 2);
    EXPECT_EQ(sites->itemText(0), QStringLiteral("North"));
    EXPECT_EQ(site(), QString());

    pick("dbsiteslist", QStringLiteral("South"));
    settle();
    EXPECT_EQ(site(), QStringLiteral("South"));
    EXPECT_EQ(listed(), QStringList({"VAN-0", "VAN-S"}));
    EXPECT_EQ(named<QLabel>("lbsitemessage")->text(),
              QStringLiteral("This vehicle belongs to a site, so relevant modules will be filtered "
                             "accordingly!"));
    // A vehicle without a site keeps the chosen site.
    pickVehicle("VAN-0");
    EXPECT_EQ(site(), QStringLiteral("South"));

    click("btnResetSiteFilter");
    EXPECT_EQ(site(), QString());
    EXPECT_EQ(listed(), QStringList({"VAN-0", "VAN-N", "VAN-S"}));
    EXPECT_EQ(named<QLabel>("lbsitemessage")->text(), QStringLiteral("..."));

    // Picking a vehicle of a site while none is chosen chooses its site.
    pickVehicle("VAN-N");
    EXPECT_EQ(site(), QStringLiteral("North"));
    EXPECT_EQ(listed(), QStringList({"VAN-0", "VAN-N"}));
    EXPECT_EQ(editText("vehicle"), QStringLiteral("VAN-N"));
}

// The reset lifts the narrowing to the site of every page that lists rows
// by site, whether or not the page is shown.
TEST_F(MainPageWindowTest, TheSiteResetLiftsEveryPagesNarrowingToTheSite) {
    exec("INSERT INTO PARTNER (NAME, ACTIVE, SITE) VALUES ('Depot North', 1, 'North'), "
         "('Depot South', 1, 'South'), ('Anywhere', 1, NULL);"
         "INSERT INTO PEOPLE (FULLNAME, ACTIVE, SITE) VALUES ('Ann', 1, 'North'), "
         "('Bob', 1, 'South');"
         "INSERT INTO PART (PARTNUMBER, ACTIVE) VALUES ('P1', 1), ('P2', 1), ('P3', 1);"
         "INSERT INTO PARTINVENTORY (PARTNUMBER, INSTOCK, SITE) VALUES ('P1', 1, 'North'), "
         "('P2', 2, 'South'), ('P3', 3, NULL)");
    start(QSize(1280, 768));
    login();
    pick("dbsiteslist", QStringLiteral("South"));
    settle();
    // Each list narrowed to the site by its Active button.
    clickRibbon("mbtn11");
    named<QRadioButton>("active7")->click();
    EXPECT_EQ(rowsDrawn("DBGrid19"), 2); // South's and the one without a site
    clickRibbon("mbtn10");
    named<QRadioButton>("active2")->click();
    EXPECT_EQ(rowsDrawn("DBGrid12"), 1);
    clickRibbon("mbtn18");
    ASSERT_TRUE(context->db.dataset(u"tblPartInventory").rowsRead());
    clickRibbon("lefthome");

    click("btnResetSiteFilter");
    for (const char16_t* name : {u"tblPartner", u"tblPeople", u"tblPart", u"tblPartKit",
                                 u"tblPurchaseOrder", u"tblActiveVehicle"}) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        EXPECT_FALSE(context->db.dataset(name).isFiltered());
    }
    EXPECT_EQ(context->db.dataset(u"tblPartner").recordCount(), 3);
    EXPECT_EQ(context->db.dataset(u"tblPartInventory").sql(),
              QStringLiteral("SELECT * FROM PARTINVENTORY"));
    // The stock, out of sight, is read when it is next shown.
    EXPECT_FALSE(context->db.dataset(u"tblPartInventory").rowsRead());
    clickRibbon("mbtn18");
    EXPECT_EQ(rowsDrawn("DBGrid33"), 3);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Each pick makes the picked vehicle's summary once: also the pick that
// chooses the vehicle's site, and the login that brings back the last site
// and vehicle.
// Also when the mouse button is held on the row for a moment while the
// window goes on: the press and the click that ends it summarise once.
TEST_F(MainPageWindowTest, APickAndALoginSummariseTheVehicleOnce) {
    start(QSize(1280, 768));
    login();
    const struct {
        const char* vehicle;
        const char* site; // chosen afterwards
        bool held;        // the button held down for a moment
    } picks[] = {{"VAN-N", "North", false}, {"VAN-0", "North", false}, {"VAN-N", "North", false},
                 {"VAN-0", "North", true},  {"VAN-N", "North", true},  {"VAN-N", "North", true}};
    for (const auto& p : picks) {
        SCOPED_TRACE(std::string(p.vehicle) + (p.held ? " held" : ""));
        const StartedStatements started(context->db.connection());
        pickVehicle(p.vehicle, p.held);
        EXPECT_EQ(summarised(started), QStringList{QString::fromLatin1(p.vehicle)});
        EXPECT_EQ(site(), QString::fromLatin1(p.site));
        EXPECT_EQ(editText("vehicle"), QString::fromLatin1(p.vehicle));
    }
    click("btnResetSiteFilter");
    pickVehicle("VAN-S");
    ASSERT_EQ(site(), QStringLiteral("South"));

    // The next login brings back South and VAN-S, summarised once.
    ASSERT_TRUE(window->close());
    window.reset();
    start(QSize(1280, 768));
    {
        const StartedStatements started(context->db.connection());
        login();
        EXPECT_EQ(summarised(started), QStringList{QStringLiteral("VAN-S")});
    }
    EXPECT_EQ(site(), QStringLiteral("South"));
    EXPECT_EQ(editText("vehicle"), QStringLiteral("VAN-S"));
    EXPECT_EQ(figure("f1"), QStringLiteral("7"));
}

// A pick draws the vehicle's reminder list once, with its rows: the list
// was laid out for its new rows, and its columns followed their new widths,
// only after the window had drawn it, and each drew it again.
TEST_F(MainPageWindowTest, APickDrawsTheVehiclesReminderListOnce) {
    exec("INSERT INTO REMINDER (VEHICLEID, NAME, ACTIVE, STATUS) VALUES "
         "('VAN-N', 'Oil', 1, 0), ('VAN-N', 'Tires', 1, 0), ('VAN-0', 'Brakes', 1, 0);");
    start(QSize(1280, 768));
    login();
    auto* list = named<QTableView>("DBGrid45");
    const struct {
        const char* vehicle;
        int reminders;
    } picks[] = {{"VAN-N", 2}, {"VAN-0", 1}, {"VAN-N", 2}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.vehicle);
        EventCount paints(QEvent::Paint);
        list->viewport()->installEventFilter(&paints);
        pickVehicle(p.vehicle);
        list->viewport()->removeEventFilter(&paints);
        EXPECT_EQ(paints.count, 1);
        EXPECT_EQ(rowsDrawn("DBGrid45"), p.reminders);
    }
}

// A pick shows the odometer box once, with the picked vehicle's figures:
// the box is summarised in steps (zero, the fill-ups, the readings), and a
// step between, drawn or not, would set each field and caption anew and
// have the Main page laid out again for captions that end as they were.
TEST_F(MainPageWindowTest, APickShowsTheOdometerBoxOnce) {
    exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('17', 'Shell', 1), ('20', 'V-Power', 1);"
         "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, SOURCE, DATE) VALUES "
         "('VAN-0', 1000, 'Vehicle', '2026-01-01'), ('VAN-0', 1200, 'Vehicle', '2026-01-04'), "
         "('VAN-S', 500, 'Vehicle', '2026-01-01'), ('VAN-S', 900, 'Vehicle', '2026-01-04');");
    start(QSize(1280, 768));
    login();
    pickVehicle("VAN-0");
    QWidget* box = main().odometerBox;
    auto* odometer = named<QLineEdit>("odometer");
    const struct {
        const char* vehicle;
        const char* odometer;
        const char* covered;
    } picks[] = {{"VAN-S", "900", "400"}, {"VAN-0", "1200", "200"}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.vehicle);
        EventCount laidout(QEvent::LayoutRequest);
        box->installEventFilter(&laidout);
        int changes = 0;
        const auto counted =
            QObject::connect(odometer, &QLineEdit::textChanged, [&changes] { ++changes; });
        pickVehicle(p.vehicle);
        QCoreApplication::processEvents();
        QObject::disconnect(counted);
        box->removeEventFilter(&laidout);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(laidout.count, 0);
        EXPECT_EQ(editText("odometer"), QString::fromLatin1(p.odometer));
        EXPECT_EQ(editText("covereddistance"), QString::fromLatin1(p.covered));
        EXPECT_EQ(named<QLabel>("actualodosource")->text(), QStringLiteral("source:  Vehicle"));
    }

    // So does a save: the fill-up's summary (its first odometer the new
    // one's) and the readings' (the first reading's) are steps of one.
    clickRibbon("mbtn31");
    typeFillUp(QStringLiteral("1300"), QStringLiteral("30"), QStringLiteral("45"));
    int firstChanges = 0;
    const auto counted =
        QObject::connect(named<QLineEdit>("firstodometer"), &QLineEdit::textChanged,
                         [&firstChanges] { ++firstChanges; });
    click("btnSaveFuel");
    QObject::disconnect(counted);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(firstChanges, 0);
    EXPECT_EQ(editText("firstodometer"), QStringLiteral("1000"));
    EXPECT_EQ(editText("odometer"), QStringLiteral("1300"));
}

// A pick reads the fill-up summary for the box while the Fuel page is
// hidden; the page shows the fuel types of the vehicle picked last when it
// is opened, also when its entry reads no summary of its own (two fill-ups
// or fewer).
TEST_F(MainPageWindowTest, TheFuelPageShowsTheFuelTypesOfTheVehiclePickedWhileItWasHidden) {
    start(QSize(1280, 768));
    login();
    const struct {
        const char* vehicle;
        const char* types; // fueltype1/fueltype2
    } picks[] = {{"VAN-0", "Diesel/Petrol"}, {"VAN-N", "Diesel/"}, {"VAN-0", "Diesel/Petrol"}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.vehicle);
        clickRibbon("lefthome");
        pickVehicle(p.vehicle);
        clickRibbon("mbtn31");
        ASSERT_EQ(page(), QStringLiteral("tab2"));
        EXPECT_EQ((editText("fueltype1") + QLatin1Char('/') + editText("fueltype2")).toStdString(),
                  p.types);
    }
}

TEST_F(MainPageWindowTest, TheChosenSiteIsRestoredAtTheNextLogin) {
    start(QSize(1280, 768));
    login();
    pick("dbsiteslist", QStringLiteral("South"));
    settle();
    ASSERT_TRUE(window->close());
    EXPECT_EQ(ini().get(keys::LastSite), 1);
    window.reset();
    start(QSize(1280, 768));
    login();
    EXPECT_EQ(site(), QStringLiteral("South"));
    EXPECT_EQ(listed(), QStringList({"VAN-0", "VAN-S"}));
}

// The label above the vehicle names the page shown: a first start opens the
// Settings page for the language, the login that follows shows the Main page
// and says so.
TEST_F(MainPageWindowTest, TheLabelAboveTheVehicleNamesTheMainPageAfterLogin) {
    ini().set(keys::Starts, 1);
    dialogs.expectMessage(QStringLiteral("Application"),
                          QStringLiteral("Please select your application language first!"));
    start(QSize(1280, 768));
    auto* label = named<QLabel>("lbactivemodule");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Settings"));
    login();
    EXPECT_EQ(window->workarea->currentIndex(), 0);
    EXPECT_EQ(label->text(), QStringLiteral("Main"));
    clickRibbon("mbtn2");
    EXPECT_EQ(label->text(), QStringLiteral("Settings"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace

// The odometer box summarises the working vehicle alone: empty while no
// vehicle is picked, its figures once the list stands on one. A vehicle
// saved with a purchase odometer registers its reading without showing it
// as another vehicle's.
using EmptyFleetWindowTest = WindowTest;

TEST_F(EmptyFleetWindowTest, TheOdometerBoxShowsOnlyTheWorkingVehiclesFigures) {
    exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1)");
    const auto box = [this] {
        return QStringList{editText("covereddistance"), editText("firstodometer"),
                           named<QLabel>("firstodosource")->text(), editText("odometer"),
                           named<QLabel>("actualodosource")->text()};
    };
    // What the box shows of a vehicle with its purchase reading alone.
    const auto figures = [](const QString& odometer) {
        return QStringList{"0", odometer, "source:  Vehicle", odometer, "source:  Vehicle"};
    };
    const QMap<QString, QString> purchase{{"VAN-9", "1000"}, {"VAN-8", "5000"}};
    const auto expectWorkingFigures = [&] {
        const QString working = context->session.working.vehicle;
        ASSERT_TRUE(purchase.contains(working)) << working.toStdString();
        EXPECT_EQ(box(), figures(purchase[working]));
        EXPECT_EQ(context->session.working.odometer(), purchase[working]);
    };
    start(QSize(1280, 768));
    login();
    ASSERT_TRUE(context->session.working.vehicle.isEmpty());
    EXPECT_EQ(box(), (QStringList{"", "", "...", "", "..."}));
    EXPECT_TRUE(context->session.working.odometer().isEmpty());

    const auto save = [&](const char* vehicle, const QString& odometer, bool active) {
        SCOPED_TRACE(vehicle);
        click("btnNewVehicle");
        type("dbvehiclename", QString::fromLatin1(vehicle));
        pick("dbvehiclefueltype1", QStringLiteral("Diesel"));
        type("dbvehiclepurchaseodometer", odometer);
        if (active)
            tick("dbvehicleactive");
        click("btnSaveVehicle");
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(query(QStringLiteral("SELECT CAST(ODOMETER AS INTEGER) FROM ODOREADING WHERE "
                                       "VEHICLEID = '%1'")
                            .arg(QString::fromLatin1(vehicle))),
                  odometer);
    };
    // An inactive vehicle stays out of the Main page's list: still no vehicle.
    clickRibbon("mbtn30");
    ASSERT_EQ(page(), QStringLiteral("tab1"));
    save("VAN-7", QStringLiteral("3000"), false);
    EXPECT_TRUE(context->session.working.vehicle.isEmpty());
    EXPECT_EQ(box(), (QStringList{"", "", "...", "", "..."}));
    EXPECT_TRUE(context->session.working.odometer().isEmpty());
    click("btnHome1");
    EXPECT_EQ(box(), (QStringList{"", "", "...", "", "..."}));

    clickRibbon("mbtn30");
    for (const char* vehicle : {"VAN-9", "VAN-8"}) {
        save(vehicle, purchase[QString::fromLatin1(vehicle)], true);
        expectWorkingFigures();
    }
    click("btnHome1");
    expectWorkingFigures();
}
