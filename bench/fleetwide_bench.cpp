// Work over the whole fleet that a user starts with one click, in the real
// window built offscreen over a copy of a generated fleet (20, 200 and 1000
// vehicles, with due items):
//
//   comparison    the Comparison page's Refresh Data (every active vehicle's
//                 cost figures, one column each);
//   run sums      the Report page's Run query of a stored report "Fuel cost
//                 per vehicle" that sums the fill-ups' cost of each vehicle;
//   chart sums    its Create chart (bars);
//   run fill-ups  Run query of a stored report "Fuel cost of every fill-up"
//                 that lists the date and cost of each fill-up, vehicle by
//                 vehicle (1000 rows a vehicle);
//   chart line    its Create chart as a line, and
//   chart bars    as bars.
//
// Each is timed as the user's click: the handler and the events it leaves
// (three rounds of processEvents). Beside each, a bare anchor: the same SQL
// prepared and stepped with the bare engine on a connection of its own, every
// column of every row read: the comparison's SELECTs vehicle by vehicle; for a
// run, the rows the grid read (its first batch and the row that tells whether
// more follow); for a chart, every row of the report. The reports are stored
// in the copy as a user stores them: a row of REPORT owned by the
// administrator.
//
// Printed per size: each step's median, its anchor's median and the ratio.
// The goals: every step within 3x its anchor, and a chart well under a
// second at 1000 vehicles.
//
// Run: RODAVO_BENCH_DB=/tmp/fleets/wp.db3 RODAVO_BENCH_DUE_ITEMS=1
//      build/bin/rodavo_fleetwide_bench [vehicles ...]
// (offscreen is the default; sizes default to 20 200 1000).

#include "barequeries.h"
#include "benchdatabase.h"
#include "benchwindow.h"
#include "core/exceptions.h"
#include "data/connection.h"
#include "data/statement.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 5;

struct Report {
    const char* name;
    const char* sql;
};

constexpr Report kSums{"Fuel cost per vehicle",
                       "SELECT VEHICLEID, SUM(COST) FROM FUEL GROUP BY VEHICLEID"};
constexpr Report kFillUps{"Fuel cost of every fill-up",
                          "SELECT DATE, COST FROM FUEL ORDER BY VEHICLEID, DATE"};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double msSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Steps `sql` for at most `rows` rows (all when negative), reading every
// column; returns the bytes read.
std::int64_t bareRows(sqlite3* db, const char* sql, int rows) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::int64_t bytes = 0;
    for (int r = 0; (rows < 0 || r < rows) && sqlite3_step(stmt) == SQLITE_ROW; ++r) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            (void)sqlite3_column_value(stmt, c);
            bytes += sqlite3_column_bytes(stmt, c);
        }
    }
    sqlite3_finalize(stmt);
    return bytes;
}

void storeReports(const QString& database) {
    Connection db;
    db.open(database);
    for (const Report& r : {kSums, kFillUps}) {
        Statement st = db.prepare(
            QStringLiteral("INSERT INTO REPORT (USER, CREATOR, NAME, SQL, PUBLIC, CREATEDBY, "
                           "CREATEDON) VALUES ('admin', 'Admin', ?1, ?2, 0, 'admin', "
                           "DATETIME('now'))"));
        st.bind(1, Value(QString::fromLatin1(r.name)));
        st.bind(2, Value(QString::fromLatin1(r.sql)));
        st.step();
    }
}

struct Step {
    const char* name;
    std::vector<double> ms, bare;
};

class FleetRun {
public:
    FleetRun(BenchWindow& run, sqlite3* bare) : run_(run), bare_(bare) {}

    // Times `click` and the events it leaves, then `anchor`.
    void measure(Step& step, const std::function<void()>& click,
                 const std::function<std::int64_t()>& anchor) {
        QElapsedTimer timer;
        timer.start();
        click();
        BenchWindow::settle();
        step.ms.push_back(msSince(timer));
        timer.restart();
        sink_ += anchor();
        step.bare.push_back(msSince(timer));
    }

    void comparison(Step& step) {
        run_.clickRibbon("btnComparison");
        QPushButton* refresh = run_.button("btnRefreshComparison");
        for (int i = 0; i < kRuns; ++i)
            measure(
                step, [&] { refresh->click(); }, [&] { return bareComparison(bare_); });
    }

    // The report's row chosen in the list of the Report page.
    void choose(const Report& report) {
        auto* list = run_.named<QTableView>("DBGrid43");
        QAbstractItemModel* model = list->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, 1);
            if (index.data().toString() == QLatin1String(report.name)) {
                list->setCurrentIndex(index);
                emit list->clicked(index);
                BenchWindow::settle();
                return;
            }
        }
        throw EInvalidOperation(QStringLiteral("no report %1").arg(report.name));
    }

    void run(Step& step, const Report& report) {
        choose(report);
        QPushButton* button = run_.button("btnRunReport");
        auto* grid = run_.named<QTableView>("DBGrid44");
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer timer;
            timer.start();
            button->click();
            BenchWindow::settle();
            step.ms.push_back(msSince(timer));
            // The grid's rows and the one that told whether more follow.
            const int read = grid->model()->rowCount() + 1;
            timer.restart();
            sink_ += bareRows(bare_, report.sql, read);
            step.bare.push_back(msSince(timer));
        }
    }

    void chart(Step& step, const Report& report, const char* kind) {
        choose(report);
        run_.named<QRadioButton>(kind)->setChecked(true);
        QPushButton* run = run_.button("btnRunReport");
        QPushButton* chart = run_.button("btnCreateGraph");
        for (int i = 0; i < kRuns; ++i) {
            // A chart follows a run, which the user waited for before.
            run->click();
            BenchWindow::settle();
            measure(
                step, [&] { chart->click(); }, [&] { return bareRows(bare_, report.sql, -1); });
        }
    }

    // The chart drawn again in another kind, of the rows read for the last
    // one: no SQL runs, so there is no anchor.
    void redraw(Step& step, const char* kind) {
        run_.named<QRadioButton>(kind)->setChecked(true);
        QPushButton* chart = run_.button("btnCreateGraph");
        for (int i = 0; i < kRuns; ++i)
            measure(
                step, [&] { chart->click(); }, [] { return std::int64_t(0); });
    }

    std::int64_t sink() const { return sink_; }

private:
    BenchWindow& run_;
    sqlite3* bare_;
    std::int64_t sink_ = 0;
};

std::vector<Step> measureFleet(int vehicles) {
    QTemporaryDir home;
    prepareProgramFolder(home.path(), benchFleet(vehicles));
    storeReports(programDatabase(home.path()));

    BenchWindow run(home.path());
    run.start();
    run.login();
    sqlite3* bare = nullptr;
    sqlite3_open_v2(programDatabase(home.path()).toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE,
                    nullptr);
    // The page cache the program's connections have.
    sqlite3_exec(bare, Connection::kPageCachePragma, nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(bare, 5000);

    std::vector<Step> steps{{"comparison", {}, {}}, {"run sums", {}, {}},
                            {"chart sums", {}, {}}, {"run fill-ups", {}, {}},
                            {"chart line", {}, {}}, {"chart bars", {}, {}},
                            {"redraw line", {}, {}}};
    FleetRun fleet(run, bare);
    fleet.comparison(steps[0]);
    run.clickRibbon("mbtn45");
    fleet.run(steps[1], kSums);
    fleet.chart(steps[2], kSums, "chartbar");
    fleet.run(steps[3], kFillUps);
    fleet.chart(steps[4], kFillUps, "chartline");
    fleet.chart(steps[5], kFillUps, "chartbar");
    fleet.redraw(steps[6], "chartline");
    run.reportDialogs();
    sqlite3_close_v2(bare);
    if (fleet.sink() < 0)
        std::printf("(nothing read)\n");
    return steps;
}

} // namespace

int main(int argc, char** argv) {
    useQuietOffscreen();
    QApplication app(argc, argv);
    const std::vector<int> sizes = fleetSizes(argc, argv, {20, 200, 1000});
    std::printf("vehicles | step         | median ms | anchor ms | ratio\n");
    try {
        for (const int vehicles : sizes) {
            for (const Step& s : measureFleet(vehicles)) {
                const double ms = median(s.ms);
                const double bare = median(s.bare);
                if (bare > 0.05)
                    std::printf("%8d | %-12s | %9.1f | %9.1f | %5.2fx\n", vehicles, s.name, ms,
                                bare, ms / bare);
                else
                    std::printf("%8d | %-12s | %9.1f |         - |      -\n", vehicles, s.name, ms);
            }
            std::fflush(stdout);
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "rodavo_fleetwide_bench: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
