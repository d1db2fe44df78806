#pragma once

#include "core/downloadedtable.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The per-user file of the online data service: one line per fill-up,
// maintenance or expense recorded on the maker's web pages.

// Columns of a row of the file (and of the page's grid, which adds the
// imported flag as the last column).
namespace onlinecol {
inline constexpr int Id = 0;
inline constexpr int User = 1;
inline constexpr int Date = 2;
inline constexpr int FuelType = 3;
inline constexpr int Odometer = 4;
inline constexpr int Vehicle = 5;
inline constexpr int Quantity = 6;
inline constexpr int Cost = 7;
inline constexpr int Full = 8;
inline constexpr int Note = 9;
inline constexpr int Kind = 10;
inline constexpr int Name = 11;
} // namespace onlinecol

// The file is a table (core/downloadedtable.h) whose header holds
// "id,user,date" and whose records have these twelve fields.
inline constexpr int kOnlineDataFields = 12;
// What the file may weigh: a few lines per fill-up.
inline constexpr qint64 kOnlineDataBytes = 2 * 1024 * 1024;

// The downloaded file as grid rows: the header line first, every row
// followed by one empty imported-flag cell. Refused as readDownloadedTable
// refuses; a web page is the server's answer to a wrong account or a
// missing file.
TableRead readOnlineDataFile(const QByteArray& bytes);

enum class OnlineKind { Fuel, Maintenance, Expense, Other };
OnlineKind onlineKind(const QString& kindText);

// A grid row read for the take-over. Numbers use "." whatever the locale;
// an empty number is 0.
struct OnlineItem {
    qint64 serverId = 0;
    QDateTime date;
    QString fuelType, vehicle, note, name;
    double odometer = 0, quantity = 0, cost = 0;
    bool full = false;
    OnlineKind kind = OnlineKind::Other;
};

// Throws EConvertError when the server ID is not an integer, the date is
// not "YYYY-MM-DD hh:nn:ss" or a number is not one.
OnlineItem readOnlineItem(const QStringList& row);

// The average consumption in the eight units the shared vehicle database
// keeps, from a value in the unit at `methodItem` (0 L/100km, 1 L/km,
// 2 MPG US, 3 MPG UK), in the order L/100KM, L/KM, MPG US, MPG UK, KM/L,
// MILES/L, GAL/100MILES US, GAL/100MILES UK.
inline constexpr int kConsumptionUnitCount = 8;
using ConsumptionInUnits = std::array<double, kConsumptionUnitCount>;
ConsumptionInUnits consumptionInUnits(double value, int methodItem);
// The column names of those eight values, in the same order.
const std::array<const char*, kConsumptionUnitCount>& consumptionUnitColumns();
// The units a user may pick, by index.
const std::array<const char*, 4>& consumptionMethods();
