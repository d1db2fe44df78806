#pragma once

#include <QByteArray>

#include <cstdint>

struct sqlite3;

// The engine's own work, without the program around it: what the cost
// benchmarks measure their figures against.

// Steps through every row of one statement with ?1 (and ?2 when given)
// bound; the bytes read keep the work from being skipped.
std::int64_t bareRead(sqlite3* db, const char* sql, const QByteArray& first = {},
                      const QByteArray& second = {});

// The aggregate SELECTs of one vehicle's cost figures. The fuel sums are read
// per fuel type; `skipEmptyTypes` leaves out a type the vehicle has not set.
std::int64_t bareFigures(sqlite3* db, const QByteArray& vehicle, const QByteArray& fuel1,
                         const QByteArray& fuel2, bool skipEmptyTypes);

// The highest and lowest fill-up odometer of vehicle ?1, each one step down
// the vehicle's odometer index.
inline constexpr const char* kBareFillUpOdometers =
    "SELECT (SELECT MAX(ODOMETER) FROM FUEL WHERE VEHICLEID=?1 AND ODOMETER IS NOT NULL), "
    "(SELECT MIN(ODOMETER) FROM FUEL WHERE VEHICLEID=?1 AND ODOMETER IS NOT NULL)";

// The comparison table's reads: the active vehicles and, for each, the
// distance of its fill-ups and the aggregate SELECTs of its cost figures.
std::int64_t bareComparison(sqlite3* db);

// The other reads of a vehicle pick: the fill-up summary and the odometer
// box of vehicle ?1.
std::int64_t bareSummaries(sqlite3* db, const QByteArray& vehicle);
