/*
 * Turns the active vehicles into columns of cost figures. build() walks the vehicles, columnOf()
 * feeds the fill-up distance and the settings to MakeFullStat, and costFigures() decides which
 * figure lands in which row. Columns go out one at a time, so the caller keeps what was formed
 * when a later vehicle throws.
 */
#include "analysis/comparison.h"

#include "base/consumption.h"
#include "base/texttable.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/statement.h"

#include <algorithm>

namespace comparison {

// The highest row a figure names is the row count, so labels, columns and grid grow together when
// a figure with a higher row is added.
int figureRows() {
    int rows = 0;
    for (const CostFigure& f : costFigures())
        rows = std::max(rows, f.comparisonRow);
    return rows;
}

QStringList rowLabels(const TextTable& texts) {
    QStringList labels;
    for (int row = 1; row <= figureRows(); ++row)
        labels << texts.text(QStringLiteral("comp_%1").arg(row));
    return labels;
}

QString fillUpDistance(Connection& db, const QString& vehicle, const FormatSettings& fs) {
    const FillUpOdometers odometers = fillUpOdometers(db, vehicle);
    return FloatToStr(odometers.highest.value_or(0) - odometers.lowest.value_or(0), fs);
}

Column columnOf(Connection& db, const QString& vehicle, const Settings& settings,
                const FormatSettings& fs) {
    const FullStatInput input{vehicle, settings.switches, fillUpDistance(db, vehicle, fs),
                              settings.pattern, settings.currency};
    const FullStat figures = MakeFullStat(db, input, fs);
    Column column{vehicle, QStringList(figureRows())};
    // Rows count from 1 and cells from 0: a figure with comparisonRow 3 goes to cells[2]. Figures
    // with row 0 are left out, and a row without a figure keeps its empty text.
    for (const CostFigure& f : costFigures())
        if (f.comparisonRow > 0)
            column.cells[f.comparisonRow - 1] = figures.*f.text;
    return column;
}

QStringList activeVehicles(Connection& db) {
    Statement st =
        db.prepare(QStringLiteral("SELECT IDNAME FROM VEHICLE WHERE ACTIVE=1 ORDER BY ROWID"));
    QStringList vehicles;
    while (st.step())
        vehicles << st.value(0).toString();
    return vehicles;
}

void build(Connection& db, const Settings& settings, const FormatSettings& fs,
           const std::function<void(const Column&)>& add) {
    build(db, settings, fs, add, Walk{});
}

void build(Connection& db, const Settings& settings, const FormatSettings& fs,
           const std::function<void(const Column&)>& add, const Walk& walk) {
    const QStringList vehicles = activeVehicles(db);
    const int total = static_cast<int>(vehicles.size());
    for (int i = 0; i < total; ++i) {
        // Asked before the vehicle is computed, so a stop takes effect between columns and not
        // inside one.
        if (walk.stop && walk.stop())
            return;
        add(columnOf(db, vehicles[i], settings, fs));
        if (walk.formed)
            walk.formed(i + 1, total);
    }
}

} // namespace comparison
