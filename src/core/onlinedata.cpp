/*
 * Turns the downloaded bytes of the online data table into text rows, turns one such row into a
 * typed item, and converts an average consumption between units. readOnlineDataFile leaves the
 * cells as text; readOnlineItem converts them later through cell, number and onlineKind and throws
 * at the first value it cannot read. The header is among the rows, so callers must keep it away
 * from readOnlineItem. The consumption functions stand apart and are tied to each other by
 * position only.
 */
#include "core/onlinedata.h"

#include "core/csvtext.h"
#include "core/exceptions.h"

#include <QLocale>

TableRead readOnlineDataFile(const QByteArray& bytes) {
    TableRead read = readDownloadedTable(bytes, {QStringLiteral("id,user,date"), kOnlineDataFields,
                                                 kOnlineDataBytes, kDownloadedLines});
    // A record of twelve fields gets the flag at column 12, one past onlinecol::Name; the header
    // row gets a cell too.
    for (QStringList& row : read.rows)
        row << QString();
    return read;
}

// The match is exact and case-sensitive, so "Fuel", an empty text or an unknown one becomes Other
// instead of failing.
OnlineKind onlineKind(const QString& kindText) {
    if (kindText == QLatin1String("fuel"))
        return OnlineKind::Fuel;
    if (kindText == QLatin1String("maintenance"))
        return OnlineKind::Maintenance;
    if (kindText == QLatin1String("expense"))
        return OnlineKind::Expense;
    return OnlineKind::Other;
}

namespace {

QString cell(const QStringList& row, int column) {
    return column < row.size() ? row.at(column) : QString();
}

double number(const QStringList& row, int column) {
    const QString text = cell(row, column).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

} // namespace

OnlineItem readOnlineItem(const QStringList& row) {
    OnlineItem item;
    bool ok = false;
    // An empty or missing ID fails the conversion and throws, unlike an empty number, which
    // becomes 0.
    const QString id = cell(row, onlinecol::Id).trimmed();
    item.serverId = id.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(id));
    const QString date = cell(row, onlinecol::Date);
    item.date = QDateTime::fromString(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!item.date.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(date));
    item.fuelType = cell(row, onlinecol::FuelType);
    item.vehicle = cell(row, onlinecol::Vehicle);
    item.note = cell(row, onlinecol::Note);
    item.name = cell(row, onlinecol::Name);
    item.odometer = number(row, onlinecol::Odometer);
    item.quantity = number(row, onlinecol::Quantity);
    item.cost = number(row, onlinecol::Cost);
    item.full = cell(row, onlinecol::Full) == QLatin1String("1");
    item.kind = onlineKind(cell(row, onlinecol::Kind));
    return item;
}

// Fuel per distance and distance per fuel are reciprocal, so a conversion between the two divides
// a constant by c, while one within a group multiplies. For c = 8 and methodItem 0 the results are
// 8, 0.08, 29.40, 35.31, 12.5, 7.77, 3.40 and 2.83. A c of 0 does not throw; its reciprocals
// become infinite.
ConsumptionInUnits consumptionInUnits(double c, int methodItem) {
    // US gallon 3.785411784 l, UK gallon 4.54609 l, mile 1.609344 km.
    constexpr double usPer100 = 235.2145833336; // MPG US x L/100km
    constexpr double ukPer100 = 282.4809363318; // MPG UK x L/100km
    constexpr double milesPer100 = 62.1371192237;
    constexpr double usToUk = 1.2009499255;
    constexpr double usToKmL = 0.4251437074;
    constexpr double usToMilesL = 0.2641720524;
    constexpr double ukToUs = 0.8326741846;
    constexpr double ukToKmL = 0.3540061899;
    constexpr double ukToMilesL = 0.2199692483;
    switch (methodItem) {
    case 0:
        return {c,       c / 100,         usPer100 / c,         ukPer100 / c,
                100 / c, milesPer100 / c, 100 / (usPer100 / c), 100 / (ukPer100 / c)};
    // c * 100 is the value in L/100km, so 0.08 here gives the same results as 8 in case 0.
    case 1:
        return {c * 100,
                c,
                usPer100 / (c * 100),
                ukPer100 / (c * 100),
                100 / (c * 100),
                milesPer100 / (c * 100),
                100 / (usPer100 / (c * 100)),
                100 / (ukPer100 / (c * 100))};
    case 2:
        return {usPer100 / c, usPer100 / c / 100, c,       c * usToUk,
                c * usToKmL,  c * usToMilesL,     100 / c, 100 / (c * usToUk)};
    case 3:
        return {ukPer100 / c, ukPer100 / c / 100, c * ukToUs,         c,
                c * ukToKmL,  c * ukToMilesL,     100 / (c * ukToUs), 100 / c};
    default:
        throw EConvertError(QStringLiteral("%1 is not a consumption unit").arg(methodItem));
    }
}

const std::array<const char*, kConsumptionUnitCount>& consumptionUnitColumns() {
    static const std::array<const char*, kConsumptionUnitCount> columns = {
        "L/100KM", "L/KM",    "MPG US",          "MPG UK",
        "KM/L",    "MILES/L", "GAL/100MILES US", "GAL/100MILES UK"};
    return columns;
}

// An entry's index is the methodItem of consumptionInUnits, which throws for an index it has no
// case for.
const std::array<const char*, 4>& consumptionMethods() {
    static const std::array<const char*, 4> methods = {"L/100km", "L/km", "MPG US", "MPG UK"};
    return methods;
}
