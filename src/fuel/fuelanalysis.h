#pragma once

#include "core/tankcontent.h"
#include "data/dataset.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class Connection;

// What the Fuel Price and Fuel Content pages read of the fill-ups.

// The latest unit price per dealer and fuel type: one row per DEALER and
// FUELTYPE among the fill-ups dated strictly after `after` (of `vehicle`
// only, when given). FACTOR is the group's latest date; the other columns
// come from the fill-up that holds it (SQLite takes a bare column of a
// MAX() group from the row of the maximum), so UNITPRICE is the price of the
// dealer's most recent fill-up of that fuel type. Fill-ups without a dealer
// form one group per fuel type. The values are bound.
struct FuelPriceQuery {
    QString sql;
    Dataset::Params params;
};
FuelPriceQuery fuelPriceQuery(const std::optional<QString>& vehicle, const QDate& after);

// A vehicle's tank capacity (FUELTANK; nothing when it is empty or the
// vehicle is unknown) and its fill-ups in stored order. A quantity that is
// no number throws EConvertError.
struct TankData {
    std::optional<double> capacity;
    std::vector<tankcontent::Fill> fills;
};
TankData readTankData(Connection& db, const QString& vehicle);
