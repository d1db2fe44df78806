// datagen: builds a large fleet database for the benchmarks.
//
//   datagen [--vehicles N] [--seed S] [--due-items] FILE
//
// N vehicles (200 by default) get 1000 fill-ups, 250 services, 500 expenses
// and 2000 odometer readings each, with the lookup values, people, partners
// and sites they link to. With --due-items every vehicle also gets what the
// due-item scan and the reminder pages read: 10 reminders, 5 documents, 5
// notes, 5 work orders with their items, 5 recurring tasks with the services
// done for them, 2 licences, 2 insurances, 2 warranties, 4 tires with their
// operations, 2 emission tests and 50 parts with stock and 2 purchase
// orders; every person 2 trainings and some drivers a penalty. Their due
// dates and odometers lie around the day after the fleet's last event (shown
// at the end): some overdue, some due soon, most later. They come from a
// random stream of their own: the other rows are the same without them. The
// same N, S and choice give the same rows. An existing FILE is never
// overwritten. The administrator's password comes from the
// environment variable RODAVO_ADMIN_PASSWORD, else a random one is printed.

#include "core/exceptions.h"
#include "core/passwordhash.h"
#include "fleetgenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

int usage() {
    std::fputs("usage: datagen [--vehicles N] [--seed S] [--due-items] FILE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    FleetOptions options;
    QString file;
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == QLatin1String("--vehicles") && i + 1 < args.size()) {
            options.vehicles = args[++i].toInt(&ok);
            ok = ok && options.vehicles > 0;
        } else if (args[i] == QLatin1String("--seed") && i + 1 < args.size()) {
            options.seed = args[++i].toULongLong(&ok);
        } else if (args[i] == QLatin1String("--due-items")) {
            options.dueItems = true;
        } else if (args[i].startsWith(QLatin1String("--")) || !file.isEmpty()) {
            ok = false;
        } else {
            file = args[i];
        }
        if (!ok)
            return usage();
    }
    if (file.isEmpty())
        return usage();

    QString password = qEnvironmentVariable("RODAVO_ADMIN_PASSWORD");
    const bool generated = password.isEmpty();
    if (generated)
        password = generatePassword();

    QElapsedTimer timer;
    timer.start();
    FleetCounts counts;
    try {
        counts = generateFleet(file, password, options);
    } catch (const Exception& e) {
        std::fprintf(stderr, "datagen: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("Created %s in %.1f s\n", qPrintable(QFileInfo(file).absoluteFilePath()),
                static_cast<double>(timer.elapsed()) / 1000);
    std::printf("  %lld vehicles, %lld people, %lld partners, %lld sites, %lld list values\n",
                static_cast<long long>(counts.vehicles), static_cast<long long>(counts.people),
                static_cast<long long>(counts.partners), static_cast<long long>(counts.sites),
                static_cast<long long>(counts.listValues));
    std::printf("  %lld FUEL, %lld SERVICE, %lld EXPENSE, %lld ODOREADING\n",
                static_cast<long long>(counts.fuel), static_cast<long long>(counts.services),
                static_cast<long long>(counts.expenses),
                static_cast<long long>(counts.odoReadings));
    if (!counts.dueItems.empty()) {
        std::printf("  due items, against %s:\n", qPrintable(counts.dueToday));
        for (const auto& [table, rows] : counts.dueItems)
            std::printf("    %lld %s\n", static_cast<long long>(rows), table);
    }
    if (generated)
        std::printf("The password of the user admin is: %s\n(it is shown only this once)\n",
                    qPrintable(password));
    return 0;
}
