// The cost figures of the Main page and the whole vehicle pick, measured on
// the generated fleets at 10 %, 50 % and 100 % of their full size (20, 100
// and 200 vehicles), each side by side with its bare engine work:
//
//   figures  MakeFullStat for the fleet's busiest vehicle, every switch
//            ticked -- against its aggregate SELECTs prepared, stepped and
//            finalized one after another with the bare engine;
//   pick     what a vehicle pick reads for its summaries (the fill-up
//            summary, the odometer box, the cost figures) -- against the
//            same reads run bare.
//
// Printed as medians and ratios; the goals are ratios (figures within 1.5x
// their bare SELECTs, the pick within 2x its bare reads). The window's
// painting is not part of it.
// Run: build/bin/rodavo_fullstat_bench

#include "barequeries.h"
#include "base/consumption.h"
#include "base/fullstat.h"
#include "base/odometer.h"
#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "data/statement.h"
#include "fleetgenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 101;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Times {
    double figures = 0, bareFigures = 0, pick = 0, barePick = 0;
    QString vehicle;
};

Times measure(const QString& path) {
    Times t;
    Connection db;
    db.open(path);
    {
        Statement st = db.prepare(QStringLiteral(
            "SELECT VEHICLEID FROM (SELECT VEHICLEID FROM FUEL UNION ALL SELECT VEHICLEID FROM "
            "SERVICE UNION ALL SELECT VEHICLEID FROM EXPENSE) GROUP BY VEHICLEID "
            "ORDER BY COUNT(*) DESC LIMIT 1"));
        st.step();
        t.vehicle = st.value(0).toString();
    }
    QString fuel1, fuel2;
    {
        Statement st =
            db.prepare(QStringLiteral("SELECT FUELTYPE1, FUELTYPE2 FROM VEHICLE WHERE IDNAME=?1"));
        st.bind(1, Value(t.vehicle));
        st.step();
        fuel1 = st.value(0).toString();
        fuel2 = st.value(1).toString();
    }
    const FormatSettings fs;
    const TextTable texts;
    CostSwitches all;
    for (const CostSwitchDef& d : costSwitchTable())
        all.*d.member = true;
    all.Vv2 = all.Vs10 = false;
    all.Vs5 = false;
    const FullStatInput input{t.vehicle, all, QStringLiteral("250000"), QStringLiteral("0.00"),
                              QStringLiteral("EUR")};

    sqlite3* bare = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    // The page cache the program's connections have.
    sqlite3_exec(bare, Connection::kPageCachePragma, nullptr, nullptr, nullptr);
    const QByteArray v = t.vehicle.toUtf8();
    std::vector<double> figures, bareF, pick, bareP;
    std::int64_t sink = 0;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        const FullStat f = MakeFullStat(db, input, fs);
        figures.push_back(double(timer.nsecsElapsed()) / 1e6);
        sink += f.vp1.size();

        timer.restart();
        sink += bareFigures(bare, v, fuel1.toUtf8(), fuel2.toUtf8(), false);
        bareF.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        const FuelSummary summary = FuelStat(db, t.vehicle, fs);
        const odoregister::BoxTexts box =
            odoregister::odometerSummary(db, t.vehicle, {}, texts, fs);
        FullStatInput picked = input;
        picked.coveredDistance = box.covereddistance;
        sink += MakeFullStat(db, picked, fs).vp1.size() + summary.odometer.size();
        pick.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        sink +=
            bareSummaries(bare, v) + bareFigures(bare, v, fuel1.toUtf8(), fuel2.toUtf8(), false);
        bareP.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    sqlite3_close_v2(bare);
    if (sink == 0)
        std::printf("(nothing read)\n");
    t.figures = median(figures);
    t.bareFigures = median(bareF);
    t.pick = median(pick);
    t.barePick = median(bareP);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    std::printf("%-8s | %-10s | %-32s | %s\n", "vehicles", "vehicle", "figures ms (bare, ratio)",
                "pick ms (bare, ratio)");
    try {
        for (const int vehicles : {20, 100, 200}) {
            const QString path = folder.filePath(QStringLiteral("fleet%1.db3").arg(vehicles));
            generateFleet(path, generatePassword(),
                          {.vehicles = vehicles, .passwordIterations = 1000});
            const Times t = measure(path);
            std::printf("%-8d | %-10s | %8.3f (%8.3f, %5.2fx)       | %8.3f (%8.3f, %5.2fx)\n",
                        vehicles, qPrintable(t.vehicle), t.figures, t.bareFigures,
                        t.figures / t.bareFigures, t.pick, t.barePick, t.pick / t.barePick);
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "rodavo_fullstat_bench: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
