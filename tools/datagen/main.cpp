// datagen: builds a large fleet database for the benchmarks.
//
//   datagen [--vehicles N] [--seed S] [--today YYYY-MM-DD] [--due-items]
//           [--neglected] FILE
//
// The fleet is made for a day: the day datagen runs, or the one --today
// gives (shown at the end). N vehicles (200 by default) get 1000 fill-ups,
// 250 services, 500 expenses and 2000 odometer readings each, over about
// eight years up to one of the three days before that day, with the lookup
// values, people, partners and sites they link to. With --due-items every
// vehicle also gets what the due-item scan and the reminder pages read: 10
// reminders, 5 documents, 5 notes, 5 work orders with their items, 5
// recurring tasks with the services done for them, 2 licences, 2 insurances,
// 2 warranties, 4 tires with their operations, 2 emission tests and 50 parts
// with stock and 2 purchase orders; every person 2 trainings and some
// drivers a penalty. Their due dates and odometers lie around that day and
// each vehicle's last odometer: about a fifth of the open items overdue, a
// seventh due within 15 days or 500 km, the rest later. They come from a
// random stream of their own: the other rows are the same without them.
// --neglected (which implies --due-items) makes a fleet whose items were let
// slide: most open items overdue or due soon (about three fifths and a
// quarter), most tracked parts below their minimum stock. The same N, S,
// choices and day give the same rows. An existing FILE is never overwritten.
// The administrator's password comes from the environment variable
// RODAVO_ADMIN_PASSWORD, else a random one is printed.

#include "core/exceptions.h"
#include "core/passwordhash.h"
#include "dueitems.h"
#include "fleetgenerator.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

int usage() {
    std::fputs("usage: datagen [--vehicles N] [--seed S] [--today YYYY-MM-DD] [--due-items]\n"
               "               [--neglected] FILE\n"
               "  --today      the day the fleet is made for (default: this day)\n"
               "  --neglected  most due items overdue or due soon (implies --due-items)\n",
               stderr);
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
        } else if (args[i] == QLatin1String("--today") && i + 1 < args.size()) {
            options.today = QDate::fromString(args[++i], Qt::ISODate);
            ok = options.today.isValid() && options.today.year() >= 1970;
        } else if (args[i] == QLatin1String("--due-items")) {
            options.dueItems = true;
        } else if (args[i] == QLatin1String("--neglected")) {
            options.dueItems = options.neglected = true;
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
    std::printf("Created %s in %.1f s, made for %s\n",
                qPrintable(QFileInfo(file).absoluteFilePath()),
                static_cast<double>(timer.elapsed()) / 1000, qPrintable(counts.today));
    std::printf("  %lld vehicles, %lld people, %lld partners, %lld sites, %lld list values\n",
                static_cast<long long>(counts.vehicles), static_cast<long long>(counts.people),
                static_cast<long long>(counts.partners), static_cast<long long>(counts.sites),
                static_cast<long long>(counts.listValues));
    std::printf("  %lld FUEL, %lld SERVICE, %lld EXPENSE, %lld ODOREADING\n",
                static_cast<long long>(counts.fuel), static_cast<long long>(counts.services),
                static_cast<long long>(counts.expenses),
                static_cast<long long>(counts.odoReadings));
    if (!counts.dueItems.empty()) {
        std::printf("  due items, against %s:\n", qPrintable(counts.today));
        for (const auto& [table, rows] : counts.dueItems)
            std::printf("    %lld %s\n", static_cast<long long>(rows), table);
        std::printf("  open items drawn: %lld overdue, %lld due within %d days or %d km, "
                    "%lld later\n",
                    static_cast<long long>(counts.overdue), static_cast<long long>(counts.dueSoon),
                    fleet::kDueMarginDays, fleet::kDueMarginOdometer,
                    static_cast<long long>(counts.dueLater));
    }
    if (generated)
        std::printf("The password of the user admin is: %s\n(it is shown only this once)\n",
                    qPrintable(password));
    return 0;
}
