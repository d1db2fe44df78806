// Stored reports whose statement runs long or reads many rows, as the user
// meets them on the Report page: the window keeps answering while they
// run, Cancel and a failing statement leave the grid and the chart as they
// were, and a chart of many rows draws what can be told apart.
#include "support/windowtest.h"
#include "ui/statementwatch.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// Never ends before its first row; never ends after its first rows.
constexpr char kNoFirstRow[] =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c WHERE x < 0";
constexpr char kEndlessRows[] =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x, x FROM c";
// Its first rows read, its 400th fails.
constexpr char kFailsLater[] =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000) "
    "SELECT x, CASE WHEN x >= 400 THEN abs(-9223372036854775807 - 1) ELSE x END FROM c";
// 100000 rows of small values with one spike and one dip.
constexpr int kManyRows = 100000;
constexpr char kManyRowsSql[] =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) "
    "SELECT 'r' || x, CASE x WHEN 54321 THEN 1000 WHEN 12345 THEN -500 ELSE x % 7 END FROM c";

// Presses Cancel in the window that says a statement runs once it has been
// up for a while; counts the ticks of a timer of the window's own.
class StatementCanceller {
public:
    StatementCanceller() {
        ticker_.setInterval(20);
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(w);
                    progress && progress->objectName() == StatementWatch::kWindow &&
                    progress->isVisible() && ++ticks_ >= 10) {
                    shown_ = true;
                    progress->cancel();
                }
        });
        ticker_.start();
    }
    bool cancelled() const { return shown_; }
    int ticks() const { return ticks_; }

private:
    QTimer ticker_;
    int ticks_ = 0;
    bool shown_ = false;
};

class ReportWorkWindowTest : public WindowTest {
protected:
    ReportWorkWindowTest() {
        exec("INSERT INTO PART (PARTNUMBER, NAME, PRICE) VALUES ('P1', 'Engine Oil', 12.5), "
             "('P2', 'OIL FILTER', 8), ('P3', 'Wiper', 20)");
        Connection db;
        db.open(databaseFile());
        Statement st = db.prepare(QStringLiteral(
            "INSERT INTO REPORT (USER, CREATOR, NAME, SQL, PUBLIC) VALUES ('admin', 'Admin', ?, "
            "?, 0)"));
        const std::pair<const char*, const char*> reports[] = {
            {"Part prices", "SELECT NAME, PRICE FROM PART ORDER BY ID"},
            {"No first row", kNoFirstRow},
            {"Endless rows", kEndlessRows},
            {"Typo", "SELECT NAME, PRICE FORM PART"},
            {"Many rows", kManyRowsSql},
            {"Fails later", kFailsLater}};
        for (const auto& [name, sql] : reports) {
            st.bind(1, Value(QString::fromLatin1(name)));
            st.bind(2, Value(QString::fromLatin1(sql)));
            st.step();
            st.reset();
        }
    }
    void openReports() {
        start(QSize(1280, 768));
        login();
        clickRibbon("mbtn45");
    }
    void choose(const char* report) {
        auto* list = named<QTableView>("DBGrid43");
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, 1).data().toString() == QLatin1String(report)) {
                clickRow("DBGrid43", r);
                return;
            }
        ADD_FAILURE() << "no report " << report;
    }
    QChart* chart() { return named<QChartView>("Chart2")->chart(); }
    // The title, the series and its values, as the chart shows them.
    QStringList drawn() {
        QStringList out{chart()->title()};
        for (QAbstractSeries* series : chart()->series()) {
            out << series->objectName();
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
                for (QBarSet* set : bars->barSets())
                    for (int i = 0; i < set->count(); ++i)
                        out << QString::number(set->at(i));
        }
        return out;
    }
    QStringList gridRows() {
        QStringList rows;
        auto* grid = named<QTableView>("DBGrid44");
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            rows << grid->model()->index(r, 0).data().toString();
        return rows;
    }
};

// After a report and its chart, another report's run or chart that is
// cancelled or that the engine refuses leaves both as they were; the
// window kept answering while the statement ran.
TEST_F(ReportWorkWindowTest, ACancelledOrFailedStatementLeavesTheGridAndTheChart) {
    openReports();
    choose("Part prices");
    click("btnRunReport");
    click("btnCreateGraph");
    const QStringList grid = gridRows();
    const QStringList picture = drawn();
    ASSERT_EQ(grid, (QStringList{"Engine Oil", "OIL FILTER", "Wiper"}));
    ASSERT_EQ(picture, (QStringList{"Part prices", "bar2", "12.5", "8", "20"}));
    // Three bars: each with its value mark and its own label.
    EXPECT_TRUE(qobject_cast<QAbstractBarSeries*>(chart()->series().value(0))->isLabelsVisible());
    auto* names = qobject_cast<QBarCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->categories(), grid);

    const struct {
        const char* what;
        const char* report;
        const char* button;
        bool cancelled;
    } cases[] = {
        {"a run cancelled before its first row", "No first row", "btnRunReport", true},
        {"a run the engine refuses", "Typo", "btnRunReport", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        choose(c.report);
        if (!c.cancelled)
            dialogs.expectMessage(
                QStringLiteral("User input"),
                context->texts.text("db_28").arg(QStringLiteral("near \"PART\": syntax error")));
        StatementCanceller canceller;
        click(c.button);
        EXPECT_EQ(canceller.cancelled(), c.cancelled);
        if (c.cancelled) {
            EXPECT_GE(canceller.ticks(), 10);
        }
        EXPECT_EQ(gridRows(), grid);
        EXPECT_EQ(drawn(), picture);
        EXPECT_TRUE(enabled("btnCreateGraph"));
        EXPECT_EQ(dialogs.pending(), 0u);
    }

    // A chart that reads rows without end is cancelled: the chart stays, and
    // the grid keeps the first rows of the run.
    choose("Endless rows");
    click("btnRunReport");
    const QStringList firstRows = gridRows();
    EXPECT_GT(firstRows.size(), 3);
    StatementCanceller canceller;
    click("btnCreateGraph");
    EXPECT_TRUE(canceller.cancelled());
    EXPECT_EQ(drawn(), picture);
    EXPECT_EQ(gridRows().mid(0, firstRows.size()), firstRows);
    EXPECT_EQ(dialogs.pending(), 0u);
    expectNoErrorReport();
}

// A chart drawn after another shows only its own labels: the earlier chart's
// axes leave nothing behind in the picture.
TEST_F(ReportWorkWindowTest, AChartShowsOnlyItsOwnLabels) {
    openReports();
    const auto labelsShown = [&] {
        QStringList shown;
        for (QGraphicsItem* item : named<QChartView>("Chart2")->scene()->items()) {
            auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            if (text && text->isVisible() && !text->toPlainText().isEmpty())
                shown << text->toPlainText();
        }
        return shown;
    };
    for (const char* kind : {"chartbar", "chartline"}) {
        SCOPED_TRACE(kind);
        named<QRadioButton>(kind)->setChecked(true);
        choose("Part prices");
        click("btnRunReport");
        click("btnCreateGraph");
        EXPECT_EQ(labelsShown().count(QStringLiteral("OIL FILTER")), 1);
        choose("Many rows");
        click("btnRunReport");
        click("btnCreateGraph");
        const QStringList shown = labelsShown();
        for (const char* earlier : {"Part prices", "Engine Oil", "OIL FILTER", "Wiper", "21.0"})
            EXPECT_FALSE(shown.contains(QLatin1String(earlier))) << earlier;
    }
    EXPECT_EQ(dialogs.pending(), 0u);
}

// 100000 rows: the line keeps its spike, its dip and both ends at their
// rows; the bars keep the highest and the lowest; the pie keeps the whole
// (of sizes: a pie shows a value below zero by its size).
// Each draws far fewer items than rows.
TEST_F(ReportWorkWindowTest, AChartOfManyRowsDrawsWhatCanBeToldApart) {
    openReports();
    choose("Many rows");
    click("btnRunReport");
    const int width = named<QChartView>("Chart2")->width();

    named<QRadioButton>("chartline")->setChecked(true);
    click("btnCreateGraph");
    auto* line = qobject_cast<QLineSeries*>(chart()->series().value(0));
    ASSERT_NE(line, nullptr);
    const QList<QPointF> points = line->points();
    EXPECT_LE(points.size(), 4 * width);
    for (const QPointF& must : {QPointF(0, 1), QPointF(12344, -500), QPointF(54320, 1000),
                                QPointF(kManyRows - 1, kManyRows % 7)})
        EXPECT_TRUE(points.contains(must)) << must.x();
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                               [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));

    named<QRadioButton>("chartbar")->setChecked(true);
    click("btnCreateGraph");
    auto* bars = qobject_cast<QAbstractBarSeries*>(chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    QBarSet* set = bars->barSets().value(0);
    ASSERT_NE(set, nullptr);
    EXPECT_LE(set->count(), width / 2);
    QList<qreal> values;
    for (int i = 0; i < set->count(); ++i)
        values << set->at(i);
    EXPECT_EQ(*std::max_element(values.begin(), values.end()), 1000);
    EXPECT_EQ(*std::min_element(values.begin(), values.end()), -500);
    // Bars two pixels wide carry no value marks, and their axis a label every
    // 80 pixels or so, not one a bar.
    EXPECT_FALSE(bars->isLabelsVisible());
    auto* axis = qobject_cast<QCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_GE(axis->count(), 2);
    EXPECT_LE(axis->count(), width / 80 + 1);

    named<QRadioButton>("chartpie")->setChecked(true);
    click("btnCreateGraph");
    auto* pie = qobject_cast<QPieSeries*>(chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    EXPECT_LT(pie->count(), kManyRows / 10);
    double whole = 0;
    for (int x = 1; x <= kManyRows; ++x)
        whole += x == 54321 ? 1000 : x == 12345 ? 500 : x % 7;
    double drawnWhole = 0;
    for (QPieSlice* slice : pie->slices())
        drawnWhole += slice->value();
    EXPECT_DOUBLE_EQ(drawnWhole, whole);
    EXPECT_EQ(dialogs.pending(), 0u);
    expectNoErrorReport();
}

} // namespace

// The rows after the first batch are read as the grid scrolls: a read the
// engine refuses there is told in plain words once, after the scroll, and
// the rows read stay.
TEST_F(ReportWorkWindowTest, ARowRefusedWhileTheGridScrollsIsToldAndTheRowsStay) {
    openReports();
    choose("Fails later");
    click("btnRunReport");
    auto* grid = named<QTableView>("DBGrid44");
    const int first = grid->model()->rowCount();
    ASSERT_GT(first, 0);
    ASSERT_LT(first, 399);
    dialogs.expectMessage(QStringLiteral("User input"),
                          context->texts.text("db_28").arg(QStringLiteral("integer overflow")));
    grid->scrollToBottom();
    settle();
    EXPECT_EQ(dialogs.pending(), 0u);
    // Every row before the refused one.
    EXPECT_EQ(grid->model()->rowCount(), 399);
    // Asked no more.
    grid->scrollToTop();
    grid->scrollToBottom();
    settle();
    EXPECT_EQ(grid->model()->rowCount(), 399);
    EXPECT_EQ(dialogs.pending(), 0u);
    expectNoErrorReport();
    EXPECT_TRUE(window->isVisible());
}
