// What a user waits for, measured on the generated fleets at 10 %, 50 % and
// 100 % of their full size (20, 100 and 200 vehicles of 1000 fill-ups), each
// side by side with the bare engine work it cannot avoid:
//
//   start-up   connect (the indexes already there), open the start-up's
//              datasets as the program does, read what the Main page shows
//              (the active vehicles, the first one's fill-up summary and
//              odometer box) -- against stepping through the same rows with
//              bare prepared statements;
//   save       one new fill-up through the data layer and the computations
//              the Fuel page runs (append, stamps, apply, the summary, the
//              recomputation from the new fill-up on, the per fuel type
//              totals, the list re-sorted by odometer with the changed rows
//              read again, odometer registration, in one commit; then the
//              odometer box and the consumption alarms) -- against its bare
//              statements (insert, the recomputed rows written, an odometer
//              row).
//
// Printed as times and ratios; the goals are ratios (a save within 3x its
// bare statements, and the same within 20 % at every fleet size; start-up
// within 2x its bare reads). The window's own painting is not part of it.
// Run: build/bin/rodavo_savepath_bench

#include "app/startupsequence.h"
#include "base/consumption.h"
#include "base/odometer.h"
#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "core/passwordhash.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/dbmodule.h"
#include "data/stamps.h"
#include "data/transaction.h"
#include "fleetgenerator.h"
#include "fuel/fillup.h"
#include "fuel/fueldatasets.h"
#include "fuel/fuelgrids.h"
#include "ui/gridsort.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kSaves = 15;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Resident memory of the process in MB.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Steps through every row of `sql` with `bind` bound as ?1, touching each
// column value once; gives the bytes of text and blobs read.
std::int64_t bareRead(sqlite3* db, const char* sql, const QByteArray& bind = {}) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (!bind.isNull())
        sqlite3_bind_text(stmt, 1, bind.constData(), int(bind.size()), SQLITE_TRANSIENT);
    std::int64_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            (void)sqlite3_column_value(stmt, c);
            bytes += sqlite3_column_bytes(stmt, c);
        }
    }
    sqlite3_finalize(stmt);
    return bytes;
}

struct StartupTimes {
    double program = 0, bare = 0, memory = 0, rows = 0;
    double dataKb = 0; // what the Main page shows, as the bare reads step through it
};

StartupTimes startup(const QString& path, const QString& vehicle) {
    StartupTimes t;
    const FormatSettings formats;
    const TextTable texts;
    const double before = residentMb();
    QElapsedTimer timer;
    timer.start();
    {
        Tdbmodule db;
        db.add({&fuel::tblFuel});
        db.connect(path);
        db.openDeferred(db.openedAtLogin());
        Dataset& vehicles = db.dataset(u"tblActiveVehicle");
        t.rows = vehicles.recordCount();
        (void)FuelStat(db.connection(), vehicle, formats);
        (void)odoregister::odometerSummary(db.connection(), vehicle, {}, texts, formats);
        t.program = double(timer.nsecsElapsed()) / 1e6;
        t.memory = residentMb() - before;
    }
    sqlite3* bare = nullptr;
    timer.restart();
    sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    // The page cache the program's connections have.
    sqlite3_exec(bare, Connection::kPageCachePragma, nullptr, nullptr, nullptr);
    const QByteArray v = vehicle.toUtf8();
    std::int64_t bytes = bareRead(bare, "SELECT * FROM VEHICLE WHERE ACTIVE=1");
    bytes += bareRead(bare, "SELECT ODOMETER FROM FUEL WHERE VEHICLEID=?1", v);
    bytes += bareRead(bare, "SELECT ODOMETER, SOURCE FROM ODOREADING WHERE VEHICLEID=?1", v);
    t.dataKb = double(bytes) / 1024.0;
    t.bare = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_close_v2(bare);
    return t;
}

struct SaveTimes {
    double program = 0, bare = 0;
    // Both without their COMMIT: what the disk's flush costs varies with
    // what else the machine writes, the work before it does not.
    double programWork = 0, bareWork = 0;
    // Medians of the save's steps: apply, summary, recomputation, totals,
    // re-sort, reading, commit, odometer box and alarms.
    std::vector<double> steps;
    int whole = 0;           // saves whose recomputation read every fill-up
    std::size_t written = 0; // recomputed rows written, all saves
};

// `bareVehicle` takes the bare statements' rows: they hold made-up values,
// which the program's vehicle must not see.
SaveTimes saves(const QString& path, const QString& vehicle, const QString& bareVehicle) {
    SaveTimes t;
    const FormatSettings formats;
    const TextTable texts;
    Tdbmodule db;
    db.add({&fuel::tblFuel});
    db.connect(path);
    db.openDeferred(db.openedAtLogin());
    Dataset& fuel = db.dataset(u"tblFuel");
    fuel.close();
    fuel.setSql(QStringLiteral("SELECT * FROM FUEL WHERE VEHICLEID=:vehicle"),
                {{QStringLiteral(":vehicle"), Value(vehicle)}});
    fuel.open(db.connection());
    const FuelSummary summary = FuelStat(db.connection(), vehicle, formats);
    ConsumptionParams params;
    params.fuelType1 = summary.fuelType1;
    params.fuelType2 = summary.fuelType2;
    params.round = roundingByPattern(QStringLiteral("0.00"), formats);
    double odometer = summary.odometer.toDouble() + 1000;

    std::int64_t barePrevious = 0;
    {
        Statement last =
            db.connection().prepare(QStringLiteral("SELECT MAX(ID) FROM FUEL WHERE VEHICLEID=?"));
        last.bind(1, Value(bareVehicle));
        last.step();
        barePrevious = last.value(0).toInt64(0);
    }
    std::vector<double> program, bare;
    std::vector<std::vector<double>> steps(8);
    std::vector<double> programWork, bareWork;
    for (int i = 0; i < kSaves; ++i) {
        odometer += 500;
        QElapsedTimer timer;
        timer.start();
        fuel.append();
        fuel.setValue(u"VEHICLEID", Value(vehicle));
        fuel.setValue(u"DATE", Value(QStringLiteral("2030-01-01")));
        fuel.setValue(u"ODOMETER", Value(odometer));
        fuel.setValue(u"QUANTITY", Value(40.0));
        fuel.setValue(u"FUELTYPE", Value(summary.fuelType1));
        fuel.setValue(u"FULL", Value(true));
        writeStamps(fuel, QStringLiteral("admin"), QDateTime::currentDateTime());
        fuel.post();
        {
            // The page's save: one commit of the fill-up, the recomputation
            // from its odometer on with the summaries around it, the list
            // re-sorted with only the changed rows read again, and the
            // odometer reading; after it the odometer box and the alarms.
            Connection& c = db.connection();
            Transaction whole(c);
            QElapsedTimer step;
            step.start();
            const auto split = [&](int k) {
                steps[k].push_back(double(step.nsecsElapsed()) / 1e6);
                step.restart();
            };
            fuel.applyUpdates(c);
            split(0);
            const std::int64_t saved = fuel.value(u"ID").toInt64(0);
            (void)FuelStat(c, vehicle, formats);
            split(1);
            params.co2Kind = readCo2Kind(c, vehicle);
            const Recomputation done = FuelAverageFrom(c, vehicle, params, odometer);
            t.whole += done.whole ? 1 : 0;
            t.written += done.written.size();
            split(2);
            (void)FuelAverageNew(c, vehicle, summary.fuelType1, summary.fuelType2);
            split(3);
            std::vector<std::int64_t> changed{saved};
            std::copy_if(done.written.begin(), done.written.end(), std::back_inserter(changed),
                         [&](std::int64_t id) { return id != saved; });
            resortChanged(db, kFuelSort, u"ODOMETER", vehicle, changed);
            fuel.locate(u"ID", Value(static_cast<long long>(saved)));
            split(4);
            odoregister::registerReading(c, {vehicle, odometer, QStringLiteral("Fuel")},
                                         {QStringLiteral("admin"), QDateTime::currentDateTime()});
            split(5);
            whole.commit();
            split(6);
            (void)odoregister::odometerSummary(c, vehicle, {}, texts, formats);
            (void)checkConsumptionAlarms(c, vehicle, saved);
            split(7);
        }
        program.push_back(double(timer.nsecsElapsed()) / 1e6);
        programWork.push_back(program.back() - steps[6].back());

        odometer += 500;
        timer.restart();
        {
            Connection& c = db.connection();
            Transaction tx(c);
            Statement insert = c.prepare(QStringLiteral(
                "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, FUELTYPE, FULL) "
                "VALUES (?, '2030-01-01', ?, 40, ?, 1)"));
            insert.bind(1, Value(bareVehicle));
            insert.bind(2, Value(odometer));
            insert.bind(3, Value(summary.fuelType1));
            insert.step();
            // The new row and the bare vehicle's previous one: the row
            // inserted before it belongs to the program's vehicle, which
            // must not see made-up values.
            const std::int64_t inserted = c.lastInsertRowId();
            Statement update =
                c.prepare(QStringLiteral("UPDATE FUEL SET MILEAGE=500, CONSUMPTION=8 WHERE ID=?"));
            for (const std::int64_t id : {inserted, barePrevious}) {
                update.reset();
                update.bind(1, Value(static_cast<long long>(id)));
                update.step();
            }
            barePrevious = inserted;
            Statement reading = c.prepare(QStringLiteral(
                "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES (?, ?, "
                "'2030-01-01', 'Fuel')"));
            reading.bind(1, Value(bareVehicle));
            reading.bind(2, Value(odometer));
            reading.step();
            bareWork.push_back(double(timer.nsecsElapsed()) / 1e6);
            tx.commit();
        }
        bare.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    t.program = median(program);
    t.bare = median(bare);
    t.programWork = median(programWork);
    t.bareWork = median(bareWork);
    for (std::size_t k = 0; k < steps.size(); ++k)
        t.steps.push_back(median(steps[k]));
    return t;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    std::printf("%-8s | %-34s | %-30s\n", "vehicles", "start-up ms (bare, ratio, MB)",
                "save ms (bare, ratio)");
    try {
        for (const int vehicles : {20, 100, 200}) {
            const QString path = folder.filePath(QStringLiteral("fleet%1.db3").arg(vehicles));
            generateFleet(path, generatePassword(),
                          {.vehicles = vehicles, .passwordIterations = 1000});
            QString first, second;
            {
                Connection c;
                c.open(path);
                Statement s = c.prepare(QStringLiteral(
                    "SELECT IDNAME FROM VEHICLE WHERE ACTIVE=1 ORDER BY ID LIMIT 2"));
                if (s.step())
                    first = s.value(0).toString();
                if (s.step())
                    second = s.value(0).toString();
            }
            {
                // The first open of a generated file adds nothing: datagen
                // makes the indexes with the schema.
                Tdbmodule warm;
                warm.connect(path);
            }
            // The process's one-time allocations (the engine's and Qt's) are
            // made by a first start-up that is not measured.
            if (vehicles == 20)
                (void)startup(path, first);
            const StartupTimes s = startup(path, first);
            const SaveTimes v = saves(path, first, second);
            std::printf("%-8d | %7.1f (%6.1f, %4.1fx, %5.1f MB) | %6.1f (%5.1f, %4.1fx)\n",
                        vehicles, s.program, s.bare, s.program / s.bare, s.memory, v.program,
                        v.bare, v.program / v.bare);
            std::printf("         | memory after start-up %.1f MB, holding the %.0f active "
                        "vehicles and what the Main page shows of one: %.1f KB\n",
                        s.memory, s.rows, s.dataKb);
            std::printf("         | save steps ms: apply %.2f, summary %.2f, recomputation %.2f, "
                        "totals %.2f, re-sort %.2f, reading %.2f, commit %.2f, box and "
                        "alarms %.2f\n",
                        v.steps[0], v.steps[1], v.steps[2], v.steps[3], v.steps[4], v.steps[5],
                        v.steps[6], v.steps[7]);
            std::printf("         | save without the commits: %.2f ms (bare %.2f, %.1fx)\n",
                        v.programWork, v.bareWork, v.programWork / v.bareWork);
            std::printf("         | %d of %d recomputations whole, %zu rows written\n", v.whole,
                        kSaves, v.written);
            std::fflush(stdout);
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "rodavo_savepath_bench: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
