// The comparison table of a whole fleet, measured on the generated fleets at
// 10 %, 50 % and 100 % of their full size (20, 100 and 200 vehicles), side by
// side with its bare engine work: for every active vehicle the distance of
// its fill-ups and the aggregate SELECTs of its cost figures, prepared,
// stepped and finalized one after another with the bare engine.
//
// Printed as medians and the ratio; the goal is the table within 2x its
// bare SELECTs. The grid's painting is not part of it.
// Run: build/bin/rodavo_comparison_bench

#include "analysis/comparison.h"
#include "barequeries.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "fleetgenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 11;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Times {
    double table = 0, bare = 0;
    int columns = 0;
};

Times measure(const QString& path) {
    Times t;
    Connection db;
    db.open(path);
    const FormatSettings fs;
    const comparison::Settings settings{CostSwitches{}, QStringLiteral("0.00"),
                                        QStringLiteral("EUR")};
    sqlite3* bare = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    // The page cache the program's connections have.
    sqlite3_exec(bare, Connection::kPageCachePragma, nullptr, nullptr, nullptr);
    std::vector<double> table, bareTimes;
    std::int64_t sink = 0;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        int columns = 0;
        comparison::build(db, settings, fs, [&](const comparison::Column& c) {
            ++columns;
            sink += c.cells.size();
        });
        table.push_back(double(timer.nsecsElapsed()) / 1e6);
        t.columns = columns;

        timer.restart();
        sink += bareComparison(bare);
        bareTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    sqlite3_close_v2(bare);
    if (sink == 0)
        std::printf("(nothing read)\n");
    t.table = median(table);
    t.bare = median(bareTimes);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    std::printf("%-8s | %-7s | %s\n", "vehicles", "columns", "table ms (bare, ratio)");
    try {
        for (const int vehicles : {20, 100, 200}) {
            const QString path = folder.filePath(QStringLiteral("fleet%1.db3").arg(vehicles));
            generateFleet(path, generatePassword(),
                          {.vehicles = vehicles, .passwordIterations = 1000});
            const Times t = measure(path);
            std::printf("%-8d | %-7d | %8.3f (%8.3f, %5.2fx)\n", vehicles, t.columns, t.table,
                        t.bare, t.table / t.bare);
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "rodavo_comparison_bench: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
