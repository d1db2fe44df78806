// The Calculator and Loan pages as the user meets them: logged in, opened
// through the ribbon, an example typed and its result read back.
#include "app/workarea.h"
#include "support/windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>

#include <utility>
#include <vector>

namespace {

// Fixture that names edits by their object names and compares the exact text shown, so rounding
// and the number of decimals are part of each expectation.
class CalculatorsWindowTest : public WindowTest {
protected:
    // Types in the order given, which matters: some fields react to each change, and typing into
    // one can empty another.
    void typeAll(std::initializer_list<std::pair<const char*, const char*>> edits) {
        for (const auto& [edit, text] : edits)
            type(edit, QString::fromUtf8(text));
    }
    // Compares the text as shown, not the number, so "45" and "45.00" differ, and "" means that no
    // result is shown.
    void expectTexts(std::initializer_list<std::pair<const char*, const char*>> edits) {
        for (const auto& [edit, text] : edits)
            EXPECT_EQ(editText(edit), QString::fromUtf8(text)) << edit;
    }
    // Sets the unit in which the consumption converter reads its input; it must be chosen before
    // the button is clicked.
    void chooseUnit(int row) { named<QListWidget>("measures2")->setCurrentRow(row); }
};

TEST_F(CalculatorsWindowTest, ConvertersAndEstimatesShowTheirResults) {
    openPage("mbtn14", "tab19");
    typeAll({{"input2", "6.5"}});
    // Row 1 reads the input as a quantity per 100 distance: 6.5 comes back unchanged in l100edt2,
    // and 100 / 6.5 gives the 15.38 in kpledt2.
    chooseUnit(1);
    click("btnCalcConsumption");
    expectTexts({{"kpledt2", "15.38"},
                 {"l100edt2", "6.50"},
                 {"mpgukedt2", "43.46"},
                 {"mpgusedt2", "36.19"},
                 {"mpledt2", "9.56"}});

    typeAll({{"begodo1", "1000"}, {"endodo1", "1450.5"}});
    // Checked without any click: the distance follows the two odometer fields as they are typed,
    // 1450.5 - 1000.
    expectTexts({{"distance1", "450.50"}});
    typeAll({{"filled1", "30"}, {"price1", "1.5"}});
    click("btnCalcFuel");
    // 450.5 / 30 gives 15.02 and 30 / 450.5 * 100 gives 6.66; 30 * 1.5 is the total of 45, and 45
    // / 450.5 rounds to 0.10.
    expectTexts({{"mpg1", "15.02"}, {"litreperkm1", "6.66"}, {"total1", "45"}, {"cost1", "0.10"}});

    typeAll({{"average3", "7"}, {"distance3", "300"}, {"unitprice3", "1.5"}});
    click("btnCalcTripcost");
    // 300 at 7 per 100 needs 21, and 21 * 1.5 costs 31.50.
    expectTexts({{"requiredfuel3", "21.00"}, {"fuelcost3", "31.50"}});

    typeAll({{"averageedt4", "40"},
             {"lastfilledt4", "01/03/2026"},
             {"lastodo4", "10000"},
             {"date14", "11/03/2026"},
             {"odo24", "10100"}});
    click("btnCalcOdometer");
    click("btnCalcDate");
    // Ten days at 40 a day add 400 to 10000. Backwards, the 100 still to go take 2.5 days, and the
    // half day is dropped, so the date is two days after the last fill-up and not three.
    expectTexts({{"odo14", "10400.00"}, {"date24", "03/03/2026"}});

    typeAll({{"orikm1", "100"}});
    expectTexts({{"resmph1", "62.14"}});
    typeAll({{"mpg2", "15"}, {"filled2", "40"}});
    click("btnCalcFuel1");
    // 15 per unit of fuel times 40 units.
    expectTexts({{"distance2", "600.00"}});
    typeAll({{"litreperkm2", "8"}});
    // The two ways of giving the consumption exclude each other: typing a quantity per 100 empties
    // the field for distance per quantity, so the calculation can never see two conflicting
    // values.
    expectTexts({{"mpg2", ""}});
}

// A text that is no number in the program's format, an empty field a
// calculation needs and a zero it would divide by are the user's to mend: a
// plain message under "User input" names the field and what it takes, never
// the error report, and the calculation shows no result at all (a result
// shown before is emptied).
TEST_F(CalculatorsWindowTest, BadInputIsToldInPlainWordsAndShowsNoResult) {
    openPage("mbtn14", "tab19");
    const struct {
        const char* name;
        // The page is not reopened between cases, so fields keep what earlier cases typed. Each
        // case therefore types every field its calculation reads.
        std::vector<std::pair<const char*, const char*>> edits;
        const char* button;
        // The message names the value that stops the calculation, even if nobody typed it: equal
        // odometers give a distance of 0, and it is "Distance Travelled" that is reported. The
        // range for the odometer is worked out as well; at 1 a day from 10000 it reaches 3000000
        // to either side, so from -2990000 to 3010000.
        const char* text;
        // Each field the button would fill. In the overflow cases even the figure that could still
        // be computed must stay empty: 300 at 7 per 100 is a plain 21, but 21 * 1e308 exceeds the
        // largest double, so requiredfuel3 is not shown either.
        std::vector<const char*> results;
    } cases[] = {
        {"a comma where the decimal sign is a point",
         {{"begodo1", "1000"}, {"endodo1", "1450,5"}, {"filled1", "30"}, {"price1", "1.5"}},
         "btnCalcFuel",
         R"(Incorrect value in "Ending Odometer": "1450,5"! Please use this format: 1234.5)",
         {"mpg1", "litreperkm1", "total1", "cost1"}},
        {"a zero distance",
         {{"begodo1", "1000"}, {"endodo1", "1000"}, {"filled1", "30"}, {"price1", "1.5"}},
         "btnCalcFuel",
         R"(The value 0 in "Distance Travelled" is out of range! Please give a number above 0.)",
         {"mpg1", "litreperkm1", "total1", "cost1"}},
        {"a zero quantity",
         {{"begodo1", "1000"}, {"endodo1", "1450"}, {"filled1", "0"}, {"price1", "1.5"}},
         "btnCalcFuel",
         R"(The value 0 in "Fuel quantity used" is out of range! Please give a number above 0.)",
         {"mpg1", "litreperkm1", "total1", "cost1"}},
        {"a price that is no number",
         {{"begodo1", "1000"}, {"endodo1", "1450"}, {"filled1", "30"}, {"price1", "abc"}},
         "btnCalcFuel",
         R"(Incorrect value in "Fuel unit price": "abc"! Please use this format: 1234.5)",
         {"mpg1", "litreperkm1", "total1", "cost1"}},
        {"a volume with a comma",
         {{"from5", "10,5"}},
         "btnCalcVolume",
         R"(Incorrect value in "Volume": "10,5"! Please use this format: 1234.5)",
         {"to5"}},
        {"a consumption of 0.0",
         {{"input2", "0.0"}},
         "btnCalcConsumption",
         R"(The value 0 in "Consumption" is out of range! Please give a number above 0.)",
         {"kpledt2", "l100edt2", "mpgukedt2", "mpgusedt2", "mpledt2"}},
        {"a distance that is no number",
         {{"average3", "7"}, {"distance3", "abc"}, {"unitprice3", "1.5"}},
         "btnCalcTripcost",
         R"(Incorrect value in "Distance": "abc"! Please use this format: 1234.5)",
         {"requiredfuel3", "fuelcost3"}},
        {"an empty date",
         {{"averageedt4", "40"},
          {"lastfilledt4", ""},
          {"lastodo4", "10000"},
          {"date14", "11/03/2026"}},
         "btnCalcOdometer",
         R"("Last fill-up date" is empty! Please give a value in this format: DD/MM/YYYY)",
         {"odo14"}},
        {"an empty odometer",
         {{"averageedt4", "40"},
          {"lastfilledt4", "01/03/2026"},
          {"lastodo4", ""},
          {"date14", "11/03/2026"}},
         "btnCalcOdometer",
         R"("Actual odometer" is empty! Please give a value in this format: 1234.5)",
         {"odo14"}},
        {"no distance per day",
         {{"averageedt4", "0"},
          {"lastfilledt4", "01/03/2026"},
          {"lastodo4", "10000"},
          {"odo24", "10100"}},
         "btnCalcDate",
         R"(The value 0 in "Average distance per day" is out of range! Please give a number above 0.)",
         {"date24"}},
        {"an odometer no date can be given for",
         {{"averageedt4", "1"},
          {"lastfilledt4", "01/03/2026"},
          {"lastodo4", "10000"},
          {"odo24", "10000000000"}},
         "btnCalcDate",
         R"(The value 10000000000 in "Odometer" is out of range! Please give a number from -2990000 to 3010000.)",
         {"date24"}},
        {"an empty consumption to divide by",
         {{"mpg2", ""}, {"litreperkm2", ""}, {"filled2", "40"}},
         "btnCalcFuel1",
         R"("Quantity per 100 distance" is empty! Please give a value in this format: 1234.5)",
         {"distance2"}},
        // Numbers that are numbers, but whose result is none: no "+Inf" is
        // shown, no error report.
        {"a unit price of 1e308",
         {{"average3", "7"}, {"distance3", "300"}, {"unitprice3", "1e308"}},
         "btnCalcTripcost",
         "These values give a result beyond any number the program can compute or show. Please "
         "check the values you typed.",
         {"requiredfuel3", "fuelcost3"}},
        {"a distance of 1e308 at a consumption of 1e308",
         {{"average3", "1e308"}, {"distance3", "1e308"}, {"unitprice3", "1.5"}},
         "btnCalcTripcost",
         "These values give a result beyond any number the program can compute or show. Please "
         "check the values you typed.",
         {"requiredfuel3", "fuelcost3"}},
    };
    // The volume case needs two different units chosen; they are set once, as no case changes
    // them.
    named<QComboBox>("mesfrom5")->setCurrentIndex(2);
    named<QComboBox>("mesto5")->setCurrentIndex(0);
    chooseUnit(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [edit, text] : c.edits)
            type(edit, QString::fromUtf8(text));
        // Marks each result field with a text of its own, so that an empty field afterwards proves
        // it was cleared and not merely never filled.
        for (const char* result : c.results)
            named<QLineEdit>(result)->setText(QStringLiteral("shown before"));
        // The message is expected before the click that brings it up; a pending count of 0
        // afterwards shows that it really came.
        dialogs.expectMessage(QStringLiteral("User input"), QString::fromUtf8(c.text));
        click(c.button);
        EXPECT_EQ(dialogs.pending(), 0u);
        for (const char* result : c.results)
            EXPECT_EQ(editText(result), QString()) << result;
    }
}

// While typing nothing is told: an odometer or a speed that is no number
// (yet) shows no result.
TEST_F(CalculatorsWindowTest, TypingAPartialNumberShowsNoResult) {
    openPage("mbtn14", "tab19");
    typeAll({{"begodo1", "1000"}, {"endodo1", "1450"}});
    expectTexts({{"distance1", "450.00"}});
    // A comma at the end makes the text no number, and the distance of 450.00 shown a moment ago
    // must go rather than stand beside an input it no longer belongs to.
    typeAll({{"endodo1", "1450,"}});
    expectTexts({{"distance1", ""}});
    typeAll({{"orikm1", "100"}});
    expectTexts({{"resmph1", "62.14"}});
    // A lone minus sign is the start of a negative number, so it is treated as unfinished and not
    // as an error.
    typeAll({{"orikm1", "-"}});
    expectTexts({{"resmph1", ""}});
    // Covers all the typing above at once: not one message may have appeared.
    EXPECT_TRUE(dialogs.shown().empty());
    // The text "0" changes nothing at all in the consumption converter.
    type("input2", QStringLiteral("0"));
    chooseUnit(1);
    click("btnCalcConsumption");
    expectTexts({{"kpledt2", ""}});
}

TEST_F(CalculatorsWindowTest, RouteExampleAndWhatThePlanRefuses) {
    openPage("mbtn14", "tab19");
    typeAll({{"nohw", "100"},
             {"nohwsp", "50"},
             {"nohwco", "8"},
             {"hw", "200"},
             {"hwsp", "100"},
             {"hwco", "6"},
             {"price", "2"},
             {"capacity", "50"},
             {"load", "20"}});
    click("btnCalcRoute");
    // 100 at 50 and 200 at 100 take two hours each, so 4(h) 0(m). The fuel is 100 * 8 / 100 + 200
    // * 6 / 100 = 20, which costs 40 at a price of 2.
    expectTexts({{"total", "300"},
                 {"term", "4(h) 0(m)"},
                 {"rfuel", "20.00"},
                 {"cost", "40.00"},
                 {"qfuel", "5.00"},
                 {"fillup", "1"},
                 {"t1q", "0"},
                 {"ecost", "0"}});

    type("capacity", QString());
    // An empty capacity has a message of its own under "Error", and the field is set to "0",
    // unlike the refusals below, which come under "User input".
    dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("Value can not be zero!"));
    click("btnCalcRoute");
    expectTexts({{"capacity", "0"}, {"total", ""}, {"term", ""}});
    // The loop below needs a plan that works again, and it does not type the capacity itself.
    type("capacity", QStringLiteral("50"));

    // A section that is travelled needs a speed; the message names the
    // section, and no total is shown from the rest.
    const struct {
        const char* name;
        // Null where no field is changed and the limit alone causes the refusal.
        const char* edit;
        const char* text;
        // The percentage kept back as a reserve. At 100 nothing of the tank could be used, so 99
        // is the highest value accepted.
        int limit;
        const char* message;
    } refused[] = {
        {"no off-highway speed", "nohwsp", "", 10,
         R"(The value 0 in "OUT of highway details - Average speed" is out of range! Please give a number above 0.)"},
        {"a zero highway speed", "hwsp", "0", 10,
         R"(The value 0 in "ON of highway details - Average speed" is out of range! Please give a number above 0.)"},
        {"a comma in the highway distance", "hw", "200,5", 10,
         R"(Incorrect value in "ON of highway details - Planned distance": "200,5"! Please use this format: 1234.5)"},
        {"the whole tank kept back", nullptr, nullptr, 100,
         R"x(The value 100 in "Fuel and cost - Safety fuel quantity (%)" is out of range! Please give a number from 0 to 99.)x"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Restores whatever the case before has broken, so that each refusal has a single cause.
        typeAll({{"nohw", "100"}, {"nohwsp", "50"}, {"hw", "200"}, {"hwsp", "100"}});
        named<QSpinBox>("limit")->setValue(10);
        click("btnCalcRoute");
        // Makes sure that a result is shown before the refusal; without it the empty fields below
        // would prove nothing.
        ASSERT_EQ(editText("total"), QStringLiteral("300"));
        if (c.edit)
            type(c.edit, QString::fromUtf8(c.text));
        named<QSpinBox>("limit")->setValue(c.limit);
        dialogs.expectMessage(QStringLiteral("User input"), QString::fromUtf8(c.message));
        click("btnCalcRoute");
        EXPECT_EQ(dialogs.pending(), 0u);
        expectTexts({{"total", ""},
                     {"term", ""},
                     {"rfuel", ""},
                     {"cost", ""},
                     {"qfuel", ""},
                     {"fillup", ""}});
    }
    // A section without a distance is not travelled: its speed is not asked for.
    named<QSpinBox>("limit")->setValue(10);
    // A speed of 0 is accepted here because its distance is 0 too, so no time has to be divided
    // out. What remains is 200 at 100, two hours, with 200 * 6 / 100 = 12 of fuel.
    typeAll({{"nohw", "0"}, {"nohwsp", "0"}, {"hw", "200"}, {"hwsp", "100"}});
    click("btnCalcRoute");
    expectTexts({{"total", "200"}, {"term", "2(h) 0(m)"}, {"rfuel", "12.00"}});
}

TEST_F(CalculatorsWindowTest, OneBeerGivesTheSoberDurationOfItsUnroundedAlcohol) {
    openPage("mbtn14", "tab19");
    typeAll({{"alcoholquantity", "1"}, {"alcoholpercent", "5"}, {"alcoholvolume", "330"}});
    click("btnAlcoholAddDrink");
    auto* drinks = named<QTableWidget>("drinklist");
    ASSERT_EQ(drinks->rowCount(), 1);
    // Column 4 holds the pure alcohol, 330 * 5 / 100 = 16.5 millilitres; column 3 holds the same
    // amount in fluid ounces, 16.5 / 29.57 = 0.558.
    EXPECT_EQ(drinks->item(0, 3)->text(), QStringLiteral("0.558"));
    EXPECT_EQ(drinks->item(0, 4)->text(), QStringLiteral("16.500"));
    typeAll({{"alcoholweight", "80"}});
    click("btnAlcoholCalculate");
    const QString report = named<QPlainTextEdit>("notes")->toPlainText();
    // Expected to the second, so that a rounding step anywhere before the duration would show up.
    EXPECT_TRUE(report.contains(QStringLiteral("completely sober: 1:29:05")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromUtf8("alcohol in the blood: 0.022% (0.223‰)")))
        << report.toStdString();

    // An empty weight and a weight of 0 are answered differently: the first is missing data under
    // "Error", the second a value out of range under "User input".
    type("alcoholweight", QString());
    dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("Missing data"));
    click("btnAlcoholCalculate");
    type("alcoholweight", QStringLiteral("0"));
    dialogs.expectMessage(
        QStringLiteral("User input"),
        QStringLiteral(R"x(The value 0 in "Person - Body Weight (kg, pound)" is out of range! )x"
                       "Please give a number above 0."));
    click("btnAlcoholCalculate");
    // The report of the successful calculation must be gone, or it would seem to belong to the
    // weight just refused.
    EXPECT_EQ(named<QPlainTextEdit>("notes")->toPlainText(), QString());
    // A drink whose percent is no number is not added.
    type("alcoholpercent", QStringLiteral("5,5"));
    dialogs.expectMessage(
        QStringLiteral("User input"),
        QStringLiteral(R"x(Incorrect value in "Drink - Alcohol % of consumed drink (%)": "5,5"! )x"
                       "Please use this format: 1234.5"));
    click("btnAlcoholAddDrink");
    // The one row is the first drink; the refused one left no half-filled row behind.
    EXPECT_EQ(drinks->rowCount(), 1);
    click("btnAlcoholClearDrink");
    // A valid weight again, so that the empty list is the only thing left to complain about.
    type("alcoholweight", QStringLiteral("80"));
    dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("No drink data!"));
    click("btnAlcoholCalculate");
}

// Calculate sorts the list, the drink longest ago first, and the report is
// saved as a text file.
TEST_F(CalculatorsWindowTest, DrinksAreSortedByTheirHoursAndTheReportIsSaved) {
    openPage("mbtn14", "tab19");
    typeAll({{"alcoholquantity", "1"}, {"alcoholpercent", "5"}, {"alcoholvolume", "330"}});
    // An order that is sorted neither upwards nor downwards, so the test cannot pass without real
    // sorting.
    for (const char* elapsed : {"3", "1", "2"}) {
        pick("hours", QString::fromLatin1(elapsed));
        click("btnAlcoholAddDrink");
    }
    auto* drinks = named<QTableWidget>("drinklist");
    ASSERT_EQ(drinks->rowCount(), 3);
    // A new drink is put in at the top: the last one added, with 2 hours, stands in row 0 until
    // Calculate sorts the list.
    EXPECT_EQ(drinks->item(0, 5)->text(), QStringLiteral("2"));
    typeAll({{"alcoholweight", "80"}});
    // Asks for the content after each drink, which is what fills column 6 checked below.
    named<QCheckBox>("cbcumulative")->setChecked(true);
    click("btnAlcoholCalculate");
    const QStringList hoursShown = {drinks->item(0, 5)->text(), drinks->item(1, 5)->text(),
                                    drinks->item(2, 5)->text()};
    // Compared as a whole list, so a failure prints the complete order.
    EXPECT_EQ(hoursShown, (QStringList{"3", "2", "1"}));
    // Each row keeps its own cells; the content after each drink is shown.
    for (int row = 0; row < 3; ++row) {
        // All three drinks are alike except for their hours, so each row must still show the same
        // amount after it has been moved.
        EXPECT_EQ(drinks->item(row, 3)->text(), QStringLiteral("0.558")) << row;
        EXPECT_FALSE(drinks->item(row, 6)->text().isEmpty()) << row;
    }
    const QString report = named<QPlainTextEdit>("notes")->toPlainText();

    // The ending typed in capitals is no ".txt" ending.
    const QString file = folder.file(QStringLiteral("alcohol.TXT.txt"));
    // The name chosen in the dialog lacks the ending as the program compares it, case included, so
    // ".txt" is added and the file becomes alcohol.TXT.txt.
    dialogs.expectSaveFile(folder.file(QStringLiteral("alcohol.TXT")));
    dialogs.expectMessage(QStringLiteral("Exporting..."),
                          QStringLiteral("Exporting has been successfully finished"));
    click("btnAlcoholSave");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is the report as shown, in UTF-8, plus one line break at the end.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), report + QLatin1Char('\n'));
    // Closed here because the same object is opened again below, and opening a QFile that is still
    // open fails.
    saved.close();

    // An existing file is overwritten only on Yes.
    click("btnAlcoholClearDrink");
    // One drink in place of three, which gives a different report from the one saved.
    click("btnAlcoholAddDrink");
    click("btnAlcoholCalculate");
    // If both reports were equal, the file would look untouched even after being overwritten.
    ASSERT_NE(named<QPlainTextEdit>("notes")->toPlainText(), report);
    // This name already ends in ".txt", so it is used as it is and meets the file saved before.
    dialogs.expectSaveFile(file);
    dialogs.expectMessage(QStringLiteral("Exporting..."),
                          QStringLiteral("Existing file! Do you want to overwrite?"), Dialogs::No);
    click("btnAlcoholSave");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Still the first report: after No the old content must survive whole, so the file may not be
    // opened for writing before the answer.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), report + QLatin1Char('\n'));
}

// The "=" beside a cost field reads every amount before it writes: a text
// that is no number is told in plain words naming its field, and the record
// keeps what it held.
TEST_F(CalculatorsWindowTest, AnEqualsButtonRefusesAnAmountThatIsNoNumber) {
    // Inserted before the page is opened, so that the page finds a vehicle for its expense record.
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1)");
    openPage("mbtn32", "tab10");
    const struct {
        // In each case the amounts before the faulty one are valid or empty, so the message has to
        // come from the field it names: "abc" is met only after a net of 100 has been accepted.
        const char *net, *discount, *tax;
        const char* message;
    } cases[] = {
        {"40,5", "", "", R"(Incorrect value in "Net": "40,5"! Please use this format: 1234.5)"},
        {"100", "abc", "",
         R"(Incorrect value in "Discount": "abc"! Please use this format: 1234.5)"},
        {"100", "10", "2x", R"(Incorrect value in "Tax": "2x"! Please use this format: 1234.5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The cost is emptied first, so that anything written to it by a refused calculation
        // shows.
        typeAll({{"dbexpensenet", c.net},
                 {"dbexpensediscount", c.discount},
                 {"dbexpensetax", c.tax},
                 {"dbexpensecost", ""}});
        dialogs.expectMessage(QStringLiteral("User input"), QString::fromUtf8(c.message));
        click("btncalcexpensecost");
        EXPECT_EQ(dialogs.pending(), 0u);
        // The tax is checked too because the button writes that field as well. Finding "2x" still
        // in it shows that nothing was written before all the amounts had been read.
        expectTexts({{"dbexpensetax", c.tax}, {"dbexpensecost", ""}});
    }
    // Mended, the same button works it out.
    typeAll({{"dbexpensenet", "40.5"}, {"dbexpensediscount", ""}, {"dbexpensetax", ""}});
    click("btncalcexpensecost");
    // An empty discount and an empty tax count as 0, and the tax field is then filled with "0";
    // 40.5 with nothing taken off or added stays 40.5.
    expectTexts({{"dbexpensetax", "0"}, {"dbexpensecost", "40.5"}});
}

TEST_F(CalculatorsWindowTest, LoanPlanOfTheExample) {
    openPage("mbtn23", "tab36");
    typeAll({{"amountedt", "12000"}, {"monthsedt", "12"}, {"interestedt", "12"}});
    click("btnCalculateLoan");
    auto* view = named<QTableWidget>("loanview");
    // Twelve months, a row of sums and a closing row with the loan amount and the creation date.
    ASSERT_EQ(view->rowCount(), 14);
    // 12 percent a year is 1 percent a month, so the first interest is 120.00 on 12000. The fixed
    // payment of 1066.19 leaves 946.19 to pay off the loan, and 11053.81 remains.
    const QStringList first = {"1", "1066.19", "120.00", "946.19", "11053.81"};
    const QStringList last = {"12", "1066.19", "10.56", "1055.63", "0.00"};
    // The sums are taken from unrounded payments: 12 * 1066.19 would give 12794.28, five cents
    // more than the 12794.23 expected.
    const QStringList sum = {"SUM", "12794.23", "794.23", "12000.00", "-"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(cell("loanview", 0, c), first[c]);
        EXPECT_EQ(cell("loanview", 11, c), last[c]);
        EXPECT_EQ(cell("loanview", 12, c), sum[c]);
    }
    EXPECT_EQ(cell("loanview", 13, 1), QStringLiteral("Loan Amount:12000"));
    // A literal date passes only while the program's idea of today is held at that day.
    EXPECT_EQ(cell("loanview", 13, 4), QStringLiteral("Report Created:05/03/2026"));

    // A rate of 0 has no annuity, a month count is a whole number: each is
    // told in plain words, and no plan is shown.
    const struct {
        const char* amount;
        const char* months;
        const char* rate;
        // The value is quoted as a number where it was readable and out of range, so 1e308 appears
        // as 1E308. Where it could not be read it is quoted as typed, and the sample format shows
        // what the field takes: 1234 for whole months, 1234.5 for amounts.
        const char* message;
    } refused[] = {
        {"12000", "12", "0",
         R"(The value 0 in "Interest Rate" is out of range! Please give a number above 0.)"},
        {"12000", "12.5", "12",
         R"(Incorrect value in "# of Months": "12.5"! Please use this format: 1234)"},
        {"12000", "1201", "12",
         R"(The value 1201 in "# of Months" is out of range! Please give a number from 1 to 1200.)"},
        {"12000,50", "12", "12",
         R"(Incorrect value in "Loan Amount": "12000,50"! Please use this format: 1234.5)"},
        {"0", "12", "12",
         R"(The value 0 in "Loan Amount" is out of range! Please give a number above 0.)"},
        // Numbers no loan can have: nothing overflows, no sum of 0 is shown.
        {"12000", "12", "1e308",
         R"(The value 1E308 in "Interest Rate" is out of range! Please give a number from 0.001 to 1000.)"},
        {"12000", "12", "1e-300",
         R"(The value 1E-300 in "Interest Rate" is out of range! Please give a number from 0.001 to 1000.)"},
        {"1e308", "12", "12",
         R"(The value 1E308 in "Loan Amount" is out of range! Please give a number from 0 to 1000000000000.)"},
        {"12000", "0", "12",
         R"(The value 0 in "# of Months" is out of range! Please give a number from 1 to 1200.)"},
        {"12000", "-1", "12",
         R"(The value -1 in "# of Months" is out of range! Please give a number from 1 to 1200.)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        // Brings back a good plan each time, so that the 14 rows are really there before the
        // refusal has to remove them.
        typeAll({{"amountedt", "12000"}, {"monthsedt", "12"}, {"interestedt", "12"}});
        click("btnCalculateLoan");
        ASSERT_EQ(view->rowCount(), 14);
        typeAll({{"amountedt", c.amount}, {"monthsedt", c.months}, {"interestedt", c.rate}});
        dialogs.expectMessage(QStringLiteral("User input"), QString::fromUtf8(c.message));
        click("btnCalculateLoan");
        EXPECT_EQ(dialogs.pending(), 0u);
        // Not even the row of sums may stay; an old plan beside refused values would be taken for
        // their result.
        EXPECT_EQ(view->rowCount(), 0);
    }
}

} // namespace
