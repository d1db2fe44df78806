#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class Connection;
class Dataset;

// The parts side of services: the stock a service may take from, the prices
// of a parts-used line (PARTUSED), the parts fitted again and again on a
// vehicle, and what a vehicle consumed by kind of catalogue item.
namespace serviceparts {

// ---- the stock a service may take from -------------------------------------

enum class StockKind { Parts, Kits };

// Opens `list` on the stock batches (PARTINVENTORY) with something in stock
// that a service of `vehicle` may take: parts or kits, never fuel, meant for
// every vehicle ("*") or for this one; with a site, only batches of that site
// or of none. Vehicle and site are bound.
void openAvailableStock(Dataset& list, Connection& db, StockKind kind, const QString& vehicle,
                        const QString& site);

// ---- a line's prices -------------------------------------------------------

// The price charged per unit: the default price with the tax percent added
// when the line is taxable, the default price as it is otherwise. None
// (nothing changes) when a taxable line lacks the price or the percent, or
// an untaxed one the price.
std::optional<double> sellingPrice(bool taxable, std::optional<double> defaultPrice,
                                   std::optional<double> taxPercent);

// The line total: 0 in warranty, else quantity × selling price, or ×
// default price without a selling price; none without either price.
std::optional<double> lineTotal(bool inWarranty, double quantity,
                                std::optional<double> sellingPrice,
                                std::optional<double> defaultPrice);

// ---- recurring parts -------------------------------------------------------

// Opens `result` on the part numbers fitted more than `threshold` times on
// services dated after `now` less `days` days, most frequent first, with
// their kind flags from the catalogue (PART, MATERIAL, FLUID) and the count
// as RECURRENCE. Fuel lines and lines whose service is gone never count.
// With a vehicle, only its lines. Every value is bound.
void openRecurringParts(Dataset& result, Connection& db, int days, int threshold,
                        const std::optional<QString>& vehicle, const QDateTime& now);

// The kinds the recurring list shows: a row whose flag of an unticked kind
// is set is hidden (an item the catalogue does not know has no flag set).
void filterRecurringKinds(Dataset& result, bool parts, bool material, bool fluid);

// ---- what a vehicle consumed -----------------------------------------------

enum class ItemKind { Part, Material, Fluid };

// Opens `list` on the vehicle's parts-used lines whose catalogue item is
// active and of the kind: part number, supplier's number, manufacturer,
// dealer, name, quantity, unit and total price, use-up, service and kit
// flag, each column once. The vehicle is bound.
void openConsumed(Dataset& list, Connection& db, ItemKind kind, const QString& vehicle);

} // namespace serviceparts
