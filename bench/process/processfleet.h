#pragma once

#include <QString>
#include <QStringList>

// The fleets the process benchmark starts the program over, made by the
// datagen tool (with due items, and the flags of RODAVO_BENCH_DATAGEN_FLAGS).

struct FleetKind {
    int vehicles = 0;
    bool neglected = false; // most due items due (datagen --neglected)
    // As named on the command line: "200", or "200n" for a neglected fleet.
    QString label() const;
};

// "20", "200n"; vehicles 0 for a word that names no fleet.
FleetKind parseFleetKind(const QString& word);

// The datagen flags taken from RODAVO_BENCH_DATAGEN_FLAGS, split at blanks.
QStringList extraDatagenFlags();

// The fleet's file: kept beside RODAVO_BENCH_DB when that is set (named after
// it, the size, the kind and the extra flags) and made there when missing,
// else made in a temporary folder removed at exit. Its administrator's
// password is kBenchFleetPassword. Throws EInOutError when datagen fails.
QString datagenFleet(const FleetKind& kind, const QString& datagen);

// The stored report the benchmark runs and charts.
inline constexpr const char* kReportName = "Fuel cost per vehicle";

// Stores the report in the database as a user stores one: a row of REPORT
// owned by the administrator.
void storeReport(const QString& database);
