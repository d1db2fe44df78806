#include "analysis/comparison.h"

#include "base/consumption.h"
#include "base/texttable.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/statement.h"

namespace comparison {

namespace {

// The figure of each row, in row order from row 1; rows 30 to 42 are the
// distance, the total and the per-distance figures.
constexpr QString FullStat::*kRows[kFigureRows] = {
    &FullStat::v1,   &FullStat::v6,   &FullStat::v2,   &FullStat::v3,  &FullStat::v4,
    &FullStat::e2,   &FullStat::t2,   &FullStat::t3,   &FullStat::t1,  &FullStat::t5,
    &FullStat::t6,   &FullStat::t4,   &FullStat::t8,   &FullStat::t9,  &FullStat::t7,
    &FullStat::t11,  &FullStat::t12,  &FullStat::t10,  &FullStat::s1,  &FullStat::s2,
    &FullStat::s3,   &FullStat::s4,   &FullStat::s5,   &FullStat::e1,  &FullStat::f1,
    &FullStat::f2,   &FullStat::f3,   &FullStat::d2,   &FullStat::d3,  &FullStat::d1,
    &FullStat::vp1,  &FullStat::vp2,  &FullStat::vp12, &FullStat::vp3, &FullStat::vp4,
    &FullStat::vp5,  &FullStat::vp6,  &FullStat::vp7,  &FullStat::vp8, &FullStat::vp9,
    &FullStat::vp10, &FullStat::vp11,
};

} // namespace

QStringList rowLabels(const TextTable& texts) {
    QStringList labels;
    for (int row = 1; row <= kFigureRows; ++row)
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
    Column column{vehicle, {}};
    for (QString FullStat::*row : kRows)
        column.cells << figures.*row;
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
        if (walk.stop && walk.stop())
            return;
        add(columnOf(db, vehicles[i], settings, fs));
        if (walk.formed)
            walk.formed(i + 1, total);
    }
}

} // namespace comparison
