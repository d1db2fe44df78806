/*
 * Works out an order's cost and tax, builds the query for the parts that may be ordered, and reads
 * and adds the POITEMS lines of an order. The calculator and the query builder touch no database
 * and hand their result back to the caller. The other functions run one-row lookups on the
 * connection they are given, and addLine alone writes. It calls readOrder inside its own
 * transaction, so the closed test and the insert belong together. Lines are tied to their order by
 * the POID text, not by the order's numeric ID.
 */
#include "purchasing/purchaseorders.h"

#include "core/exceptions.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/insertrow.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/value.h"

#include <algorithm>
#include <cmath>

namespace purchaseorders {

namespace {

// Sums of fractions carry rounding noise a typed tax does not.
bool differs(double computed, double shown) {
    // The tolerance grows with the amount: a computed tax of 250 may differ by 2.5e-7. Below 1 it
    // stays at 1e-9, so a tax near zero is not held to a vanishing tolerance.
    return std::abs(computed - shown) > 1e-9 * std::max(1.0, std::abs(computed));
}

// Percents are whole numbers, so 200 at 7.5 gives 15. An unticked box or a missing amount adds 0.
double share(const std::optional<double>& amount, bool taxable, double percent) {
    return taxable && amount ? *amount * percent / 100.0 : 0.0;
}

// A text column copied as it stands, an empty one as NULL.
Value textOrNull(const Value& v) {
    return v.isNull() || v.toString().isEmpty() ? Value() : v;
}

} // namespace

CostResult calculateCost(const CostInput& input, const TaxPercents& percents) {
    CostResult r;
    // Missing amounts count as 0: net 100, discount 10, freight 5 and no other cost give 95.
    r.costs = input.net.value_or(0.0) - input.discount.value_or(0.0) + input.freight.value_or(0.0) +
              input.otherCost.value_or(0.0);
    r.computedTax = share(input.net, input.netTaxable, percents.part) +
                    share(input.discount, input.discountTaxable, percents.discount) +
                    share(input.otherCost, input.otherTaxable, percents.other) +
                    share(input.freight, input.freightTaxable, percents.freight);
    // With no box ticked the computed tax is 0, which would differ from any tax typed by hand; the
    // question is therefore asked only when a box is ticked.
    const bool anyTicked =
        input.netTaxable || input.discountTaxable || input.otherTaxable || input.freightTaxable;
    r.askToReplaceTax = anyTicked && differs(r.computedTax, input.tax);
    return r;
}

Query availableParts(PartChoice choice, const QString& vehicle, const QString& site) {
    Query q;
    // The fixed WHERE comes first so that each later clause can simply be appended with AND. A
    // clause and its parameter are added in the same branch, which keeps the placeholders and the
    // bound values matched.
    q.sql = QStringLiteral(
        "SELECT ID, PARTNUMBER, SUPPLIERID, NAME, FUEL, MANUFACTURER, DEALER, UNITPRICE, "
        "MINORDERQTY, MEASURE, USEUP, WARRANTYDAY, WARRANTYODO, SITE, PARTKIT FROM PART "
        "WHERE ACTIVE=1 AND PARTKITITEM=0");
    switch (choice) {
    case PartChoice::All:
        break;
    case PartChoice::GlobalOrVehicle:
        // The parentheses matter: AND binds tighter than OR, so without them the vehicle's
        // inactive parts and kit items would be listed too.
        q.sql += QStringLiteral(" AND (USEFORALL=1 OR VEHICLEID=:vehicle)");
        q.params.emplace_back(QStringLiteral(":vehicle"), Value(vehicle));
        break;
    case PartChoice::VehicleOnly:
        q.sql += QStringLiteral(" AND VEHICLEID=:vehicle");
        q.params.emplace_back(QStringLiteral(":vehicle"), Value(vehicle));
        break;
    }
    if (!site.isEmpty()) {
        // A comparison with NULL is never true in SQL, so parts without a site need their own
        // test.
        q.sql += QStringLiteral(" AND (SITE IS NULL OR SITE=:site)");
        q.params.emplace_back(QStringLiteral(":site"), Value(site));
    }
    return q;
}

std::optional<Order> readOrder(Connection& db, std::int64_t orderId) {
    Statement st = db.prepare(QStringLiteral(
        "SELECT ID, POID, POUSERID, SUPPLIER, CLOSED FROM PURCHASEORDER WHERE ID=:id"));
    st.bind(u":id", Value(static_cast<long long>(orderId)));
    if (!st.step())
        return std::nullopt;
    Order o;
    // Values are read by position; a change to the SELECT list must be carried over to these
    // indexes.
    o.id = st.value(0).toInt64(0);
    o.poid = st.value(1).toString();
    o.poUserId = st.value(2).toString();
    o.supplier = st.value(3).toString();
    o.closed = st.value(4).isTrue();
    return o;
}

std::optional<double> linesTotal(Connection& db, const QString& poid) {
    Statement st =
        db.prepare(QStringLiteral("SELECT SUM(TOTALPRICE) FROM POITEMS WHERE POID=:poid"));
    st.bind(u":poid", Value(poid));
    if (!st.step())
        return std::nullopt;
    // SUM returns one row even when no line matches, holding NULL; that NULL, not a missing row,
    // is the usual sign of no total.
    return st.value(0).number();
}

bool orderHasLines(Connection& db, std::int64_t orderId) {
    // For an unknown order the inner SELECT gives NULL, which equals no POID, so the answer is
    // false.
    Statement st = db.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM POITEMS WHERE POID = "
                                             "(SELECT POID FROM PURCHASEORDER WHERE ID=:id))"));
    st.bind(u":id", Value(static_cast<long long>(orderId)));
    return st.step() && st.value(0).isTrue();
}

QString supplierOverallPo(Connection& db, const QString& supplier) {
    // The lookup is by name; if several partners share it, the first row returned decides.
    Statement st = db.prepare(QStringLiteral("SELECT OVERALLPO FROM PARTNER WHERE NAME=:name"));
    st.bind(u":name", Value(supplier));
    if (!st.step())
        return {};
    return st.value(0).toString();
}

std::optional<std::int64_t> addLine(Connection& db, std::int64_t orderId, std::int64_t partId,
                                    double quantity, const Stamp& stamp, const FormatSettings& fs) {
    // Opened before the order is read; the early return and the exception below both leave without
    // reaching the commit.
    Transaction transaction(db);
    const std::optional<Order> order = readOrder(db, orderId);
    if (!order || order->closed)
        return std::nullopt;

    // The values outlive the block, which ends the SELECT statement before the insert runs.
    std::vector<Value> part;
    {
        Statement st = db.prepare(QStringLiteral(
            "SELECT PARTNUMBER, NAME, NET, TAX, TAXPERCENT, DISCOUNT, FREIGHT, USEUP, WARRANTYDAY, "
            "WARRANTYODO, SUPPLIERID, MANUFACTURER, MEASURE, SITE, UNITPRICE, FUEL, PARTKIT "
            "FROM PART WHERE ID=:id"));
        st.bind(u":id", Value(static_cast<long long>(partId)));
        if (!st.step())
            throw EDatabaseError(QStringLiteral("There is no part with the ID %1").arg(partId));
        for (int c = 0; c < st.columnCount(); ++c)
            part.push_back(st.value(c));
    }

    std::vector<NewColumn> columns;
    const auto put = [&columns](const char* name, const Value& value) {
        columns.push_back({QString::fromLatin1(name), value});
    };
    put("POID", Value(order->poid));
    put("POUSERID", textOrNull(Value(order->poUserId)));
    const char* const copied[] = {"PARTNUMBER", "NAME",    "NET",   "TAX",         "TAXPERCENT",
                                  "DISCOUNT",   "FREIGHT", "USEUP", "WARRANTYDAY", "WARRANTYODO"};
    // Walks the part's values in SELECT order: 0 to 9 are copied as they stand, 10 to 13 are
    // texts, 14 is UNITPRICE, 15 FUEL and 16 PARTKIT. A column added to the SELECT must be
    // consumed at the same place here, or the later ones shift.
    std::size_t column = 0;
    for (const char* name : copied)
        put(name, part[column++]);
    for (const char* name : {"SUPPLIERID", "MANUFACTURER", "MEASURE", "SITE"})
        put(name, textOrNull(part[column++]));
    put("DEALER", textOrNull(Value(order->supplier)));
    put("QUANTITY", Value(quantity));
    put("OPENORDER", Value(quantity));
    // The position moves on even when there is no price, so FUEL and PARTKIT stay aligned. Without
    // a price, neither UNITPRICE nor TOTALPRICE is put in the row.
    const std::optional<double> unitPrice = part[column++].number();
    if (unitPrice) {
        put("UNITPRICE", Value(*unitPrice));
        // Rounds by formatting and parsing back with the same settings: under a two-decimal
        // pattern, 3 at 0.333 is 0.999 and is stored as 1.
        const QString total = FormatFloat(stamp.decimalPattern, quantity * *unitPrice, fs);
        put("TOTALPRICE", Value(StrToFloat(total, fs)));
    }
    put("FUEL", Value(part[column++].isTrue()));
    put("PARTKIT", Value(part[column++].isTrue()));
    addNewRowStamps(columns, stamp.user, stamp.now);

    const std::int64_t id = insertRow(db, QStringLiteral("POITEMS"), columns);
    transaction.commit();
    return id;
}

} // namespace purchaseorders
