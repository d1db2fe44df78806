#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

class Connection;

// What hangs on a service by its ID: the parts used on it (PARTUSED rows
// whose SID is the service; rows of fill-ups, FUEL true, belong to those),
// its labor lines (LABORUSED) and its documents (DOCUMENT, MID 21).
namespace servicelines {

// The module number that marks a document as a service's.
inline constexpr int kServiceDocumentModule = 21;

struct LineSums {
    std::optional<double> parts; // none: the service has no part line
    std::optional<double> labor; // none: no labor line
};

// The sums of the service's part prices (TOTALPRICE, fill-up rows left out;
// a FUEL flag that is NULL counts as false) and labor prices
// (TOTALLABPRICE) among the lines of `vehicle`.
LineSums sums(Connection& db, std::int64_t serviceId, const QString& vehicle);

// Whether any part (not fuel) or labor line hangs on the service.
bool hasLines(Connection& db, std::int64_t serviceId);

// The cost column "Update with SUM" writes.
enum class CostColumn { Parts, Labor };

// Writes the summed cost into PARTCOST or LABORCOST of the service with its
// modifier stamps, and nothing else. False when no such service is stored.
bool storeSummedCost(Connection& db, std::int64_t serviceId, CostColumn column, double value,
                     const QString& user, const QDateTime& now);

} // namespace servicelines
