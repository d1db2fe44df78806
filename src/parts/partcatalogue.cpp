/*
 * Works out part prices and keeps the contents of part kits in step with a mark on each part.
 * PARTKITITEM is both the table of item rows and the column of PART that holds the mark. Adding
 * and removing an item change the row and the mark in one transaction; adding just sets the mark,
 * while removing works it out again from the rows left.
 */
#include "parts/partcatalogue.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/insertrow.h"
#include "data/statement.h"
#include "data/transaction.h"

namespace partcatalogue {

std::optional<double> partTax(std::optional<double> net, std::optional<double> taxPercent) {
    if (!net || !taxPercent)
        return std::nullopt;
    // A net price of 200 with 19 percent gives 38. A given 0 percent yields 0, which is not the
    // same as none.
    return *taxPercent * *net / 100.0;
}

// tax is the amount from partTax, not the percentage: 200 + 38 - 10 + 5 gives 233.
double partUnitPrice(std::optional<double> net, std::optional<double> tax,
                     std::optional<double> discount, std::optional<double> freight) {
    return net.value_or(0.0) + tax.value_or(0.0) - discount.value_or(0.0) + freight.value_or(0.0);
}

Scope partScope(bool global, const QString& vehicle) {
    if (global || vehicle.isEmpty())
        return {Value(), QStringLiteral("*")};
    return {Value(vehicle), vehicle};
}

namespace {

double sumOf(Connection& db, const QString& sql, const QString& partNumber) {
    Statement st = db.prepare(sql);
    st.bind(1, Value(partNumber));
    if (!st.step())
        return 0;
    // SUM over no rows still returns one row, holding NULL, which the fallback turns into 0.
    return st.value(0).toDouble(0);
}

} // namespace

StockSums stockSums(Connection& db, const QString& partNumber) {
    return {sumOf(db, QStringLiteral("SELECT SUM(INSTOCK) FROM PARTINVENTORY WHERE PARTNUMBER=?"),
                  partNumber),
            sumOf(db, QStringLiteral("SELECT SUM(OPENORDER) FROM POITEMS WHERE PARTNUMBER=?"),
                  partNumber)};
}

std::int64_t addToKit(Connection& db, const KitItem& item, const QString& user,
                      const QDateTime& now) {
    Transaction transaction(db);
    Statement part =
        db.prepare(QStringLiteral("SELECT NAME, MEASURE FROM PART WHERE PARTNUMBER=?"));
    part.bind(1, Value(item.partNumber));
    if (!part.step())
        throw EDatabaseError(QStringLiteral("Part %1 not found").arg(item.partNumber));
    std::vector<NewColumn> columns = {
        {QStringLiteral("PARTKIT"), Value(item.kit)},
        {QStringLiteral("PARTNUMBER"), Value(item.partNumber)},
        {QStringLiteral("PARTNAME"), part.value(0)},
        {QStringLiteral("QUANTITY"), Value(item.quantity)},
        {QStringLiteral("MEASURE"), part.value(1)},
    };
    addNewRowStamps(columns, user, now);
    const std::int64_t id = insertRow(db, QStringLiteral("PARTKITITEM"), columns);
    // IS NOT 1 also matches a NULL mark, which <> 1 would pass over, and a part already marked is
    // not written again.
    Statement flag = db.prepare(QStringLiteral(
        "UPDATE PART SET PARTKITITEM=1 WHERE PARTNUMBER=? AND PARTKITITEM IS NOT 1"));
    flag.bind(1, Value(item.partNumber));
    flag.step();
    transaction.commit();
    return id;
}

// Opens no transaction of its own, so removeKitItem can run it inside its own.
void recomputeKitItemFlag(Connection& db, const QString& partNumber) {
    Statement st = db.prepare(QStringLiteral(
        "UPDATE PART SET PARTKITITEM=EXISTS(SELECT 1 FROM PARTKITITEM WHERE PARTNUMBER=?1) "
        "WHERE PARTNUMBER=?1"));
    st.bind(1, Value(partNumber));
    st.step();
}

void removeKitItem(Connection& db, std::int64_t itemId) {
    Transaction transaction(db);
    Statement find = db.prepare(QStringLiteral("SELECT PARTNUMBER FROM PARTKITITEM WHERE ID=?"));
    find.bind(1, Value(static_cast<long long>(itemId)));
    if (!find.step())
        throw EDatabaseError(QStringLiteral("Record not found or changed by another user"));
    // The part number has to be read before the delete, as the row is the only place it is taken
    // from.
    const QString partNumber = find.value(0).toString();
    Statement remove = db.prepare(QStringLiteral("DELETE FROM PARTKITITEM WHERE ID=?"));
    remove.bind(1, Value(static_cast<long long>(itemId)));
    remove.step();
    // Runs after the delete, so the removed row no longer counts as a kit holding the part.
    recomputeKitItemFlag(db, partNumber);
    transaction.commit();
}

} // namespace partcatalogue
