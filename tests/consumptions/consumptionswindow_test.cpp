// The Consumptions page as the user meets it: logged in, opened through the
// ribbon, in the real main window.
#include "app/workarea.h"
#include "support/windowtest.h"

#include <QChartView>
#include <QLabel>
#include <QLineSeries>

namespace {

class ConsumptionsWindowTest : public WindowTest {
protected:
    // Two readings of a falling oil quantity, one of gas, and a type whose
    // name cannot be a settings key.
    void writeReadings() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES (48, 'Oil', 1), (48, 'Gas', 1), "
             "(48, 'Oil=5W30', 1), (49, 'Pump', 1);"
             "INSERT INTO CONSUMPTIONS (TYPE, DATE, VALUE) VALUES ('Oil', '2026-03-01', 100), "
             "('Oil', '2026-03-03', 80), ('Gas', '2026-03-02', 7);");
    }
    // The chart's series live in the chart's scene, not among the window's children.
    int points() {
        auto* view = named<QChartView>("Chart6");
        EXPECT_NE(view, nullptr);
        for (QAbstractSeries* s : view->chart()->series()) {
            if (s->objectName() == QLatin1String("lineseries1"))
                return static_cast<QLineSeries*>(s)->count();
        }
        ADD_FAILURE() << "no lineseries1";
        return -1;
    }
    QLabel* total() { return named<QLabel>("lbtotalavg"); }

    void open() { openPage("btnConsumptions", "TabSheet81"); }
};

TEST_F(ConsumptionsWindowTest, ASavedReadingRecomputesItsTypeAndDrawsTheChart) {
    writeReadings();
    open();
    // The first type alphabetically is shown.
    EXPECT_EQ(editText("consumptionfilter"), QStringLiteral("Gas"));
    EXPECT_EQ(rowsDrawn("DBGrid74"), 1);
    pick("consumptionfilter", QStringLiteral("Oil"));
    ASSERT_EQ(rowsDrawn("DBGrid74"), 2);
    EXPECT_EQ(points(), 0);

    click("btnNewConsumption");
    EXPECT_EQ(editText("dbconsumptiontype"), QStringLiteral("Oil"));
    EXPECT_EQ(editText("dbconsumptionunitprice"), QStringLiteral("0"));
    type("dbconsumptionvalue", QStringLiteral("60"));
    type("dbconsumptionunitprice", decimal("2.5"));
    click("btnSaveConsumption");

    // 100 -> 80 -> 60 over two days each.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT group_concat(ifnull(AVERAGE, '-') || '/' || ifnull(CONSUMED, '-'), ' ') "
                  "FROM (SELECT * FROM CONSUMPTIONS WHERE TYPE = 'Oil' ORDER BY DATE)")),
              QStringLiteral("10.0/20.0 10.0/20.0 -/-"));
    EXPECT_EQ(query(QStringLiteral("SELECT DATE || '|' || UNITPRICE || '|' || ifnull(COST, '-') "
                                   "|| '|' || CREATEDBY FROM CONSUMPTIONS WHERE VALUE = 60")),
              QStringLiteral("2026-03-05|2.5|-|admin"));
    EXPECT_EQ(query(QStringLiteral("SELECT AVERAGE IS NULL FROM CONSUMPTIONS WHERE TYPE = 'Gas'")),
              QStringLiteral("1"));
    EXPECT_EQ(rowsDrawn("DBGrid74"), 3);
    EXPECT_EQ(points(), 2);
    EXPECT_FALSE(total()->isHidden());
    EXPECT_EQ(total()->text(), onThisDesktop(QStringLiteral("Total average 10.00")));
    // Kept as it was typed.
    EXPECT_EQ(ini().get(keys::ConsumptionKey(QStringLiteral("Oil"))), decimal("2.5"));

    // The cost of a reading that has a consumption: unit price x consumed.
    clickRow("DBGrid74", 1);
    type("dbconsumptionunitprice", decimal("1.5"));
    click("btncalcconsumptioncost");
    EXPECT_EQ(editText("dbconsumptioncost"), QStringLiteral("30"));
    click("btnSaveConsumption");
    EXPECT_EQ(query(QStringLiteral("SELECT COST = 30 FROM CONSUMPTIONS WHERE VALUE = 80")),
              QStringLiteral("1"));

    // The last price typed for the type is offered again.
    click("btnNewConsumption");
    EXPECT_EQ(editText("dbconsumptionunitprice"), decimal("1.5"));
    click("btnCancelConsumption");

    // Another type draws its own stored averages; Gas has none.
    pick("consumptionfilter", QStringLiteral("Gas"));
    EXPECT_EQ(points(), 0);
    EXPECT_TRUE(total()->isHidden());
}

TEST_F(ConsumptionsWindowTest, DeletingAReadingRecomputesTheOthers) {
    writeReadings();
    exec("INSERT INTO CONSUMPTIONS (TYPE, DATE, VALUE) VALUES ('Oil', '2026-03-04', 50)");
    open();
    pick("consumptionfilter", QStringLiteral("Oil"));
    ASSERT_EQ(rowsDrawn("DBGrid74"), 3);
    clickRow("DBGrid74", 1);
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    click("btnDeleteConsumption");
    // 100 on the 1st, 50 on the 4th.
    EXPECT_EQ(query(QStringLiteral("SELECT AVERAGE || '/' || CONSUMED FROM CONSUMPTIONS "
                                   "WHERE DATE = '2026-03-01'")),
              QStringLiteral("16.67/50.0"));
    EXPECT_EQ(rowsDrawn("DBGrid74"), 2);
    EXPECT_EQ(points(), 1);
    EXPECT_EQ(total()->text(), onThisDesktop(QStringLiteral("Total average 16.67")));
}

TEST_F(ConsumptionsWindowTest, ATypeThatCannotBeASettingsKeyIsRefused) {
    writeReadings();
    open();
    pick("consumptionfilter", QStringLiteral("Oil=5W30"));
    click("btnNewConsumption");
    type("dbconsumptionvalue", QStringLiteral("5"));
    type("dbconsumptionunitprice", QStringLiteral("3"));
    dialogs.expectMessage(QStringLiteral("Error"), {});
    click("btnSaveConsumption");
    EXPECT_TRUE(dialogs.shown().back().text.startsWith(
        QStringLiteral("This consumption type can not be used")));
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM CONSUMPTIONS WHERE TYPE = 'Oil=5W30'")),
              QStringLiteral("0"));
    EXPECT_FALSE(ini().valueExists(QStringLiteral("Consumptions"), QStringLiteral("Oil")));
    // Without a price nothing is kept under the name, and the reading is saved.
    type("dbconsumptionunitprice", QString());
    click("btnSaveConsumption");
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM CONSUMPTIONS WHERE TYPE = 'Oil=5W30'")),
              QStringLiteral("1"));
}

} // namespace
