// The Trip page as the user meets it: logged in, opened through the ribbon,
// in the real main window.
#include "app/workarea.h"
#include "data/dataset.h"
#include "support/windowtest.h"
#include "trips/trippage.h"
#include "ui/exchangedialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <string>

namespace {

// Gives the page tests a common set of master records. Each test calls writeFleet() before start()
// and login(), so the rows are in the database by the time the window reads it, and then opens the
// Trip page with the ribbon button mbtn34.
class TripWindowTest : public WindowTest {
protected:
    // VAN-1 (picked at login) with a reading of 1000, CAR-2, a driver, an
    // income type and a trip partner.
    void writeFleet() {
        // The reading of 1000 carries the source 'Fuel', which keeps it apart from readings a
        // saved trip adds with the source 'Trip'. 'Freight' is the entry the income tests pick as
        // income type.
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('CAR-2', 1);"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 1000, '2026-01-01', 'Fuel');"
             "INSERT INTO PEOPLE (FULLNAME, DRIVER, ACTIVE) VALUES ('Ann Lee', 1, 1);"
             "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES (23, 'Freight', 1);");
    }
};

TEST_F(TripWindowTest, TheListShowsTheVehiclesTripsAndTheirJoinedRecords) {
    writeFleet();
    // Trip 7 belongs to CAR-2 and must stay out of the list, which leaves two rows for VAN-1. The
    // expense and the stop joined to trip 6 would show up under trip 5 if the sheets ignored the
    // trip.
    exec("INSERT INTO TRIP (ID, TRIPID, VEHICLEID, NAME, DRIVER, COST, INCOME) VALUES "
         "(5, 'TRP_000005', 'VAN-1', 'Tour', 'Ann Lee', 100, 80),"
         "(6, 'TRP_000006', 'VAN-1', 'Back', 'Ann Lee', NULL, 0),"
         "(7, 'TRP_000007', 'CAR-2', 'Other', 'Ann Lee', NULL, NULL);"
         "INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID) VALUES "
         "('VAN-1', 'Toll', 40, 9, 5), ('VAN-1', 'Park', 60.001, 9, 5), ('VAN-1', 'x', 5, 9, 6);"
         "INSERT INTO TRIPSTOP (VEHICLEID, LOCATION, MID, SID) VALUES "
         "('VAN-1', 'Depot', 9, 5), ('VAN-1', 'Port', 9, 6);"
         "INSERT INTO FUEL (VEHICLEID, ODOMETER, QUANTITY, MID, SID) VALUES "
         "('VAN-1', 1100, 20, 9, 5);");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn34");
    ASSERT_EQ(page(), QStringLiteral("tab15"));
    // The list opens on the "Tour" trip, which carries an income.
    EXPECT_TRUE(enabled("btnTransferTripIncome"));
    ASSERT_EQ(rowsDrawn("DBGrid15"), 2);

    clickRow("DBGrid15", 0);
    EXPECT_EQ(editText("dbtripname"), QStringLiteral("Tour"));
    EXPECT_EQ(editText("dbtripdriver"), QStringLiteral("Ann Lee"));
    // The total is summed from the joined expenses, 40 + 60.001, and is not taken from the trip's
    // own cost of 100.
    EXPECT_EQ(editText("totalcost1"), decimal("100.001"));
    EXPECT_FALSE(shown("costproblem1")); // 100 and 100.001 agree to two decimals
    EXPECT_TRUE(enabled("btnTransferTripIncome"));
    EXPECT_TRUE(named<QAction>("tripfuelentry")->isEnabled());
    auto* sheets = named<QTabWidget>("costpage1");
    ASSERT_NE(sheets, nullptr);
    // The grids stand in the order of the sheets: fill-ups, expenses, stops. Trip 5 has one, two
    // and one of them, hence the exception for index 1.
    const char* const grids[] = {"DBGrid59", "DBGrid28", "DBGrid60"};
    for (int i = 0; i < 3; ++i) {
        sheets->setCurrentIndex(i);
        settle();
        EXPECT_EQ(rowsDrawn(grids[i]), i == 1 ? 2 : 1) << grids[i];
    }
    sheets->setCurrentIndex(2);
    EXPECT_EQ(cell("DBGrid60", 0, 2), QStringLiteral("Depot"));

    // Choosing the other trip must refill the total, the warning, the transfer button and the
    // stops together. The stops sheet is still in front from the step before, so its grid is seen
    // to follow the selection.
    clickRow("DBGrid15", 1);
    EXPECT_EQ(editText("totalcost1"), QStringLiteral("5"));
    EXPECT_FALSE(shown("costproblem1"));            // an empty cost is not compared
    EXPECT_FALSE(enabled("btnTransferTripIncome")); // income 0
    EXPECT_EQ(cell("DBGrid60", 0, 2), QStringLiteral("Port"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(TripWindowTest, ANewTripIsNumberedSavedAndRegistersItsOdometers) {
    writeFleet();
    // The stored counter is the last number used, so 11 makes the next trip TRP_000012. It has to
    // be set before the page opens, because the empty list takes a number at once.
    exec("UPDATE SETTINGS SET VALUE = '11' WHERE PARAMETER = 'RECORDID'");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn34");
    // The empty list began a trip of its own.
    ASSERT_TRUE(enabled("btnSaveTrip"));
    EXPECT_EQ(editText("dbtripID"), QStringLiteral("TRP_000012"));
    type("dbtripname", QStringLiteral("Harbour run"));
    pick("dbtripdriver", QStringLiteral("Ann Lee"));
    type("dbtripodometerstart", QStringLiteral("1200"));
    type("dbtripodometerend", decimal("1350.5"));
    // The distance is computed on this click from the two typed odometers: 1350.5 - 1200 = 150.5.
    click("btncalctrip");
    EXPECT_EQ(editText("dbtripdistance"), decimal("150.5"));
    click("btnSaveTrip");

    // Neither the vehicle nor the user was typed in on the page: VAN-1 is the vehicle picked at
    // login and admin is the user logged in.
    EXPECT_EQ(query(QStringLiteral("SELECT TRIPID || '|' || VEHICLEID || '|' || DISTANCE || '|' "
                                   "|| CREATEDBY FROM TRIP")),
              QStringLiteral("TRP_000012|VAN-1|150.5|admin"));
    // One save registers two readings, the start and the end. The condition leaves out the seeded
    // reading of 1000, and the inner ORDER BY puts the rows in order before they are joined into
    // one text.
    EXPECT_EQ(query(QStringLiteral("SELECT GROUP_CONCAT(ODOMETER || ' ' || SOURCE, ', ') FROM "
                                   "(SELECT * FROM ODOREADING WHERE ODOMETER > 1000 "
                                   "ORDER BY ODOMETER)")),
              QStringLiteral("1200.0 Trip, 1350.5 Trip"));
    EXPECT_EQ(rowsDrawn("DBGrid15"), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// An odometer the "=" button can not take is refused naming its field; the
// distance keeps what it showed and nothing is computed from it.
TEST_F(TripWindowTest, TheDistanceButtonRefusesAnOdometerNoOdometerCounts) {
    writeFleet();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn34");
    ASSERT_TRUE(enabled("btnSaveTrip"));
    // Each case has one bad odometer beside a good one, so the message must name the right field.
    // Both huge numbers and a plain -1 break the range of 0 to 1000000000, while "abc" is no
    // number at all and gets the message about the format instead.
    const struct {
        const char* start;
        const char* end;
        QString message;
    } cases[] = {
        {"1e308", "1350",
         QStringLiteral(
             R"(The value 1E308 in "Odometer start" is out of range! Please give a number from 0 to 1000000000.)")},
        {"1200", "-1e308",
         QStringLiteral(
             R"(The value -1E308 in "Odometer end" is out of range! Please give a number from 0 to 1000000000.)")},
        {"1200", "-1",
         QStringLiteral(
             R"(The value -1 in "Odometer end" is out of range! Please give a number from 0 to 1000000000.)")},
        {"abc", "1350",
         QStringLiteral(R"(Incorrect value in "Odometer start": "abc"! Please use this format: )") +
             decimal("1234.5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The 7 is a marker that none of the odometer pairs is meant to produce. It is typed anew
        // in each round, so a distance that was cleared or computed would show in that same round.
        type("dbtripdistance", QStringLiteral("7"));
        type("dbtripodometerstart", QString::fromLatin1(c.start));
        type("dbtripodometerend", QString::fromLatin1(c.end));
        // The expected message is registered before the click that brings it up; pending() at zero
        // afterwards shows that it did appear.
        dialogs.expectMessage(QStringLiteral("User input"), c.message);
        click("btncalctrip");
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(editText("dbtripdistance"), QStringLiteral("7"));
    }
    // A refused entry is an ordinary message to the user and must not end in an error report.
    expectNoErrorReport();
}

TEST_F(TripWindowTest, TheIncomeIsTransferredOnceWithoutCustomerForAnEmptyDestination) {
    writeFleet();
    // The destination is left out here, which is why the income row later shows 'none' as its
    // customer.
    exec("INSERT INTO TRIP (ID, TRIPID, VEHICLEID, NAME, DRIVER, DATEFROM, INCOME) VALUES "
         "(5, 'TRP_000005', 'VAN-1', 'Tour', 'Ann Lee', '2026-03-01', 80)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn34");
    clickRow("DBGrid15", 0);
    ASSERT_TRUE(enabled("btnTransferTripIncome"));
    // The first click stops at the missing income type and names that field. The button stays
    // usable, so the same transfer goes through once a type is picked.
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Income type"}));
    click("btnTransferTripIncome"); // no income type yet
    pick("cbIncomeType", QStringLiteral("Freight"));
    dialogs.expectMessage(QStringLiteral("Trip"),
                          QStringLiteral("Income data has been successfully added! Please check "
                                         "the details in the income module!"));
    click("btnTransferTripIncome");
    // The row is built from the trip: its name becomes the description, its start date the start
    // date and its income the cost. MID 9 and SID 5 tie it to trip 5, and the 80 reads back as
    // 80.0.
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID || '|' || TYPE || '|' || "
                                   "IFNULL(CUSTOMER, 'none') || '|' || DESCRIPTION || '|' || "
                                   "STARTDATE || '|' || MID || '|' || SID || '|' || COST FROM "
                                   "INCOME")),
              QStringLiteral("VAN-1|Freight|none|Tour|2026-03-01|9|5|80.0"));
    EXPECT_FALSE(enabled("btnTransferTripIncome"));

    // Selecting the trip again makes the button usable once more, so the disabled state alone does
    // not prevent a second transfer. The refusal comes on the click, and the count below stays at
    // one.
    clickRow("DBGrid15", 0);
    pick("cbIncomeType", QStringLiteral("Freight"));
    dialogs.expectMessage(
        QStringLiteral("Error"),
        QStringLiteral("Selected record has already been added to the income module!"));
    click("btnTransferTripIncome");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM INCOME")), QStringLiteral("1"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The joined fill-up begins on the Fuel page with the trip's values, left
// unsaved for the user to complete. A user without the Fuel module is told
// so and the Trip page stays; one without the right to create gets the Fuel
// page with nothing begun. Neither writes a fill-up.
TEST_F(TripWindowTest, AJoinedFillUpBeginsOnTheFuelPageOnlyForAUserAllowedToMakeIt) {
    writeFleet();
    exec("INSERT INTO TRIP (ID, TRIPID, VEHICLEID, NAME, DRIVER, DATEFROM) VALUES "
         "(5, 'TRP_000005', 'VAN-1', 'Tour', 'Ann Lee', '2026-02-01')");
    // The second text lists the modules and the third the rights. The driver has the Trip module,
    // 34, but not the Fuel module, 31; the clerk has both but lacks N, the right to create.
    addUser("driver", ",34,", ",N,S,D,");
    addUser("clerk", ",31,34,", ",S,D,");
    const struct {
        const char* user;
        const char* refusal; // the message, none: the fill-up begins
        const char* page;    // shown afterwards
    } cases[] = {
        {"admin", nullptr, "tab2"},
        {"driver",
         "You have no right to open this module! An administrator can give it to you in your "
         "user's module list.",
         "tab15"},
        {"clerk", "You have no right to create!", "tab2"},
    };
    // Every user gets a window and a login of their own, but all share one database, so a fill-up
    // written in one round would still be counted in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        start(QSize(1280, 768));
        login(QString::fromLatin1(c.user));
        clickRibbon("mbtn34");
        clickRow("DBGrid15", 0);
        // A clerk is refused twice: the empty fill-up list's own New on
        // opening (AutoFirstRecord), then the joined fill-up's.
        for (int i = 0; c.refusal && i < (std::string(c.user) == "clerk" ? 2 : 1); ++i)
            dialogs.expectMessage(QStringLiteral("Permission checking"),
                                  QString::fromLatin1(c.refusal));
        named<QAction>("tripfuelentry")->trigger();
        settle();
        EXPECT_EQ(dialogs.pending(), 0u);
        // The driver must still be on the Trip page, tab15, while the clerk does reach the Fuel
        // page, tab2, because only creating is refused there.
        EXPECT_EQ(page(), QLatin1String(c.page));
        if (!c.refusal) {
            // The note is made from the trip's ID, and it shows that the new fill-up was begun for
            // this trip. Save being enabled means it is still waiting to be stored.
            EXPECT_EQ(named<QPlainTextEdit>("dbfuelnote")->toPlainText(), QStringLiteral("Trip 5"));
            EXPECT_TRUE(named<QPushButton>("btnSaveFuel")->isEnabled());
        } else if (QLatin1String(c.page) == QLatin1String("tab2")) {
            // The clerk's page has nothing to save, and the note must not carry the trip's text
            // either, or the trip's values would have been filled in despite the refusal.
            EXPECT_FALSE(named<QPushButton>("btnSaveFuel")->isEnabled());
            EXPECT_NE(named<QPlainTextEdit>("dbfuelnote")->toPlainText(), QStringLiteral("Trip 5"));
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM FUEL"), 0);
        // Drops this user's window before the next round calls start() again.
        window.reset();
    }
}

TEST_F(TripWindowTest, AJoinedExpenseBeginsOnTheExpensePageAndCountsForTheTrip) {
    writeFleet();
    exec("INSERT INTO TRIP (ID, TRIPID, VEHICLEID, NAME, DRIVER, COST) VALUES "
         "(5, 'TRP_000005', 'VAN-1', 'Tour', 'Ann Lee', 30)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn34");
    clickRow("DBGrid15", 0);
    // A trip with a cost but no joined expense counts as a mismatch, so the warning and the button
    // beside it are there from the start.
    EXPECT_TRUE(shown("costproblem1")); // 30 against no expense
    EXPECT_TRUE(enabled("btnCostUpdate1"));
    auto* item = named<QAction>("tripexpenseentry");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    settle();
    ASSERT_EQ(page(), QStringLiteral("tab10"));
    // The trip's name is carried over as the expense's name, so only the amount has to be typed
    // before saving.
    EXPECT_EQ(editText("dbexpensename"), QStringLiteral("Tour"));
    type("dbexpensecost", QStringLiteral("30"));
    click("btnSaveExpense");
    // The link to the trip is written with the expense although the user entered none of it: 9 for
    // the module, 5 for the trip and a note naming it.
    EXPECT_EQ(query(QStringLiteral("SELECT MID || '|' || SID || '|' || NOTE FROM EXPENSE")),
              QStringLiteral("9|5|Trip 5"));

    clickRibbon("mbtn34");
    // Going back and selecting the trip sums its expenses anew. The saved 30 now equals the trip's
    // cost of 30, so the warning goes away.
    clickRow("DBGrid15", 0);
    EXPECT_EQ(editText("totalcost1"), QStringLiteral("30"));
    EXPECT_FALSE(shown("costproblem1"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The "E" button beside the trip's cost converts an amount paid in another
// currency and leaves the trip in edit, unsaved, until the page's Save.
TEST_F(TripWindowTest, TheExchangeButtonWritesTheConvertedCostIntoTheTrip) {
    writeFleet();
    // The ratio of 0.9 from USD to EUR is the one the conversion below uses: 100 USD become 90.00
    // EUR.
    exec("INSERT INTO TRIP (ID, TRIPID, VEHICLEID, NAME, DRIVER, COST) VALUES "
         "(5, 'TRP_000005', 'VAN-1', 'Tour', 'Ann Lee', 30);"
         "INSERT INTO EXCHANGE (CURRENCYFROM, CURRENCYTO, RATIO) VALUES ('USD', 'EUR', 0.9)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn34");
    clickRow("DBGrid15", 0);
    ASSERT_TRUE(enabled("btnexchange2"));

    // Builds the handler that works the dialog while it is open. The inner lambda takes copies of
    // the amount and the choice, because it runs later, after convert() has returned.
    const auto convert = [](const QString& paid, bool use) {
        return [paid, use](QObject& shown) {
            auto* d = qobject_cast<ExchangeDialog*>(&shown);
            EXPECT_NE(d, nullptr);
            // EXPECT_NE does not stop the handler, so a dialog of another type has to be left here
            // before the pointer is used.
            if (!d)
                return 0;
            EXPECT_EQ(d->exchangepos->text(), QStringLiteral("3"));
            d->paidcost->setText(paid);
            d->paidcurrency->setCurrentIndex(d->paidcurrency->findText(QStringLiteral("USD")));
            d->convertcurrency->setText(QStringLiteral("EUR"));
            d->btnexchangeconvert->click();
            (use ? d->btnexchangeuse : d->btnexchangecancel)->click();
            return d->result();
        };
    };
    // Cancelled after a finished conversion: the converted amount must not reach the trip, and the
    // trip must not go into edit, which the disabled Save shows.
    dialogs.expectModal(QStringLiteral("Texchangefrm"), convert(QStringLiteral("50"), false));
    click("btnexchange2");
    EXPECT_EQ(editText("dbtripcost"), QStringLiteral("30"));
    EXPECT_FALSE(enabled("btnSaveTrip"));

    dialogs.expectModal(QStringLiteral("Texchangefrm"), convert(QStringLiteral("100"), true));
    click("btnexchange2");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(editText("dbtripcost"), decimal("90.00"));
    EXPECT_TRUE(enabled("btnSaveTrip"));
    // The converted amount is so far only in the edited record; the table still holds 30 until
    // Save is clicked, and then 90.
    EXPECT_TRUE(window->page<TripPage>(u"tab15")->dataset().isEditing());
    EXPECT_EQ(query(QStringLiteral("SELECT COST FROM TRIP")), QStringLiteral("30"));
    click("btnSaveTrip");
    EXPECT_EQ(query(QStringLiteral("SELECT COST FROM TRIP")), QStringLiteral("90"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The stops' Refresh reads everything again and selects the trip anew: its
// joined expenses are summed and compared again as well.
TEST_F(TripWindowTest, TheStopsRefreshSelectsTheTripAgain) {
    writeFleet();
    // The starting point agrees, an expense of 100 against a cost of 100, so a later warning can
    // only come from the rows added afterwards.
    exec("INSERT INTO TRIP (ID, TRIPID, VEHICLEID, NAME, DRIVER, COST) VALUES "
         "(5, 'TRP_000005', 'VAN-1', 'Tour', 'Ann Lee', 100);"
         "INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID) VALUES "
         "('VAN-1', 'Toll', 100, 9, 5);"
         "INSERT INTO TRIPSTOP (VEHICLEID, LOCATION, MID, SID) VALUES ('VAN-1', 'Depot', 9, 5)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn34");
    clickRow("DBGrid15", 0);
    EXPECT_EQ(editText("totalcost1"), QStringLiteral("100"));
    EXPECT_FALSE(shown("costproblem1"));

    // Another program joins an expense and a stop to the trip.
    exec("INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID) VALUES "
         "('VAN-1', 'Park', 50, 9, 5);"
         "INSERT INTO TRIPSTOP (VEHICLEID, LOCATION, MID, SID) VALUES ('VAN-1', 'Port', 9, 5)");
    named<QTabWidget>("costpage1")->setCurrentIndex(2);
    settle();
    // A stop is selected first, and the assertion makes sure that Refresh can be clicked before
    // the test relies on it.
    clickRow("DBGrid60", 0);
    ASSERT_TRUE(enabled("btnTripStopRefresh"));
    click("btnTripStopRefresh");
    EXPECT_EQ(rowsDrawn("DBGrid60"), 2);
    // The total is now 100 + 50 = 150 against a cost of 100. Reading only the stops again would
    // have left 100 in the field and no warning.
    EXPECT_EQ(editText("totalcost1"), QStringLiteral("150"));
    EXPECT_TRUE(shown("costproblem1"));
    EXPECT_TRUE(enabled("btnCostUpdate1"));
    // Refresh itself is off again after the reload, while the trip remains the selected one, as
    // its name in the edit field shows.
    EXPECT_FALSE(enabled("btnTripStopRefresh"));
    EXPECT_EQ(editText("dbtripname"), QStringLiteral("Tour"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// With closed records frozen a closed trip keeps its data, its stops and its
// fill-ups; an open trip closed under the "Open" filter leaves the list, and
// the filter returns to all trips.
TEST_F(TripWindowTest, AClosedTripIsFrozenWithItsStopsAndFillUps) {
    writeFleet();
    // The setting is written before the login, and the assertion on the session further down
    // confirms that it took effect. Without it the refusals in this test would not come.
    exec("UPDATE SETTINGS SET VALUE = '1' WHERE PARAMETER = 'CLOSEDFROZEN';"
         "INSERT INTO TRIP (ID, TRIPID, VEHICLEID, NAME, DRIVER, CLOSED) VALUES "
         "(5, 'TRP_000005', 'VAN-1', 'Tour', 'Ann Lee', 1),"
         "(6, 'TRP_000006', 'VAN-1', 'Back', 'Ann Lee', 0),"
         "(7, 'TRP_000007', 'VAN-1', 'Last', 'Ann Lee', 0);"
         "INSERT INTO FUEL (VEHICLEID, ODOMETER, QUANTITY, MID, SID) VALUES "
         "('VAN-1', 1100, 20, 9, 5);");
    start(QSize(1280, 768));
    login();
    ASSERT_TRUE(context->session.ClosedFrozen);
    clickRibbon("mbtn34");
    ASSERT_EQ(rowsDrawn("DBGrid15"), 3);
    const QString frozen = QStringLiteral("Closed records can not be modified!");
    const QString management = QStringLiteral("Data Management");

    clickRow("DBGrid15", 0);
    ASSERT_EQ(editText("dbtripname"), QStringLiteral("Tour"));
    // Typing into a closed trip is possible; the refusal comes with Save. The database and the
    // field are both checked, as the typed name must be gone from each.
    type("dbtripname", QStringLiteral("Changed"));
    dialogs.expectMessage(management, frozen);
    click("btnSaveTrip");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME FROM TRIP WHERE ID = 5")), QStringLiteral("Tour"));
    EXPECT_EQ(editText("dbtripname"), QStringLiteral("Tour")); // the edit is cancelled
    // The trip is selected again before Delete, which meets the same refusal and leaves all three
    // trips in place.
    clickRow("DBGrid15", 0);
    dialogs.expectMessage(management, frozen);
    click("btnDeleteTrip");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM TRIP")), QStringLiteral("3"));

    auto* sheets = named<QTabWidget>("costpage1");
    sheets->setCurrentIndex(2);
    settle();
    // A stop or a fill-up has no closed mark of its own in this test. It is the closed trip it
    // belongs to that blocks adding the one and deleting the other.
    dialogs.expectMessage(management, frozen);
    click("btnTripStopNew");
    EXPECT_EQ(rowsDrawn("DBGrid60"), 0);
    sheets->setCurrentIndex(0);
    settle();
    ASSERT_EQ(rowsDrawn("DBGrid59"), 1);
    clickRow("DBGrid59", 0);
    dialogs.expectMessage(management, frozen);
    click("btnCostDelete4");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM FUEL")), QStringLiteral("1"));

    // "Open" lists two trips; closing the last of them hides it.
    named<QRadioButton>("inactive3")->click();
    settle();
    // Trips 6 and 7 are the open ones, so the second row is "Last".
    ASSERT_EQ(rowsDrawn("DBGrid15"), 2);
    clickRow("DBGrid15", 1);
    ASSERT_EQ(editText("dbtripname"), QStringLiteral("Last"));
    // The freeze does not stand in the way of closing itself: the trip was still open when it was
    // stored, so this save goes through.
    named<QCheckBox>("dbtripclosed")->click();
    settle();
    // Once saved, the trip no longer fits the "Open" filter. The page says so and switches to all
    // trips, so the list grows from two rows back to three and the saved trip stays in view.
    dialogs.expectMessage(QStringLiteral("Application"),
                          QStringLiteral("Record visibility changed, so filtering has been "
                                         "disabled!"));
    click("btnSaveTrip");
    EXPECT_EQ(query(QStringLiteral("SELECT CLOSED FROM TRIP WHERE ID = 7")), QStringLiteral("1"));
    EXPECT_TRUE(named<QRadioButton>("all3")->isChecked());
    EXPECT_EQ(rowsDrawn("DBGrid15"), 3);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
