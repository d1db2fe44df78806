/*
 * Turns a list number into the text key that the rows of LIST carry, and uses that key for
 * captions, a dataset filter and two queries. typeText() is the common range check: a number
 * outside 1 to 49 throws ERangeError before a row is read or a caption looked up.
 */
#include "base/lookuplists.h"

#include "base/texttable.h"
#include "core/exceptions.h"
#include "data/connection.h"

namespace lookuplists {

QString typeText(int type) {
    if (type < 1 || type > ListTypeCount)
        throw ERangeError(QStringLiteral("List number %1 is out of range").arg(type));
    return QString::number(type); // a key, never shown as a number
}

QString caption(const TextTable& texts, int type) {
    return texts.text(QStringLiteral("list_") + typeText(type));
}

QStringList captions(const TextTable& texts) {
    QStringList names;
    names.reserve(ListTypeCount);
    for (int type = 1; type <= ListTypeCount; ++type)
        names << caption(texts, type);
    return names;
}

TypeFilter typeFilter(int type) {
    const QString text = typeText(type);
    // The key is captured by value, so the filter still works after this call has returned. A row
    // whose TYPE is null is turned away.
    return {[text](const Row& row) {
                const Value v = row.value(u"TYPE");
                return !v.isNull() && v.toString() == text;
            },
            QStringLiteral("TYPE='") + text + QLatin1Char('\'')};
}

QStringList activeValues(Connection& db, int type) {
    Statement st =
        db.prepare(QStringLiteral("SELECT VALUE FROM LIST WHERE TYPE=? AND ACTIVE ORDER BY ID"));
    st.bind(1, Value(typeText(type)));
    QStringList values;
    while (st.step())
        values << st.value(0).toString();
    return values;
}

bool containsValue(Connection& db, int type, const QString& value) {
    Statement st = db.prepare(QStringLiteral("SELECT 1 FROM LIST WHERE TYPE=? AND VALUE=?"));
    st.bind(1, Value(typeText(type)));
    st.bind(2, Value(value));
    return st.step();
}

} // namespace lookuplists
