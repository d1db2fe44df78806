#include "base/quickadd.h"

#include "base/texttable.h"
#include "core/refusal.h"
#include "data/connection.h"
#include "data/insertrow.h"
#include "data/statement.h"

#include <sqlite3.h>

namespace {

// The list a value already stands in: its caption; empty when none holds it.
QString listHolding(Connection& db, const QString& value, const TextTable& texts) {
    Statement st = db.prepare(QStringLiteral("SELECT TYPE FROM LIST WHERE VALUE = ?"));
    st.bind(1, Value(value));
    if (!st.step())
        return {};
    return texts.text(QStringLiteral("list_") + st.value(0).toString());
}

} // namespace

std::int64_t quickAdd(Connection& db, const QuickAddButton& button, const QString& value,
                      const QuickAddStamp& stamp, const TextTable& texts) {
    if (button.target == QuickAddTarget::List) {
        try {
            return insertRow(db, QStringLiteral("LIST"),
                             {{QStringLiteral("TYPE"), Value(QString::number(button.list))},
                              {QStringLiteral("VALUE"), Value(value)},
                              {QStringLiteral("ACTIVE"), Value(true)}});
        } catch (const ESQLDatabaseError& error) {
            if (error.resultCode() != SQLITE_CONSTRAINT_UNIQUE)
                throw;
            const QString list = listHolding(db, value, texts);
            if (list.isEmpty())
                throw;
            throw ERefused(error.message(), QByteArrayLiteral("msg_67"), QByteArrayLiteral("db_16"),
                           {value, list});
        }
    }
    // A person, partner or site: its name, the button's role flags and the
    // stamps; every other column keeps the database's default.
    const bool person = button.target == QuickAddTarget::People;
    std::vector<NewColumn> columns = {
        {person ? QStringLiteral("FULLNAME") : QStringLiteral("NAME"), Value(value)}};
    for (const char* flag : button.flags)
        columns.push_back({QString::fromLatin1(flag), Value(true)});
    columns.push_back({QStringLiteral("ACTIVE"), Value(true)});
    addNewRowStamps(columns, stamp.user, stamp.now);
    const QString table = person                                     ? QStringLiteral("PEOPLE")
                          : button.target == QuickAddTarget::Partner ? QStringLiteral("PARTNER")
                                                                     : QStringLiteral("SITE");
    return insertRow(db, table, columns);
}
