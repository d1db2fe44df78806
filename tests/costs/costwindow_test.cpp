// Expenses, incomes, accidents and breakdowns as the user meets them: logged
// in, opened through the ribbon, in the real main window.
#include "app/workarea.h"
#include "base/settingskeys.h"
#include "support/windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Each test writes its rows and settings first, then starts the window, logs in and opens a page
// through the ribbon. An expected message must be announced before the click that raises it,
// together with the answer to give; a pending count of 0 afterwards shows that every announced
// message did appear.
class CostWindowTest : public WindowTest {
protected:
    // VAN-1 with a reading of 1000, picked on the Main page at login, and a
    // driver.
    void writeVehicle() {
        // The reading of 1000 is the baseline: a test that enters a higher odometer can find the
        // new reading by asking for values above it.
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 1000, '2026-01-01', 'Fuel');"
             "INSERT INTO PEOPLE (FULLNAME, DRIVER, ACTIVE) VALUES ('Ann Lee', 1, 1)");
    }
    // The mark stands beside the cost field, maybe on a tab not in front.
};

TEST_F(CostWindowTest, AnOwnExpenseIsSavedWithItsOriginTaxAndReading) {
    writeVehicle();
    // These rates and the two ticked boxes lead to the tax below: 20 % of 100 plus 20 % of 10 is
    // 22, and the cost is 100 - 10 + 22 = 112.
    ini().set(keys::CompanyExpenseTax, QStringLiteral("20"));
    ini().set(keys::CompanyDiscountTax, QStringLiteral("20"));
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn32");
    ASSERT_EQ(page(), QStringLiteral("tab10"));
    // The empty list began an expense of its own.
    ASSERT_TRUE(named<QPushButton>("btnSaveExpense")->isEnabled());
    type("dbexpensedate", shownDate(2026, 3, 4));
    type("dbexpensename", QStringLiteral("Wash"));
    type("dbexpenseodometer", QStringLiteral("1500"));
    type("dbexpensenet", QStringLiteral("100"));
    type("dbexpensediscount", QStringLiteral("10"));
    tick("dbexpensetaxable1");
    tick("dbexpensetaxable2");
    dialogs.expectMessage(QStringLiteral("Tax"), {}, Dialogs::Yes);
    click("btncalcexpensecost");
    EXPECT_EQ(editText("dbexpensetax"), QStringLiteral("22"));
    EXPECT_EQ(editText("dbexpensecost"), QStringLiteral("112"));
    click("btnSaveExpense");

    // Joining the columns with || checks them all at once, and a NULL in any of them would turn
    // the whole text into NULL. An expense of its own has MID 5 and its own ID as SID, so SID = ID
    // yields 1. The closing 11 before the user is the two taxable boxes.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT VEHICLEID || '|' || DATE || '|' || MID || '|' || (SID = ID) || '|' || "
                  "SOURCE || '|' || CAST(TAX AS INTEGER) || '|' || CAST(TOTAL AS INTEGER) || "
                  "'|' || TAXABLE1 || TAXABLE2 || '|' || CREATEDBY FROM EXPENSE")),
              QStringLiteral("VAN-1|2026-03-04|5|1|expense|22|112|11|admin"));
    // Saving the expense also registers its odometer as a reading of the vehicle, and the odometer
    // shown in the window follows it from 1000 to 1500.
    EXPECT_EQ(query(QStringLiteral("SELECT CAST(ODOMETER AS INTEGER) || '|' || SOURCE FROM "
                                   "ODOREADING WHERE ODOMETER > 1000")),
              QStringLiteral("1500|Expense"));
    EXPECT_EQ(editText("odometer"), QStringLiteral("1500"));
    ASSERT_EQ(rowsDrawn("DBGrid10"), 1);
    EXPECT_EQ(cell("DBGrid10", 0, 1), QStringLiteral("expense"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(CostWindowTest, ARowAnotherRecordMadeGetsItsSourceAndKeepsItsOriginWhenSaved) {
    writeVehicle();
    // SOURCE is left out on purpose: the row carries just its origin in MID and SID, and the grid
    // shows an empty source until the row is saved on this page.
    exec("INSERT INTO EXPENSE (VEHICLEID, DATE, NAME, TOTAL, MID, SID) VALUES "
         "('VAN-1', '2026-02-01', 'Purchase', 5000, 1, 1)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn32");
    ASSERT_EQ(rowsDrawn("DBGrid10"), 1);
    EXPECT_EQ(cell("DBGrid10", 0, 1), QString()); // not saved here yet
    clickRow("DBGrid10", 0);
    type("dbexpensereference", QStringLiteral("INV-7"));
    click("btnSaveExpense");
    // Saving derives the source text from MID 1 and leaves MID and SID alone. If the save treated
    // the row as an expense of its own, they would become 5 and the row's ID, and the link to the
    // purchase would be lost.
    EXPECT_EQ(query(QStringLiteral("SELECT MID || '|' || SID || '|' || SOURCE || '|' || REFERENCE "
                                   "FROM EXPENSE")),
              QStringLiteral("1|1|vehicle purchase|INV-7"));
    EXPECT_EQ(cell("DBGrid10", 0, 1), QStringLiteral("vehicle purchase"));
}

TEST_F(CostWindowTest, EachPageDrawsTheVehiclesRowsOnOpening) {
    writeVehicle();
    // CAR-2 gets an expense and an income that must not show up, since VAN-1 is the vehicle picked
    // at login. That leaves 2 of 3 expenses and 1 of 2 incomes, next to 2 accidents and 1
    // breakdown.
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('CAR-2', 1);"
         "INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID) VALUES ('VAN-1', 'A', 1, 5), "
         "('VAN-1', 'B', 2, 5), ('CAR-2', 'C', 3, 5);"
         "INSERT INTO INCOME (VEHICLEID, COST) VALUES ('VAN-1', 10), ('CAR-2', 20);"
         "INSERT INTO ACCIDENT (VEHICLEID, DATE, DRIVER) VALUES ('VAN-1', '2026-01-02', "
         "'Ann Lee'), ('VAN-1', '2026-01-03', 'Ann Lee');"
         "INSERT INTO BREAKDOWN (NAME, VEHICLEID, DRIVER, ODOMETER) VALUES "
         "('Gearbox', 'VAN-1', 'Ann Lee', 900)");
    start(QSize(1280, 768));
    login();
    // The numbers in the widget names don't follow a common scheme (tab20 holds DBGrid18, tab22
    // holds DBGrid20), so the table spells out each combination.
    const struct {
        const char *ribbon, *page, *grid;
        int rows;
        const char *closed, *open; // the status filter's radios
    } pages[] = {
        {"mbtn32", "tab10", "DBGrid10", 2, "active1", "inactive1"},
        {"mbtn35", "tab17", "DBGrid17", 1, "active5", "inactive5"},
        {"mbtn36", "tab20", "DBGrid18", 2, "active6", "inactive6"},
        {"mbtn37", "tab22", "DBGrid20", 1, "active8", "inactive8"},
    };
    for (const auto& p : pages) {
        clickRibbon(p.ribbon);
        EXPECT_EQ(page(), QString::fromLatin1(p.page));
        EXPECT_EQ(rowsDrawn(p.grid), p.rows) << p.grid;
        // The radio names read the opposite way from their captions: the one named active is the
        // filter for closed records, the one named inactive for open ones.
        EXPECT_EQ(named<QRadioButton>(p.closed)->text(), QStringLiteral("Closed"));
        EXPECT_EQ(named<QRadioButton>(p.open)->text(), QStringLiteral("Open"));
    }
}

TEST_F(CostWindowTest, AnAccidentsJoinedExpenseIsListedSummedAndUpdatesTheCost) {
    writeVehicle();
    exec("INSERT INTO ACCIDENT (ID, VEHICLEID, DATE, DRIVER, COST) VALUES "
         "(3, 'VAN-1', '2026-01-02', 'Ann Lee', 150)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn36");
    clickRow("DBGrid18", 0);
    // This field shows the sum of the expenses joined to the accident, not the accident's own
    // cost. The mark appears when the two differ.
    EXPECT_EQ(editText("totalcost2"), QStringLiteral("0"));
    EXPECT_TRUE(shown("costproblem2")); // 150 against nothing

    auto* item = named<QAction>("accidentexpense");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // Triggering the action leads to the expense page with a new expense already begun for this
    // accident; the name is filled in before the user types anything.
    item->trigger();
    settle();
    ASSERT_EQ(page(), QStringLiteral("tab10"));
    EXPECT_EQ(editText("dbexpensename"), QStringLiteral("Accident"));
    type("dbexpensecost", QStringLiteral("100"));
    click("btnSaveExpense");
    // MID 7 with SID 3 ties the expense to accident 3, and the note repeats that number for the
    // reader. The date is not taken from the accident, which happened on 2026-01-02.
    EXPECT_EQ(query(QStringLiteral("SELECT MID || '|' || SID || '|' || SOURCE || '|' || NAME || "
                                   "'|' || NOTE || '|' || DATE FROM EXPENSE")),
              QStringLiteral("7|3|accident|Accident|Accident 3|2026-03-05"));

    // The accident has to be chosen again after the visit to the expense page. The sum is now 100
    // against a cost of 150, so the mark stays and the update is offered.
    clickRibbon("mbtn36");
    clickRow("DBGrid18", 0);
    EXPECT_EQ(editText("totalcost2"), QStringLiteral("100"));
    EXPECT_EQ(rowsDrawn("DBGrid29"), 1);
    EXPECT_TRUE(shown("costproblem2"));
    ASSERT_TRUE(enabled("btnCostUpdate2"));
    EXPECT_FALSE(enabled("btnCostDelete2")); // an expense must be chosen first

    // Answering No must leave the stored 150 untouched. The same click is then repeated with Yes,
    // which writes the sum of 100 as the cost and records who changed it.
    dialogs.expectMessage(QStringLiteral("Cost Management"),
                          QStringLiteral("Cost seems to be incorrect! Would you like to update?"),
                          Dialogs::No);
    click("btnCostUpdate2");
    EXPECT_EQ(query(QStringLiteral("SELECT CAST(COST AS INTEGER) FROM ACCIDENT")),
              QStringLiteral("150"));
    dialogs.expectMessage(QStringLiteral("Cost Management"), {}, Dialogs::Yes);
    click("btnCostUpdate2");
    EXPECT_EQ(query(QStringLiteral("SELECT CAST(COST AS INTEGER) || '|' || MODIFIEDBY FROM "
                                   "ACCIDENT")),
              QStringLiteral("100|admin"));
    // Cost and sum are equal now, so the mark goes and there is nothing left to update.
    EXPECT_FALSE(shown("costproblem2"));
    EXPECT_FALSE(enabled("btnCostUpdate2"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(CostWindowTest, UpdateWithSumAndDeleteRespectAClosedAccident) {
    writeVehicle();
    // The setting has to be in the database before the program starts, because the session takes
    // it over; the assertion after login makes sure it did. The accident's cost of 10 differs from
    // the joined 60, which is what enables the update button.
    exec(
        "UPDATE SETTINGS SET VALUE = '1' WHERE PARAMETER = 'CLOSEDFROZEN';"
        "INSERT INTO ACCIDENT (ID, VEHICLEID, DATE, DRIVER, COST, CLOSED) VALUES "
        "(4, 'VAN-1', '2026-01-02', 'Ann Lee', 10, 1);"
        "INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID) VALUES ('VAN-1', 'Tow', 60, 7, 4)");
    start(QSize(1280, 768));
    login();
    ASSERT_TRUE(context->session.ClosedFrozen);
    clickRibbon("mbtn36");
    clickRow("DBGrid18", 0);
    ASSERT_TRUE(enabled("btnCostUpdate2"));
    // Closing shows in two ways: the action for a new joined expense is disabled outright, while
    // the update and delete buttons can still be clicked and answer with a message.
    EXPECT_FALSE(named<QAction>("accidentexpense")->isEnabled());

    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    click("btnCostUpdate2");
    // Choosing the expense is what enables the delete button. The expense was not written as
    // closed, so the refusal that follows comes from the accident it belongs to.
    clickRow("DBGrid29", 0);
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    click("btnCostDelete2");
    EXPECT_EQ(query(QStringLiteral("SELECT CAST(COST AS INTEGER) || '|' || (SELECT COUNT(*) FROM "
                                   "EXPENSE) FROM ACCIDENT")),
              QStringLiteral("10|1"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(CostWindowTest, CheckCostTellsWhetherThePartiesCoverTheAccident) {
    writeVehicle();
    exec("INSERT INTO ACCIDENT (VEHICLEID, DATE, DRIVER) VALUES ('VAN-1', '2026-01-02', "
         "'Ann Lee')");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn36");
    clickRow("DBGrid18", 0);
    // The cost fields lie on the second tab, which has to be in front before they are typed into.
    named<QTabWidget>("pgaccident")->setCurrentIndex(1);
    // The cost is 1000 and the first party pays 200. Adding 799.99 gives 999.99, which is short
    // even after rounding; adding 799.999 gives 999.999, which rounds to 1000.00 and counts as
    // covered.
    const struct {
        const char* insurance;
        const char* text;
    } cases[] = {
        {"800", "All costs are covered by the parties!"},
        {"799.99", "All costs are not covered by the parties! Please check the costs!"},
        {"799.999", "All costs are covered by the parties!"}, // as "0.00" shows them
    };
    type("dbaccidentcost", QStringLiteral("1000"));
    type("dbaccidentcost1", QStringLiteral("200"));
    for (const auto& c : cases) {
        type("dbaccidentcost2", decimal(c.insurance));
        dialogs.expectMessage(QStringLiteral("Accident"), QString::fromLatin1(c.text));
        click("SpeedButton1");
        EXPECT_EQ(dialogs.pending(), 0u) << c.insurance;
    }
    // A text that is no number in the program's format is the user's to
    // mend: told in plain words naming the field, never with the error
    // report, and nothing is compared.
    const struct {
        const char* edit;
        QString typed;
        const char* field;
    } refused[] = {
        // a slip of the decimal separator
        {"dbaccidentcost", onThisDesktop(QStringLiteral("1000,5")), "Total Cost (expense)"},
        {"dbaccidentcost3", QStringLiteral("abc"), "Paid by Other"},
    };
    for (const auto& r : refused) {
        // Both fields are put back to readable values before each case. Otherwise the bad total
        // cost of the first case would still be there in the second and be reported in place of
        // the field under test.
        type("dbaccidentcost", QStringLiteral("1000"));
        type("dbaccidentcost3", QString());
        type(r.edit, r.typed);
        dialogs.expectMessage(QStringLiteral("User input"),
                              QStringLiteral("Incorrect value in \"%1\": \"%2\"! Please use this "
                                             "format: %3")
                                  .arg(QString::fromLatin1(r.field), r.typed, decimal("1234.5")));
        click("SpeedButton1");
        EXPECT_EQ(dialogs.pending(), 0u) << r.edit;
    }
    // The check writes nothing.
    EXPECT_EQ(query(QStringLiteral("SELECT COST FROM ACCIDENT")), QStringLiteral("<null>"));
}

TEST_F(CostWindowTest, ABreakdownsExpensesAreSummedAndMarkedAsTotalCostControlSays) {
    writeVehicle();
    // Joined expenses are those with both MID 6 and the breakdown's ID as SID. The row named Own
    // shares SID 12 but has MID 5, so it must stay out of the list and the sum: 30 + 45 = 75, from
    // 2 rows.
    exec(
        "INSERT INTO BREAKDOWN (ID, NAME, VEHICLEID, DRIVER, ODOMETER, COST) VALUES "
        "(12, 'Gearbox', 'VAN-1', 'Ann Lee', 900, 75), (13, 'Clutch', 'VAN-1', 'Ann Lee', 950, "
        "80);"
        "INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID) VALUES "
        "('VAN-1', 'Parts', 30, 6, 12), ('VAN-1', 'Labor', 45, 6, 12), ('VAN-1', 'Own', 5, 5, 12)");
    ini().set(keys::TotalCostControl, false);
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn37");
    clickRow("DBGrid20", 0);
    EXPECT_EQ(editText("totalcost3"), QStringLiteral("75"));
    EXPECT_EQ(rowsDrawn("DBGrid30"), 2);
    // No mark is due here in any case, as the sum of 75 equals the stored cost. The second
    // breakdown is the one that tells whether the setting is obeyed.
    EXPECT_FALSE(shown("costproblem3"));
    // 80 against nothing, but TotalCostControl is off.
    clickRow("DBGrid20", 1);
    EXPECT_EQ(editText("totalcost3"), QStringLiteral("0"));
    EXPECT_EQ(rowsDrawn("DBGrid30"), 0);
    EXPECT_FALSE(shown("costproblem3"));
    // Switching the control off withholds the update button along with the mark.
    EXPECT_FALSE(enabled("btnCostUpdate3"));

    // The joined expense is named after the breakdown.
    clickRow("DBGrid20", 0);
    named<QAction>("breakdownexpense")->trigger();
    settle();
    ASSERT_EQ(page(), QStringLiteral("tab10"));
    // Unlike an accident's expense, which is simply called Accident, this one takes over the
    // breakdown's own name. The note still carries the kind and the ID.
    EXPECT_EQ(editText("dbexpensename"), QStringLiteral("Gearbox"));
    EXPECT_EQ(named<QPlainTextEdit>("dbexpensenote")->toPlainText(),
              QStringLiteral("Breakdown 12"));
}

TEST_F(CostWindowTest, DeletingAJoinedExpenseKeepsTheShownTotalUntilRefresh) {
    writeVehicle();
    exec("INSERT INTO BREAKDOWN (ID, NAME, VEHICLEID, DRIVER, ODOMETER, COST) VALUES "
         "(12, 'Gearbox', 'VAN-1', 'Ann Lee', 900, 75);"
         "INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID) VALUES "
         "('VAN-1', 'Parts', 30, 6, 12), ('VAN-1', 'Labor', 45, 6, 12)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn37");
    clickRow("DBGrid20", 0);
    ASSERT_EQ(editText("totalcost3"), QStringLiteral("75"));
    EXPECT_FALSE(enabled("btnCostDelete3"));
    clickRow("DBGrid30", 1);
    // Makes sure the chosen row is Labor before anything is deleted, because the expectations
    // below depend on which of the two expenses goes.
    ASSERT_EQ(cell("DBGrid30", 1, 2), QStringLiteral("Labor"));
    ASSERT_TRUE(enabled("btnCostDelete3"));

    // The first answer is No and both expenses must survive. After the Yes, Parts alone is left.
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::No);
    click("btnCostDelete3");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM EXPENSE")), QStringLiteral("2"));
    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::Yes);
    click("btnCostDelete3");
    EXPECT_EQ(query(QStringLiteral("SELECT GROUP_CONCAT(NAME) FROM EXPENSE")),
              QStringLiteral("Parts"));
    EXPECT_EQ(rowsDrawn("DBGrid30"), 1);
    // The list already has one row less, but the total still shows 75 and not the 30 that is left.
    // The deleted row was the chosen one, so the delete button is disabled until another row is
    // picked.
    EXPECT_EQ(editText("totalcost3"), QStringLiteral("75"));
    EXPECT_FALSE(enabled("btnCostDelete3"));

    // Refresh shows the sum and the difference it now has with the cost.
    clickRow("DBGrid30", 0);
    click("btnCostRefresh3");
    // The sum is 30 against the stored cost of 75, so the mark and the update button appear at
    // this point and not at the deletion itself.
    EXPECT_EQ(editText("totalcost3"), QStringLiteral("30"));
    EXPECT_TRUE(shown("costproblem3"));
    EXPECT_TRUE(enabled("btnCostUpdate3"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(CostWindowTest, NoJoinedExpenseIsBegunWhenTheBreakdownsSaveIsRefused) {
    writeVehicle();
    exec("INSERT INTO BREAKDOWN (ID, NAME, VEHICLEID, DRIVER, ODOMETER) VALUES "
         "(12, 'Gearbox', 'VAN-1', 'Ann Lee', 900)");
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn37");
    clickRow("DBGrid20", 0);
    // Emptying a required field makes the breakdown impossible to save. The action saves the
    // breakdown before it begins the expense, so the refusal must stop it on the breakdown page,
    // with no expense written.
    type("dbbreakdownodometer", QString());
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Breakdown - Odometer"}));
    named<QAction>("breakdownexpense")->trigger();
    settle();
    EXPECT_EQ(page(), QStringLiteral("tab22"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM EXPENSE")), QStringLiteral("0"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(CostWindowTest, ASavedBreakdownNeedsItsOdometer) {
    writeVehicle();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn37");
    // With no breakdown in the database the page begins a new one by itself, so saving is possible
    // at once.
    ASSERT_TRUE(enabled("btnSaveBreakdown"));
    type("dbbreakdownname", QStringLiteral("Gearbox"));
    pick("dbbreakdowndriver", QStringLiteral("Ann Lee"));
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Breakdown - Odometer"}));
    click("btnSaveBreakdown");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM BREAKDOWN")), QStringLiteral("0"));
    // The refused save keeps the form as it was: name and driver need not be entered again, and
    // filling in the odometer is enough for the second attempt.
    type("dbbreakdownodometer", QStringLiteral("1100"));
    click("btnSaveBreakdown");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || DRIVER || '|' || CAST(ODOMETER AS "
                                   "INTEGER) FROM BREAKDOWN")),
              QStringLiteral("Gearbox|Ann Lee|1100"));
    EXPECT_EQ(query(QStringLiteral("SELECT SOURCE FROM ODOREADING WHERE ODOMETER = 1100")),
              QStringLiteral("Breakdown"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(CostWindowTest, AnIncomeChargesItsCustomerAndRegistersBothOdometers) {
    // This test writes its own rows because it needs a starting reading of 900, below both
    // odometers typed later. The list entry supplies the income type to pick. The partner's part
    // charge is a percentage (PERCENT1 is 1), while the labor charge of 30 is a fixed amount
    // (PERCENT3 is 0).
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
         "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
         "('VAN-1', 900, '2026-01-01', 'Fuel');"
         "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('23', 'Rental', 1);"
         "INSERT INTO PARTNER (NAME, CUSTOMER, ACTIVE, PARTCOST, PERCENT1, LABORCOST, PERCENT3) "
         "VALUES ('ACME', 1, 1, 15, 1, 30, 0)");
    // Company rates are set too, to show that the customer's charges win: the company's 20 % on
    // the part would give 20 instead of the expected 15.
    ini().set(keys::CompanyPartTax, QStringLiteral("20"));
    ini().set(keys::CompanyLaborTax, QStringLiteral("10"));
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn35");
    ASSERT_EQ(page(), QStringLiteral("tab17"));
    ASSERT_TRUE(enabled("btnSaveIncome"));
    pick("dbincometype", QStringLiteral("Rental"));
    pick("dbincomecustomer", QStringLiteral("ACME"));
    type("dbincomeodometerstart", QStringLiteral("1000"));
    type("dbincomeodometerend", QStringLiteral("1200"));
    type("dbincomepartcost", QStringLiteral("100"));
    type("dbincomelaborcost", QStringLiteral("50"));
    // The customer's charge gives a tax without any tick, but the question about it is asked only
    // when at least one box is ticked.
    tick("dbincometaxable1");
    dialogs.expectMessage(QStringLiteral("Tax"), {}, Dialogs::Yes);
    click("btncalcincomecost");
    EXPECT_EQ(editText("dbincometax"), QStringLiteral("15"));
    EXPECT_EQ(editText("dbincomeextra"), QStringLiteral("30"));
    // Parts and labor of 150, the tax of 15 and the extra of 30 make 195.
    EXPECT_EQ(editText("dbincomecost"), QStringLiteral("195"));
    click("btnSaveIncome");
    // MID stays NULL for an income entered by hand. IFNULL keeps that NULL from wiping out the
    // whole joined text.
    EXPECT_EQ(query(QStringLiteral("SELECT TYPE || '|' || CUSTOMER || '|' || CAST(TAX AS INTEGER) "
                                   "|| '|' || CAST(EXTRACOST AS INTEGER) || '|' || CAST(COST AS "
                                   "INTEGER) || '|' || IFNULL(MID, 'none') FROM INCOME")),
              QStringLiteral("Rental|ACME|15|30|195|none"));
    // Start and end are registered as two separate readings, both with Income as their source.
    EXPECT_EQ(query(QStringLiteral("SELECT GROUP_CONCAT(CAST(ODOMETER AS INTEGER) || ' ' || "
                                   "SOURCE, ', ') FROM ODOREADING WHERE ODOMETER > 900")),
              QStringLiteral("1000 Income, 1200 Income"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
