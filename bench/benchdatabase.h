#pragma once

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// The path of the large fleet database the benchmarks read. The first call
// makes it: at RODAVO_BENCH_DB when that is set and names no file yet (later
// runs reuse it), otherwise in a temporary folder removed at exit.
const QString& benchDatabase();

// The administrator's password of the fleets benchFleet() makes.
inline constexpr const char* kBenchFleetPassword = "bench fleet";

// A generated fleet of `vehicles` vehicles whose administrator has the
// password kBenchFleetPassword. With RODAVO_BENCH_DB set it is kept beside
// that file, named after it and the size ("fleet.db3" gives "fleet-200v.db3"),
// made when missing and reused by later runs; otherwise it is made in a
// temporary folder removed at exit. A benchmark that writes works on a copy.
// With RODAVO_BENCH_DUE_ITEMS set (to anything) each vehicle also carries
// what the due-item scan and the reminder pages read (datagen --due-items),
// kept as "fleet-200v-due.db3".
QString benchFleet(int vehicles);

// Where the generated fleet named `name` (e.g. "-200v-due.db3") lies: beside
// RODAVO_BENCH_DB when that is set ("fleet.db3" gives "fleet-200v-due.db3"),
// where it is kept for later runs, else in `folder`. `kept` tells whether a
// fleet of that name is already there.
inline QString fleetPath(const QString& name, const QTemporaryDir& folder, bool& kept) {
    QString base = qEnvironmentVariable("RODAVO_BENCH_DB");
    kept = false;
    if (base.isEmpty())
        return folder.filePath(QStringLiteral("fleet") + name);
    if (base.endsWith(QLatin1String(".db3")))
        base.chop(4);
    const QString path = base + name;
    kept = QFileInfo::exists(path);
    return path;
}
