#pragma once

#include "data/dataset.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

class Connection;
struct FormatSettings;

// Purchase orders and their lines (POITEMS) as the Purchase Order page
// works them: the order's tax and total, the parts that may be ordered, a
// part added to an order as a line, the lines' total and the tests that
// keep an order's lines from losing their order.
namespace purchaseorders {

// ---- the cost calculator ---------------------------------------------------

// The order's amounts as typed (missing when empty) with their "taxable"
// boxes, and the tax shown now (0 when empty).
struct CostInput {
    std::optional<double> net, discount, otherCost, freight;
    bool netTaxable = false, discountTaxable = false, otherTaxable = false, freightTaxable = false;
    double tax = 0;
};

// The company's tax percents of the four amounts.
struct TaxPercents {
    double part = 0, discount = 0, other = 0, freight = 0;
};

struct CostResult {
    double costs = 0;       // net - discount + freight + other cost
    double computedTax = 0; // the ticked amounts at their percents
    // A box is ticked and the computed tax is not the one shown.
    bool askToReplaceTax = false;
    double total(double tax) const { return tax + costs; }
};

// The discount's tax is added like the others'.
CostResult calculateCost(const CostInput& input, const TaxPercents& percents);

// ---- the parts that may be ordered ----------------------------------------

// rbPart1, rbPart2, rbPart3.
enum class PartChoice { All, GlobalOrVehicle, VehicleOnly };

struct Query {
    QString sql;
    Dataset::Params params;
};

// Active parts that are not kit items, of the choice, and of the site when
// one is chosen (parts without a site always); vehicle and site are bound.
// The columns are those the list shows and the order needs.
Query availableParts(PartChoice choice, const QString& vehicle, const QString& site);

// ---- an order and its lines -------------------------------------------------

// The order a line is added to, as stored.
struct Order {
    std::int64_t id = 0;
    QString poid;
    QString poUserId;
    QString supplier;
    bool closed = false;
};

// The stored order with that ID; nullopt when there is none.
std::optional<Order> readOrder(Connection& db, std::int64_t orderId);

// Sum of the lines' TOTALPRICE of the order code; nullopt without a line
// that has a price.
std::optional<double> linesTotal(Connection& db, const QString& poid);

// Whether any line carries the code of the stored order with that ID.
bool orderHasLines(Connection& db, std::int64_t orderId);

// The supplier's overall order number (PARTNER.OVERALLPO); empty when the
// partner has none or there is no such partner.
QString supplierOverallPo(Connection& db, const QString& supplier);

struct Stamp {
    QString user;
    QDateTime now;
    QString decimalPattern; // DefaultDecimal: TOTALPRICE is rounded to it
};

// Appends the part with ID `partId` to the order as a line of `quantity`
// (QUANTITY and OPENORDER), copying the part's data and prices and the
// order's code, user reference and supplier (as DEALER). Returns the line's
// ID; nullopt, writing nothing, when the stored order is closed or gone.
// EDatabaseError when there is no such part.
std::optional<std::int64_t> addLine(Connection& db, std::int64_t orderId, std::int64_t partId,
                                    double quantity, const Stamp& stamp, const FormatSettings& fs);

} // namespace purchaseorders
