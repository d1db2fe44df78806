/*
 * Finds or generates the fleet databases and hands out their paths. Both public functions first
 * look for a file kept through RODAVO_BENCH_DB and run the generator only when there is none. A
 * generator failure ends the program, so a caller receives a path only after success. Progress and
 * errors go to stderr, apart from results printed on stdout.
 */
#include "benchdatabase.h"

#include "core/exceptions.h"
#include "core/passwordhash.h"
#include "fleetgenerator.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// std::exit still destroys static objects, so the static temporary folders are removed after a
// failure too.
[[noreturn]] void giveUp(const QString& message) {
    std::fprintf(stderr, "rodavo_bench: %s\n", qPrintable(message));
    std::exit(1);
}

QString makeDatabase() {
    QString path = qEnvironmentVariable("RODAVO_BENCH_DB");
    if (path.isEmpty()) {
        // Static, because the folder must outlive this call: a local one would delete the database
        // as the path is returned.
        static QTemporaryDir folder; // removed when the program ends
        if (!folder.isValid())
            giveUp(QStringLiteral("no temporary folder"));
        path = folder.filePath(QStringLiteral("fleet.db3"));
    } else if (QFileInfo::exists(path)) {
        // An existing file is taken as it is, so changed generator settings show only once it has
        // been removed.
        return path;
    }
    std::fprintf(stderr, "Generating the fleet database %s ...\n", qPrintable(path));
    QElapsedTimer timer;
    timer.start();
    try {
        // The password is never used; few iterations keep the set-up short.
        const FleetCounts counts =
            generateFleet(path, generatePassword(), {.passwordIterations = 1000});
        std::fprintf(stderr, "... %lld fill-ups, %lld odometer readings in %.1f s\n",
                     static_cast<long long>(counts.fuel),
                     static_cast<long long>(counts.odoReadings),
                     static_cast<double>(timer.elapsed()) / 1000);
    } catch (const Exception& e) {
        giveUp(e.message());
    }
    return path;
}

} // namespace

QString benchFleet(int vehicles) {
    static QTemporaryDir folder; // removed when the program ends
    const bool dueItems = !qEnvironmentVariableIsEmpty("RODAVO_BENCH_DUE_ITEMS");
    const QString name = QStringLiteral("-%1v%2.db3")
                             .arg(vehicles)
                             .arg(dueItems ? QStringLiteral("-due") : QString());
    bool kept = false;
    // In the temporary folder `kept` stays false, so a second call for the same size generates
    // again.
    const QString path = fleetPath(name, folder, kept);
    if (kept)
        return path;
    if (qEnvironmentVariableIsEmpty("RODAVO_BENCH_DB") && !folder.isValid())
        giveUp(QStringLiteral("no temporary folder"));
    std::fprintf(stderr, "Generating a fleet of %d vehicles at %s ...\n", vehicles,
                 qPrintable(path));
    QElapsedTimer timer;
    timer.start();
    try {
        generateFleet(path, QString::fromLatin1(kBenchFleetPassword),
                      {.vehicles = vehicles, .passwordIterations = 1000, .dueItems = dueItems});
    } catch (const Exception& e) {
        giveUp(e.message());
    }
    std::fprintf(stderr, "... in %.1f s\n", static_cast<double>(timer.elapsed()) / 1000);
    return path;
}

const QString& benchDatabase() {
    // Initialized once, so later calls return the same path without looking at the environment
    // again.
    static const QString path = makeDatabase();
    return path;
}
