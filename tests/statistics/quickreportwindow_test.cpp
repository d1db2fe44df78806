// The Main page's quick report as the user meets it after login: a run
// draws its chart and shows the statement's rows; another vehicle empties it.
#include "app/mainpage.h"
#include "core/dateformat.h"
#include "statistics/quickreport.h"
#include "support/windowtest.h"
#include "ui/widgets/radiogroup.h"

#include <QCategoryAxis>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QPieSeries>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

class QuickReportWindowTest : public WindowTest {
protected:
    // VAN-1 with three fill-ups (one of them before the default range, which
    // is the last 365 days up to 2026-03-05) and an insurance; VAN-2 alone.
    QuickReportWindowTest() {
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('VAN-2', 1);"
             "INSERT INTO FUEL (VEHICLEID, DATE, COST, QUANTITY, CONSUMPTION) VALUES "
             "('VAN-1', '2025-01-02', 10, 5, 9.9), ('VAN-1', '2025-06-02', 80, 40, 6.5), "
             "('VAN-1', '2026-03-05', 70, 35, 7.1);"
             "INSERT INTO EXPENSE (VEHICLEID, NAME, DATE, TOTAL, MID) VALUES "
             "('VAN-1', 'insurance', '2025-09-01', 300, 3);");
    }
    QuickReport& report() {
        auto* r = window->findChild<QuickReport*>();
        EXPECT_NE(r, nullptr);
        return *r;
    }
    void showQuickReport() {
        // The Main page's own page control (the Part page has one of that
        // name too).
        QTabWidget* pages = window->mainPage->rightPages;
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->tabText(i) == QLatin1String("Quick Report"))
                pages->setCurrentIndex(i);
        }
        settle();
    }
    void chooseType(int type) {
        report().rgMainReportType->showIndex(type);
        emit report().rgMainReportType->edited();
    }
    int rowOf(const char* vehicle) {
        auto* view = named<QTableView>("DBGrid8");
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            for (int c = 0; c < view->model()->columnCount(); ++c)
                if (view->model()->index(r, c).data().toString() == QLatin1String(vehicle))
                    return r;
        }
        return -1;
    }
};

TEST_F(QuickReportWindowTest, RunsDrawTheChartsOfTheCurrentVehicle) {
    start(QSize(1280, 768));
    login();
    const int van1 = rowOf("VAN-1");
    ASSERT_GE(van1, 0);
    clickRow("DBGrid8", van1);
    showQuickReport();

    // Consumption over the fill-ups of the range, the "To" day included.
    EXPECT_FALSE(named<QCheckBox>("cbMainReportFuel")->isEnabled());
    click("btnMainReportRun");
    QuickReport& r = report();
    ASSERT_EQ(r.points().size(), 2u);
    EXPECT_EQ(r.points()[1].label, QStringLiteral("2026-03-05"));
    // The axis shows the fill-up's day in the program's date format.
    const auto axes = r.Chart4->chart()->axes(Qt::Horizontal);
    ASSERT_FALSE(axes.isEmpty());
    auto* days = qobject_cast<QCategoryAxis*>(axes.front());
    ASSERT_NE(days, nullptr);
    EXPECT_TRUE(days->categoriesLabels().contains(shownDate(2026, 3, 5)))
        << days->categoriesLabels().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(r.ChartFuelConsumption->isVisible());
    EXPECT_EQ(r.ChartFuelConsumption->count(), 2);
    EXPECT_EQ(r.Chart4->chart()->title(), QStringLiteral("Fuel consumption"));
    auto* chart = named<QChartView>("Chart4");
    ASSERT_TRUE(named<QWidget>("tsQuickReport")->isVisible());
    ASSERT_TRUE(chart->isVisible());
    EXPECT_FALSE(chart->grab().isNull());
    EXPECT_EQ(named<QTableView>("DBGrid69")->model()->rowCount(), 2);

    // The cost distribution: a slice per ticked category.
    chooseType(1);
    EXPECT_TRUE(named<QCheckBox>("cbMainReportFuel")->isEnabled());
    EXPECT_TRUE(r.points().empty());
    click("btnMainReportRun");
    EXPECT_TRUE(r.ChartExpenseDistribution->isVisible());
    EXPECT_FALSE(r.ChartFuelConsumption->isVisible());
    ASSERT_EQ(r.ChartExpenseDistribution->count(), 7);
    EXPECT_EQ(r.ChartExpenseDistribution->slices().at(0)->value(), 150);
    EXPECT_EQ(r.ChartExpenseDistribution->slices().at(4)->value(), 300);

    // Fuel cost per year, cumulated.
    chooseType(2);
    named<QCheckBox>("cbMainReportCumulated")->setChecked(true);
    click("btnMainReportRun");
    EXPECT_TRUE(r.ChartExpenseOverTime->isVisible());
    ASSERT_EQ(r.points().size(), 2u);
    EXPECT_EQ(r.points()[0].label, QStringLiteral("2025"));
    EXPECT_EQ(r.points()[1].y, 150);

    // Another vehicle empties the chart.
    clickRow("DBGrid8", rowOf("VAN-2"));
    EXPECT_TRUE(r.points().empty());
    EXPECT_EQ(r.ChartExpenseOverTime->count(), 0);
}

// The chart writes its numbers as the lists beside it do: the value axis
// with the program's decimal comma.
TEST_F(QuickReportWindowTest, TheChartShowsNumbersWithTheProgramsDecimalSeparator) {
    start(QSize(1280, 768));
    login();
    context->formats.DecimalSeparator = QLatin1Char(',');
    clickRow("DBGrid8", rowOf("VAN-1"));
    showQuickReport();
    click("btnMainReportRun");
    QuickReport& r = report();
    ASSERT_EQ(r.points().size(), 2u);
    r.Chart4->grab(); // lays out and draws the labels
    QStringList drawn;
    for (const QGraphicsItem* item : r.Chart4->scene()->items()) {
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item))
            drawn << text->toPlainText();
        else if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
            drawn << simple->text();
    }
    // The days under the axis are dates, whose separator may be a point
    // (a German desktop's "05.03.26").
    drawn.removeIf([this](const QString& text) {
        QDate day;
        return TryStrToDate(text, day, context->formats, clock.today());
    });
    const QString all = drawn.join(QLatin1Char(' '));
    static const QRegularExpression point(QStringLiteral("[0-9]\\.[0-9]"));
    EXPECT_FALSE(all.contains(point)) << all.toStdString();
    static const QRegularExpression comma(QStringLiteral("[0-9],[0-9]"));
    EXPECT_TRUE(all.contains(comma)) << all.toStdString();
}

} // namespace
