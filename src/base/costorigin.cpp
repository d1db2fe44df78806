/*
 * Works out the origin columns of rows made on behalf of another record. For a saved expense, the
 * word from moduleSource feeds originOnSave; a new own expense has no ID yet, so storeOwnSid
 * completes its SID after the insert.
 */
#include "base/costorigin.h"

#include "data/connection.h"
#include "data/statement.h"

namespace costorigin {

std::optional<Value> moduleSource(Connection& db, const Value& mid) {
    if (mid.isNull())
        return std::nullopt;
    Statement st = db.prepare(QStringLiteral("SELECT SOURCE FROM MODULEID WHERE ID = :mid"));
    st.bind(u":mid", mid);
    if (!st.step())
        return std::nullopt;
    // A NULL SOURCE is still a present optional, so originOnSave replaces the row's word with
    // NULL.
    return st.value(0);
}

Origin originOnSave(const Value& mid, const Value& id, const Value& source, const Value& sid,
                    const std::optional<Value>& moduleWord) {
    Origin o{moduleWord ? *moduleWord : source, sid};
    // With MID 5, ID 42 and SID 7 the SID becomes 42; with a null or zero ID it stays 7.
    if (!mid.isNull() && mid.toInt64(0) == OwnExpense && !id.isNull() && id.toInt64(0) > 0)
        o.sid = id;
    return o;
}

bool storeOwnSid(Connection& db, std::int64_t id) {
    // The MID condition keeps other modules' rows linked to their parents.
    Statement st =
        db.prepare(QStringLiteral("UPDATE EXPENSE SET SID = ID WHERE ID = :id AND MID = :own"));
    st.bind(u":id", Value(id));
    st.bind(u":own", Value(static_cast<std::int64_t>(OwnExpense)));
    st.step();
    return db.changes() == 1;
}

JoinedExpense joinedExpense(Module module, std::int64_t parentId, const QString& parentName,
                            const QString& word) {
    JoinedExpense j;
    j.module = module;
    j.parentId = parentId;
    j.name = module == Accident ? word : parentName;
    j.note = word + QLatin1Char(' ') + QString::number(parentId);
    return j;
}

std::vector<std::pair<QString, Value>> joinedValues(const JoinedExpense& joined,
                                                    const QDate& today) {
    // An invalid date gives an empty DATE text.
    return {{QStringLiteral("MID"), Value(static_cast<std::int64_t>(joined.module))},
            {QStringLiteral("SID"), Value(joined.parentId)},
            {QStringLiteral("DATE"), Value(today.toString(QStringLiteral("yyyy-MM-dd")))},
            {QStringLiteral("NAME"), Value(joined.name)},
            {QStringLiteral("NOTE"), Value(joined.note)}};
}

} // namespace costorigin
