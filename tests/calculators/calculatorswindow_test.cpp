// The Calculator and Loan pages as the user meets them: logged in, opened
// through the ribbon, an example typed and its result read back.
#include "app/workarea.h"
#include "support/windowtest.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace {

class CalculatorsWindowTest : public WindowTest {
protected:
    QString page() const { return window->workarea->currentWidget()->objectName(); }
    void open(const char* button, const char* expectedPage) {
        start(QSize(1280, 768));
        login();
        clickRibbon(button);
        ASSERT_EQ(page(), QString::fromLatin1(expectedPage));
    }
    void typeAll(std::initializer_list<std::pair<const char*, const char*>> edits) {
        for (const auto& [edit, text] : edits)
            type(edit, QString::fromUtf8(text));
    }
    void expectTexts(std::initializer_list<std::pair<const char*, const char*>> edits) {
        for (const auto& [edit, text] : edits)
            EXPECT_EQ(editText(edit), QString::fromUtf8(text)) << edit;
    }
    void chooseUnit(int row) { named<QListWidget>("measures2")->setCurrentRow(row); }
    QString cell(int row, int column) {
        QTableWidgetItem* item = named<QTableWidget>("loanview")->item(row, column);
        return item ? item->text() : QString();
    }
};

TEST_F(CalculatorsWindowTest, ConvertersAndEstimatesShowTheirResults) {
    open("mbtn14", "tab19");
    typeAll({{"input2", "6.5"}});
    chooseUnit(1);
    click("btnCalcConsumption");
    expectTexts({{"kpledt2", "15.38"},
                 {"l100edt2", "6.50"},
                 {"mpgukedt2", "43.46"},
                 {"mpgusedt2", "36.19"},
                 {"mpledt2", "9.56"}});

    typeAll({{"begodo1", "1000"}, {"endodo1", "1450.5"}});
    expectTexts({{"distance1", "450.50"}});
    typeAll({{"filled1", "30"}, {"price1", "1.5"}});
    click("btnCalcFuel");
    expectTexts({{"mpg1", "15.02"}, {"litreperkm1", "6.66"}, {"total1", "45"}, {"cost1", "0.10"}});

    typeAll({{"average3", "7"}, {"distance3", "300"}, {"unitprice3", "1.5"}});
    click("btnCalcTripcost");
    expectTexts({{"requiredfuel3", "21.00"}, {"fuelcost3", "31.50"}});

    typeAll({{"averageedt4", "40"},
             {"lastfilledt4", "01/03/2026"},
             {"lastodo4", "10000"},
             {"date14", "11/03/2026"},
             {"odo24", "10100"}});
    click("btnCalcOdometer");
    click("btnCalcDate");
    expectTexts({{"odo14", "10400.00"}, {"date24", "03/03/2026"}});

    typeAll({{"orikm1", "100"}});
    expectTexts({{"resmph1", "62.14"}});
    typeAll({{"mpg2", "15"}, {"filled2", "40"}});
    click("btnCalcFuel1");
    expectTexts({{"distance2", "600.00"}});
    typeAll({{"litreperkm2", "8"}});
    expectTexts({{"mpg2", ""}});
}

TEST_F(CalculatorsWindowTest, ADivisionByZeroIsReportedNeverShown) {
    open("mbtn14", "tab19");
    typeAll({{"input2", "0.0"}});
    chooseUnit(1);
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    click("btnCalcConsumption");
    EXPECT_TRUE(dialogs.shown().back().text.contains(QStringLiteral("btnCalcConsumptionClick")));
    expectTexts({{"kpledt2", ""}, {"mpgukedt2", ""}});
    // The text "0" changes nothing at all.
    type("input2", QStringLiteral("0"));
    click("btnCalcConsumption");
    expectTexts({{"kpledt2", ""}});
}

TEST_F(CalculatorsWindowTest, RouteExampleAndAZeroCapacity) {
    open("mbtn14", "tab19");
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
    expectTexts({{"total", "300"},
                 {"term", "4(h) 0(m)"},
                 {"rfuel", "20.00"},
                 {"cost", "40.00"},
                 {"qfuel", "5.00"},
                 {"fillup", "1"},
                 {"t1q", "0"},
                 {"ecost", "0"}});

    type("capacity", QString());
    dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("Value can not be zero!"));
    click("btnCalcRoute");
    expectTexts({{"capacity", "0"}});
    // A reserve of the whole tank leaves nothing to fill.
    type("capacity", QStringLiteral("50"));
    named<QSpinBox>("limit")->setValue(100);
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    click("btnCalcRoute");
}

TEST_F(CalculatorsWindowTest, OneBeerGivesTheSoberDurationOfItsUnroundedAlcohol) {
    open("mbtn14", "tab19");
    typeAll({{"alcoholquantity", "1"}, {"alcoholpercent", "5"}, {"alcoholvolume", "330"}});
    click("btnAlcoholAddDrink");
    auto* drinks = named<QTableWidget>("drinklist");
    ASSERT_EQ(drinks->rowCount(), 1);
    EXPECT_EQ(drinks->item(0, 3)->text(), QStringLiteral("0.558"));
    EXPECT_EQ(drinks->item(0, 4)->text(), QStringLiteral("16.500"));
    typeAll({{"alcoholweight", "80"}});
    click("btnAlcoholCalculate");
    const QString report = named<QPlainTextEdit>("notes")->toPlainText();
    EXPECT_TRUE(report.contains(QStringLiteral("completely sober: 1:29:05")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromUtf8("alcohol in the blood: 0.022% (0.223‰)")))
        << report.toStdString();

    type("alcoholweight", QString());
    dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("Missing data"));
    click("btnAlcoholCalculate");
    type("alcoholweight", QStringLiteral("0"));
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    click("btnAlcoholCalculate");
    click("btnAlcoholClearDrink");
    type("alcoholweight", QStringLiteral("80"));
    dialogs.expectMessage(QStringLiteral("Error"), QStringLiteral("No drink data!"));
    click("btnAlcoholCalculate");
}

// Calculate sorts the list, the drink longest ago first, and the report is
// saved as a text file.
TEST_F(CalculatorsWindowTest, DrinksAreSortedByTheirHoursAndTheReportIsSaved) {
    open("mbtn14", "tab19");
    typeAll({{"alcoholquantity", "1"}, {"alcoholpercent", "5"}, {"alcoholvolume", "330"}});
    for (const char* elapsed : {"3", "1", "2"}) {
        pick("hours", QString::fromLatin1(elapsed));
        click("btnAlcoholAddDrink");
    }
    auto* drinks = named<QTableWidget>("drinklist");
    ASSERT_EQ(drinks->rowCount(), 3);
    EXPECT_EQ(drinks->item(0, 5)->text(), QStringLiteral("2"));
    typeAll({{"alcoholweight", "80"}});
    named<QCheckBox>("cbcumulative")->setChecked(true);
    click("btnAlcoholCalculate");
    const QStringList hoursShown = {drinks->item(0, 5)->text(), drinks->item(1, 5)->text(),
                                    drinks->item(2, 5)->text()};
    EXPECT_EQ(hoursShown, (QStringList{"3", "2", "1"}));
    // Each row keeps its own cells; the content after each drink is shown.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(drinks->item(row, 3)->text(), QStringLiteral("0.558")) << row;
        EXPECT_FALSE(drinks->item(row, 6)->text().isEmpty()) << row;
    }
    const QString report = named<QPlainTextEdit>("notes")->toPlainText();

    // The ending typed in capitals is no ".txt" ending.
    const QString file = folder.file(QStringLiteral("alcohol.TXT.txt"));
    dialogs.expectSaveFile(folder.file(QStringLiteral("alcohol.TXT")));
    dialogs.expectMessage(QStringLiteral("Exporting..."),
                          QStringLiteral("Exporting has been successfully finished"));
    click("btnAlcoholSave");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), report + QLatin1Char('\n'));
    saved.close();

    // An existing file is overwritten only on Yes.
    click("btnAlcoholClearDrink");
    click("btnAlcoholAddDrink");
    click("btnAlcoholCalculate");
    ASSERT_NE(named<QPlainTextEdit>("notes")->toPlainText(), report);
    dialogs.expectSaveFile(file);
    dialogs.expectMessage(QStringLiteral("Exporting..."),
                          QStringLiteral("Existing file! Do you want to overwrite?"), Dialogs::No);
    click("btnAlcoholSave");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), report + QLatin1Char('\n'));
}

TEST_F(CalculatorsWindowTest, LoanPlanOfTheExample) {
    open("mbtn23", "tab36");
    typeAll({{"amountedt", "12000"}, {"monthsedt", "12"}, {"interestedt", "12"}});
    click("btnCalculateLoan");
    auto* view = named<QTableWidget>("loanview");
    ASSERT_EQ(view->rowCount(), 14);
    const QStringList first = {"1", "1066.19", "120.00", "946.19", "11053.81"};
    const QStringList last = {"12", "1066.19", "10.56", "1055.63", "0.00"};
    const QStringList sum = {"SUM", "12794.23", "794.23", "12000.00", "-"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(cell(0, c), first[c]);
        EXPECT_EQ(cell(11, c), last[c]);
        EXPECT_EQ(cell(12, c), sum[c]);
    }
    EXPECT_EQ(cell(13, 1), QStringLiteral("Loan Amount:12000"));
    EXPECT_EQ(cell(13, 4), QStringLiteral("Report Created:05/03/2026"));

    // A rate of 0 has no annuity: reported, and no plan is shown.
    type("interestedt", QStringLiteral("0"));
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    click("btnCalculateLoan");
    EXPECT_EQ(view->rowCount(), 0);
}

} // namespace
