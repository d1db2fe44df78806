/*
 * Totals a service's part and labor lines, tells whether it has such lines, and writes a total
 * back into the service row, all in SQL on the caller's connection. Nothing is kept between calls,
 * so a caller who needs a current total has to ask for it again before storing it.
 */
#include "services/servicelines.h"

#include "core/dateformat.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/value.h"

namespace servicelines {

namespace {

std::optional<double> sumOf(Connection& db, const QString& sql, std::int64_t serviceId,
                            const QString& vehicle) {
    Statement st = db.prepare(sql);
    st.bind(u":sid", Value(serviceId));
    st.bind(u":vehicle", Value(vehicle));
    if (!st.step())
        return std::nullopt;
    // SUM over no matching rows still gives one row, holding NULL, so "no line" arrives here as a
    // value without a number and not as a failed step.
    return st.value(0).number();
}

} // namespace

LineSums sums(Connection& db, std::int64_t serviceId, const QString& vehicle) {
    LineSums s;
    // In SQL, NOT NULL is NULL and would drop the row, so a part without a FUEL flag needs the
    // COALESCE to be counted.
    s.parts = sumOf(db,
                    QStringLiteral("SELECT SUM(TOTALPRICE) FROM PARTUSED WHERE SID = :sid AND "
                                   "VEHICLEID = :vehicle AND NOT COALESCE(FUEL, 0)"),
                    serviceId, vehicle);
    s.labor = sumOf(db,
                    QStringLiteral("SELECT SUM(TOTALLABPRICE) FROM LABORUSED WHERE SID = :sid AND "
                                   "VEHICLEID = :vehicle"),
                    serviceId, vehicle);
    return s;
}

bool hasLines(Connection& db, std::int64_t serviceId) {
    Statement st = db.prepare(QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM PARTUSED WHERE SID = :sid AND NOT COALESCE(FUEL, 0)) OR "
        "EXISTS (SELECT 1 FROM LABORUSED WHERE SID = :sid)"));
    st.bind(u":sid", Value(serviceId));
    return st.step() && st.value(0).isTrue();
}

bool storeSummedCost(Connection& db, std::int64_t serviceId, CostColumn column, double value,
                     const QString& user, const QDateTime& now) {
    // A column name cannot be bound as a parameter, so each column has its own fixed statement.
    const QString sql =
        column == CostColumn::Parts
            ? QStringLiteral("UPDATE SERVICE SET PARTCOST = :cost, MODIFIEDBY = :user, "
                             "MODIFIEDON = :now WHERE ID = :id")
            : QStringLiteral("UPDATE SERVICE SET LABORCOST = :cost, MODIFIEDBY = :user, "
                             "MODIFIEDON = :now WHERE ID = :id");
    Statement st = db.prepare(sql);
    st.bind(u":cost", Value(value));
    st.bind(u":user", Value(user));
    st.bind(u":now", Value(storedDateTime(now)));
    st.bind(u":id", Value(serviceId));
    st.step();
    // An ID that matches no row changes 0 rows, which gives false.
    return db.changes() == 1;
}

} // namespace servicelines
