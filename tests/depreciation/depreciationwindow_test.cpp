// The Depreciation page as the user meets it: opened through the ribbon
// after login, in the real main window.
#include "app/workarea.h"
#include "depreciation/depreciationpage.h"
#include "support/gridtyping.h"
#include "support/windowtest.h"

#include <QChartView>
#include <QLineSeries>
#include <QRadioButton>
#include <QTableWidget>

namespace {

class DepreciationWindowTest : public WindowTest {
protected:
    void open() {
        openPage("mbtn22", "tab34");
        page = window->findChild<DepreciationPage*>(QStringLiteral("tab34"));
        ASSERT_NE(page, nullptr);
    }
    // The value table as shown: one line per row, its cells joined by '|'.
    QStringList table() {
        QStringList rows;
        auto* grid = named<QTableWidget>("deprvalue");
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->item(r, c)->text();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    QStringList statistics() {
        QStringList values;
        for (int i = 1; i <= 6; ++i)
            values
                << named<QLineEdit>(QStringLiteral("dst%1").arg(i).toLatin1().constData())->text();
        return values;
    }

    DepreciationPage* page = nullptr;
};

TEST_F(DepreciationWindowTest, NewVehicleTableChartAndStatistics) {
    open();
    auto* models = named<QComboBox>("deprmodel");
    ASSERT_EQ(models->count(), 3);
    EXPECT_EQ(models->currentIndex(), -1);
    EXPECT_FALSE(named<QLineEdit>("depractualprice")->isEnabled());
    EXPECT_EQ(editText("deprcaryear"), QStringLiteral("0"));

    // Nothing is computed before every field is given.
    type("deprnewprice", QStringLiteral("20000"));
    pick("deprcarownyear", QStringLiteral("3"));
    dialogs.expectMessage(QStringLiteral("Error"),
                          missingData({"Vehicle Data - Depreciation model"}));
    click("btnCalcDepreciation");
    EXPECT_EQ(named<QTableWidget>("deprvalue")->rowCount(), 0);

    // A price that is no number is told naming its field; nothing is shown.
    pick("deprmodel", QStringLiteral("Low_5.3"));
    type("deprnewprice", QStringLiteral("20.000,-"));
    dialogs.expectMessage(QStringLiteral("User input"), {});
    click("btnCalcDepreciation");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(dialogs.shown().back().text.contains(QStringLiteral("20.000,-")));
    EXPECT_EQ(named<QTableWidget>("deprvalue")->rowCount(), 0);
    EXPECT_TRUE(context->report.CalledBy().isEmpty());

    type("deprnewprice", QStringLiteral("20000"));
    click("btnCalcDepreciation");
    EXPECT_EQ(table(), onThisDesktop(QStringList({QStringLiteral("0|0|0|20000.00"),
                                                  QStringLiteral("1|0.1|2000.00|18000.00"),
                                                  QStringLiteral("2|0.1|4000.00|16000.00"),
                                                  QStringLiteral("3|0.1|6000.00|14000.00")})));
    EXPECT_EQ(statistics(),
              onThisDesktop(QStringList({QStringLiteral("6000.00"), QStringLiteral("30.00 %"),
                                         QStringLiteral("2000.00"), QStringLiteral("10.00 %"),
                                         QStringLiteral("3"), QStringLiteral("14000.00")})));
    // The chart draws the value over the years.
    auto* chart = named<QChartView>("deprchart");
    ASSERT_TRUE(chart->isVisible());
    EXPECT_FALSE(chart->grab().isNull());
    ASSERT_EQ(page->series->count(), 4);
    EXPECT_EQ(page->series->at(3), QPointF(3, 14000));
}

TEST_F(DepreciationWindowTest, UsedVehicleWorksBackToTheNewPrice) {
    open();
    named<QRadioButton>("deprused")->click();
    EXPECT_FALSE(named<QLineEdit>("deprnewprice")->isEnabled());
    EXPECT_EQ(editText("deprcaryear"), QStringLiteral("1"));
    type("depractualprice", QStringLiteral("14000"));
    pick("deprcaryear", QStringLiteral("3"));
    pick("deprcarownyear", QStringLiteral("5"));
    pick("deprmodel", QStringLiteral("Low_5.3"));
    click("btnCalcDepreciation");
    EXPECT_EQ(editText("deprnewprice"), decimal("20000.00"));
    EXPECT_EQ(table(), onThisDesktop(QStringList({QStringLiteral("3|0|0|14000.00"),
                                                  QStringLiteral("4|0.08|1600.00|12400.00"),
                                                  QStringLiteral("5|0.09|3400.00|10600.00")})));
    EXPECT_EQ(statistics().at(2), decimal("1700.00")); // over 2 years
    EXPECT_EQ(statistics().at(4), QStringLiteral("5"));

    // A final age not above the age now leaves no year: the figures of the
    // last calculation do not stay as if they were this one's.
    pick("deprcarownyear", QStringLiteral("3"));
    click("btnCalcDepreciation");
    EXPECT_EQ(table(), onThisDesktop(QStringList({QStringLiteral("3|0|0|14000.00")})));
    EXPECT_EQ(statistics(), QStringList(6, QString()));
}

TEST_F(DepreciationWindowTest, NewModelAndEditedRates) {
    open();
    named<QTabWidget>("pcDepreciation")->setCurrentIndex(1);
    settle();
    EXPECT_EQ(rowsDrawn("DBGrid52"), 20); // the first model's years
    EXPECT_FALSE(named<QPushButton>("btnSaveDepreciation")->isEnabled());

    dialogs.expectInput(QStringLiteral("Truck"));
    dialogs.expectMessage(QStringLiteral("Depreciation module"),
                          QStringLiteral("New model has been successfully created! Rate is set "
                                         "to 0! Please update!"));
    click("btnNewDepreciation");
    EXPECT_EQ(editText("deprmodelmanage"), QStringLiteral("Truck"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM DEPRECIATION WHERE MODELID='Truck'")),
              QStringLiteral("20"));
    EXPECT_EQ(rowsDrawn("DBGrid52"), 20);

    // A name already in the list stops without a message.
    dialogs.expectInput(QStringLiteral("Truck"));
    click("btnNewDepreciation");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM DEPRECIATION WHERE MODELID='Truck'")),
              QStringLiteral("20"));

    // Two rates edited in place are saved together; Cancel drops an edit.
    auto* grid = named<QTableView>("DBGrid52");
    ASSERT_FALSE(gridtyping::typeInto(*grid, 0, 3, decimal("0.2"), gridtyping::Open::F2,
                                      gridtyping::End::Enter)
                     .isNull());
    ASSERT_FALSE(gridtyping::typeInto(*grid, 1, 3, decimal("0.15"), gridtyping::Open::F2,
                                      gridtyping::End::Enter)
                     .isNull());
    click("btnSaveDepreciation");
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT ROUND(SUM(DEPRATE), 4) FROM DEPRECIATION WHERE MODELID='Truck'")),
              QStringLiteral("0.35"));
    EXPECT_FALSE(named<QPushButton>("btnSaveDepreciation")->isEnabled());
    ASSERT_FALSE(gridtyping::typeInto(*grid, 2, 3, decimal("0.5"), gridtyping::Open::F2,
                                      gridtyping::End::Enter)
                     .isNull());
    click("btnCancelDepreciation");
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT ROUND(SUM(DEPRATE), 4) FROM DEPRECIATION WHERE MODELID='Truck'")),
              QStringLiteral("0.35"));
    EXPECT_EQ(grid->model()->index(2, 3).data().toString(), QStringLiteral("0"));
}

// A rate the calculation would read that is no share of the price stops it
// before anything is shown, naming the year.
TEST_F(DepreciationWindowTest, AnIncorrectRateIsNamedBeforeAnythingIsComputed) {
    exec("UPDATE DEPRECIATION SET DEPRATE = 1.2 WHERE MODELID = 'Low_5.3' AND YEAR = 4");
    open();
    type("deprnewprice", QStringLiteral("20000"));
    pick("deprmodel", QStringLiteral("Low_5.3"));
    pick("deprcarownyear", QStringLiteral("3"));
    click("btnCalcDepreciation"); // years 1 to 3 only
    ASSERT_EQ(named<QTableWidget>("deprvalue")->rowCount(), 4);

    pick("deprcarownyear", QStringLiteral("5"));
    dialogs.expectMessage(QStringLiteral("Error"),
                          QStringLiteral("4. Incorrect depreciation percent!"));
    click("btnCalcDepreciation");
    EXPECT_EQ(dialogs.pending(), 0u);
    // The table of the last calculation stands untouched.
    EXPECT_EQ(named<QTableWidget>("deprvalue")->rowCount(), 4);
    EXPECT_EQ(statistics().at(4), QStringLiteral("3"));

    // A used vehicle reads the rates up to its age now as well.
    named<QRadioButton>("deprused")->click();
    type("depractualprice", QStringLiteral("14000"));
    pick("deprcaryear", QStringLiteral("4"));
    pick("deprcarownyear", QStringLiteral("3"));
    dialogs.expectMessage(QStringLiteral("Error"),
                          QStringLiteral("4. Incorrect depreciation percent!"));
    click("btnCalcDepreciation");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(editText("deprnewprice").isEmpty());
}

} // namespace
