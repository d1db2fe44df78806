#pragma once

#include "data/value.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

class Connection;

// The part catalogue's rules: the price build-up of a part, where a part may
// be used, the stock and order sums shown for a part, and the contents of
// part kits.
namespace partcatalogue {

// The tax amount of the price build-up: tax percent of the net price; none
// unless both are given.
std::optional<double> partTax(std::optional<double> net, std::optional<double> taxPercent);

// The unit price: net + tax - discount + freight, an amount not given
// counting as nothing.
double partUnitPrice(std::optional<double> net, std::optional<double> tax,
                     std::optional<double> discount, std::optional<double> freight);

// Where a part may be used: a global part, or one without a vehicle, on
// every vehicle ("*", no VEHICLEID); otherwise on its vehicle alone.
struct Scope {
    Value vehicleId; // NULL for every vehicle
    QString useUp;   // "*" or the vehicle's IDNAME
};
Scope partScope(bool global, const QString& vehicle);

// The quantity of a part in stock (over every batch and site) and on order
// (the open quantities of its order lines); 0 when there is none.
struct StockSums {
    double inStock = 0;
    double onOrder = 0;
};
StockSums stockSums(Connection& db, const QString& partNumber);

// A part added to a kit with its quantity per kit.
struct KitItem {
    QString kit;        // the kit's PARTNUMBER
    QString partNumber; // the item's PARTNUMBER
    double quantity = 0;
};

// Adds the item row (name and measure copied from the part) and marks the
// part as a kit item, in one transaction. Returns the item row's ID.
std::int64_t addToKit(Connection& db, const KitItem& item, const QString& user,
                      const QDateTime& now);

// Removes the item row; the part stays marked as a kit item only while
// another kit still holds it, so a part taken out of its last kit can be
// stocked and ordered again. One transaction.
void removeKitItem(Connection& db, std::int64_t itemId);

// Marks the part as a kit item exactly when some kit holds it.
void recomputeKitItemFlag(Connection& db, const QString& partNumber);

} // namespace partcatalogue
