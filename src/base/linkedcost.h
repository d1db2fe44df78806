#pragma once

#include "data/dataset.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

class Connection;
struct FormatSettings;

// The expenses joined to a parent record (a trip, an accident, a breakdown,
// a tire) by MID and SID: their list, their sum, and the parent's recorded
// cost compared with that sum.
namespace linkedcost {

enum class Parent { Trip, Accident, Breakdown, Tire };

struct Member {
    int mid;           // the MID of the parent's expenses
    const char* table; // the parent's table, whose COST is compared
    // The MID the list asks for while no parent is chosen: no row has it.
    std::int64_t noParentMid;
};
Member member(Parent parent);

// The joined expenses of the parent among the rows of `vehicle`: the list's
// statement and its parameters.
QString listSql();
Dataset::Params listParams(Parent parent, std::int64_t parentId, const QString& vehicle);
// The list with no parent chosen: no row.
Dataset::Params emptyListParams(Parent parent);

// SUM(TOTAL) of those expenses; none when there is no such row.
std::optional<double> sum(Connection& db, Parent parent, std::int64_t parentId,
                          const QString& vehicle);

// The sum as the total edit shows it: "0" when there is none.
QString totalText(const std::optional<double>& sum, const FormatSettings& fs);

// Whether two amounts differ once rounded as the number pattern in force
// ("0.00") shows them.
bool amountsDiffer(double a, double b, const QString& pattern, const FormatSettings& fs);

// Whether the parent's cost disagrees with the sum of its expenses: never
// while the cost is empty; a missing sum counts as 0.
bool costMismatch(const std::optional<double>& cost, const std::optional<double>& sum,
                  const QString& pattern, const FormatSettings& fs);

// The parent's CLOSED flag; false when no such parent is stored.
bool parentClosed(Connection& db, Parent parent, std::int64_t parentId);

// Writes the sum into the parent's COST with its modifier stamps, nothing
// else; false when no such parent is stored.
bool storeSummedCost(Connection& db, Parent parent, std::int64_t parentId, double value,
                     const QString& user, const QDateTime& now);

} // namespace linkedcost
