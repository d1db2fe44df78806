/*
 * Ties rows of EXPENSE to one trip, accident, breakdown or tire and works on that parent row's own
 * COST. member() supplies the MID and table name the statements use, so each kind of parent is
 * described in one place. The list and the sum filter by the same three parameters, so the total
 * covers the same rows as the list. costMismatch compares that sum with the recorded cost, and
 * storeSummedCost writes an amount back.
 */
#include "base/linkedcost.h"

#include "core/dateformat.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/value.h"

namespace linkedcost {

Member member(Parent parent) {
    switch (parent) {
    case Parent::Trip:
        return {9, "TRIP", 9999999999};
    case Parent::Accident:
        return {7, "ACCIDENT", 12345};
    case Parent::Breakdown:
        return {6, "BREAKDOWN", 12345};
    case Parent::Tire:
        // Leaves the switch for the return below, so every path returns a Member.
        break;
    }
    return {4, "TIRE", 12345};
}

QString listSql() {
    return QStringLiteral("SELECT * FROM EXPENSE WHERE MID = :mid AND SID = :sid AND "
                          "VEHICLEID = :vehicle");
}

Dataset::Params listParams(Parent parent, std::int64_t parentId, const QString& vehicle) {
    return {{QStringLiteral(":mid"), Value(member(parent).mid)},
            {QStringLiteral(":sid"), Value(parentId)},
            {QStringLiteral(":vehicle"), Value(vehicle)}};
}

// Binds the same three names as listParams, so listSql() serves both states unchanged.
Dataset::Params emptyListParams(Parent parent) {
    return {{QStringLiteral(":mid"), Value(member(parent).noParentMid)},
            {QStringLiteral(":sid"), Value()},
            {QStringLiteral(":vehicle"), Value()}};
}

std::optional<double> sum(Connection& db, Parent parent, std::int64_t parentId,
                          const QString& vehicle) {
    Statement st = db.prepare(QStringLiteral(
        "SELECT SUM(TOTAL) FROM EXPENSE WHERE MID = :mid AND SID = :sid AND VEHICLEID = :vehicle"));
    for (const auto& [name, value] : listParams(parent, parentId, vehicle))
        st.bind(name, value);
    // SUM without GROUP BY yields one row even when no expense matches; its value is then NULL, so
    // a missing sum shows in the value, not in the step.
    if (!st.step())
        return std::nullopt;
    return st.value(0).number();
}

QString totalText(const std::optional<double>& sum, const FormatSettings& fs) {
    return sum ? FloatToStr(*sum, fs) : QStringLiteral("0");
}

bool amountsDiffer(double a, double b, const QString& pattern, const FormatSettings& fs) {
    // Compares the shown texts, not the doubles: under "0.00", 10.001 and 10.004 both give "10.00"
    // and count as equal.
    return FormatFloat(pattern, a, fs) != FormatFloat(pattern, b, fs);
}

bool costMismatch(const std::optional<double>& cost, const std::optional<double>& sum,
                  const QString& pattern, const FormatSettings& fs) {
    return cost && amountsDiffer(*cost, sum.value_or(0.0), pattern, fs);
}

bool parentClosed(Connection& db, Parent parent, std::int64_t parentId) {
    // A table name can't be bound as a parameter, so it is joined in from member()'s fixed
    // literals; the id is bound.
    Statement st =
        db.prepare(QStringLiteral("SELECT CLOSED FROM ") +
                   QString::fromLatin1(member(parent).table) + QStringLiteral(" WHERE ID = :id"));
    st.bind(u":id", Value(parentId));
    return st.step() && st.value(0).isTrue();
}

bool storeSummedCost(Connection& db, Parent parent, std::int64_t parentId, double value,
                     const QString& user, const QDateTime& now) {
    Statement st =
        db.prepare(QStringLiteral("UPDATE ") + QString::fromLatin1(member(parent).table) +
                   QStringLiteral(" SET COST = :cost, MODIFIEDBY = :user, "
                                  "MODIFIEDON = :now WHERE ID = :id"));
    st.bind(u":cost", Value(value));
    st.bind(u":user", Value(user));
    st.bind(u":now", Value(storedDateTime(now)));
    st.bind(u":id", Value(parentId));
    st.step();
    return db.changes() == 1;
}

} // namespace linkedcost
