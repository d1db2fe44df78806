#pragma once

#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/value.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

class AppContext;
class Connection;

// The part stock's one writer: every change of a stock batch (PARTINVENTORY)
// or of an order line's open quantity (POITEMS.OPENORDER) goes through the
// ledger, together with the rows that belong to it (the new batch, the
// parts-used line, the movement journal) as one transaction: all or nothing.
// The quantity is lowered by a guarded statement (INSTOCK >= quantity, or
// OPENORDER likewise) that must change exactly one row, so two copies of the
// program on one file can never take more than there is.

// Everything the ledger needs from the session and the window.
struct StockContext {
    QString user;               // BOOKEDBY and the rows' stamps
    QDateTime now;              // BOOKINGDATE, MOVEMENT.DATE and the stamps
    QString site;               // the Main page's chosen site (dbsiteslist); empty: none
    bool saveMovements = false; // setting SavePartMovements
    // The module names written into MOVEMENT.FROM and TO, in the current
    // language: mbtn16_1, mbtn17_1, mbtn18_1, mbtn38_1 and mbtn31_1.
    QString partListText, purchaseOrderText, partStockText, maintenanceText, fuelText;
    QString decimalPattern; // DefaultDecimal: INSTOCK, OPENORDER and TOTALPRICE written back
    FormatSettings formats; // the pattern's decimal separator
};

// The context of this session: its user, clock, settings and texts, with the
// Main page's chosen site (empty: none).
StockContext sessionStockContext(const AppContext& app, const QString& site);

// A stock change the ledger refused, with the text-table ids of the message
// the user is shown (caption and text), e.g. msg_77 / msg_83 "There is no
// enough parts in stock!". Nothing was written.
class StockRefused : public EDatabaseError {
public:
    StockRefused(QString captionId, QString textId);
    const char* className() const override { return "StockRefused"; }
    const QString& captionId() const { return captionId_; }
    const QString& textId() const { return textId_; }

private:
    QString captionId_;
    QString textId_;
};

// Module numbers (MOVEMENT.MID) of the stock flows.
namespace stockmodule {
inline constexpr int kPurchaseOrder = 25;  // order line booked in; SID: the POITEMS row
inline constexpr int kPartList = 34;       // part put into stock; SID: the PART row
inline constexpr int kStockToService = 35; // batch taken by a service, and every kit item
inline constexpr int kFuel = 8;            // fuel taken by a fill-up; SID: the FUEL row
} // namespace stockmodule

// What a fill-up takes from a fuel batch; the values go into the parts-used
// line (and the movement row).
struct FillUpTake {
    std::int64_t batchId = 0;
    std::int64_t fillUpId = 0; // SID of the parts-used line and the movement
    double quantity = 0;
    QString fuelType; // NAME of the parts-used line and the movement; empty: NULL
    QString itemText; // ITEM of the movement (the stock text the fill-up chose)
    Value vehicleId;  // the fill-up's VEHICLEID, UNITPRICE and COST
    Value unitPrice;
    Value cost;
};

struct TakenForFillUp {
    std::int64_t partUsedId = 0;
    std::optional<std::int64_t> movementId; // none while movements are off
};

class StockLedger {
public:
    StockLedger(Connection& db, StockContext context);

    // Puts `quantity` of the catalogue part PART.ID = partId into stock as a
    // new PARTINVENTORY batch (prices, warranty, site and kit flag from the
    // part); movement MID 34 and, for a kit, one per kit item. Refused: a
    // quantity not above zero (msg_138), an inactive part (msg_166), a kit
    // item (msg_235). Returns the new batch's ID.
    std::int64_t putIn(std::int64_t partId, double quantity);

    // Books `quantity` of the order line POITEMS.ID = poItemId into stock as
    // a new batch and lowers the line's OPENORDER; movement MID 25 and, for a
    // kit, one per kit item. Refused: a quantity not above zero (msg_138),
    // nothing open on the line (msg_79), more than is open (msg_80). Returns
    // the new batch's ID.
    std::int64_t bookIn(std::int64_t poItemId, double quantity);

    // Takes `quantity` of the batch PARTINVENTORY.ID = batchId onto the
    // service SERVICE.ID = serviceId: a PARTUSED line (prices from the
    // batch, warranty date and odometer from the service's DATE and
    // ODOMETER, the service's VEHICLEID) and the lower INSTOCK; movement
    // MID 35 and, for a kit, one per kit item. Refused: a quantity not above
    // zero (msg_138), more than the batch holds (msg_83). Returns the
    // PARTUSED line's ID.
    std::int64_t takeForService(std::int64_t batchId, std::int64_t serviceId, double quantity);

    // Takes fuel from a fuel batch for a stored fill-up: the lower INSTOCK,
    // a PARTUSED line marked FUEL and, when movements are on, a MID 8 row
    // from the part stock to the fuel module. Refused: a quantity not above
    // zero (msg_138), a missing batch or one holding less (msg_83). Run it
    // inside the transaction that stores the fill-up to make both one unit.
    TakenForFillUp takeForFillUp(const FillUpTake& take);

private:
    Connection& db_;
    StockContext context_;
};
