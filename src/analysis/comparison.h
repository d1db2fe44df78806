#pragma once

#include "base/fullstat.h"

#include <QString>
#include <QStringList>

#include <functional>

class Connection;
class TextTable;
struct FormatSettings;

// The comparison table: the cost figures of every active vehicle side by
// side, one column per vehicle and one row per figure (rows 1 to 42 under
// the title row), in the rows the figures name (CostFigure::comparisonRow).
// Nothing here writes to the database.
namespace comparison {

// The number of figure rows (42).
int figureRows();

// The labels of the figure rows (comp_1 ... comp_42 of the text table).
QStringList rowLabels(const TextTable& texts);

struct Column {
    QString vehicle;   // IDNAME, the column's title
    QStringList cells; // the figure rows, from row 1
};

struct Settings {
    CostSwitches switches;
    QString pattern;  // DefaultDecimal
    QString currency; // CurrencyUnit
};

// The distance of the vehicle's fill-ups: the highest minus the lowest
// odometer (0 without fill-ups), as plain number text.
QString fillUpDistance(Connection& db, const QString& vehicle, const FormatSettings& fs);

// The column of one vehicle: the figures MakeFullStat forms over the
// distance of its fill-ups.
Column columnOf(Connection& db, const QString& vehicle, const Settings& settings,
                const FormatSettings& fs);

// The active vehicles in the order the vehicle table holds them.
QStringList activeVehicles(Connection& db);

// Hands the column of each active vehicle to `add` as soon as it is formed;
// an error ends the walk with the columns handed over so far.
void build(Connection& db, const Settings& settings, const FormatSettings& fs,
           const std::function<void(const Column&)>& add);

// What a long walk over the fleet is told and asked: `formed` learns, after
// each column, how many of how many are formed; `stop` is asked before each
// vehicle and ends the walk when it says so. Either may be empty.
struct Walk {
    std::function<void(int formed, int total)> formed;
    std::function<bool()> stop;
};
void build(Connection& db, const Settings& settings, const FormatSettings& fs,
           const std::function<void(const Column&)>& add, const Walk& walk);

} // namespace comparison
