#pragma once

#include "data/value.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class Connection;
struct FormatSettings;

// Fuel taken from the operator's own stock: the part inventory rows marked
// as fuel (PARTINVENTORY.FUEL) that a fill-up can be filled from, and the
// booking that stores such a fill-up, lowers the stock and writes the
// parts-used row (and, when configured, the movement row) as one unit.

// One fuel row of the part inventory.
struct FuelStockItem {
    std::int64_t id = 0;
    QString partNumber;
    QString name;
    double inStock = 0;
    std::optional<double> unitPrice; // NULL: no price
};

// The text the stock choice offers and FUEL.STOCKID keeps:
// ID-PARTNUMBER-INSTOCK-NAME without blanks ("17-DSL01-850-Diesel").
QString stockText(const FuelStockItem& item, const FormatSettings& fs);
// The inventory row a stock text names: its leading ID. The rest of the text
// may be stale (the stock changes with every booking) and is not compared.
std::optional<std::int64_t> stockIdOf(const QString& stockText);

// The fuel rows that hold something (FUEL set, INSTOCK above 0), by ID.
std::vector<FuelStockItem> fuelStockItems(Connection& db);
// The inventory row with this ID, fuel or not; nullopt when there is none.
std::optional<FuelStockItem> fuelStockItem(Connection& db, std::int64_t id);

// Whether the row the stock text names holds at least `quantity`; false when
// the text names no row.
bool fuelStockHolds(Connection& db, const QString& stockText, double quantity);

// The fill-up as the page is about to store it: its columns with their values
// (an ID column is ignored). FUELTYPE, VEHICLEID, QUANTITY, UNITPRICE and
// COST also go into the parts-used row.
struct FillUpValues {
    std::optional<std::int64_t> id; // a stored fill-up: updated; none: inserted
    std::vector<std::pair<QString, Value>> columns;
    // A stored fill-up's columns as they were read: the update finds the row
    // only while it still holds them (bytes are not compared), as every other
    // save does, so another user's change meanwhile is not overwritten.
    std::vector<std::pair<QString, Value>> loaded;
};

struct FuelStockBooking {
    QString stockText; // the chosen stock (dbfuelstock); found by its ID
    QString user;      // stamps of the written rows
    QDateTime now;
    // The movement row's FROM and TO texts ("Part stock", "Fuel"); no movement
    // row without them (setting SavePartMovements off).
    std::optional<std::pair<QString, QString>> movement;
};

struct BookedFillUp {
    std::int64_t fillUpId = 0;
    std::int64_t partUsedId = 0;
    std::optional<std::int64_t> movementId;
};

// In one transaction: stores the fill-up marked as booked (STOCKOK) and
// takes its quantity from the stock row through the stock ledger, which
// lowers INSTOCK only when the row holds that much and writes the PARTUSED
// row and, when asked, a closed MOVEMENT row from the stock to the fuel
// module, both with the fill-up's ID as SID. Throws StockRefused when the
// stock row is missing, holds less than the quantity or the quantity is not
// above zero, ERecordChanged when the stored fill-up was changed or deleted
// by another user since it was read; on any failure nothing is written.
BookedFillUp bookFillUpFromStock(Connection& db, const FillUpValues& fillUp,
                                 const FuelStockBooking& booking, const FormatSettings& fs);
