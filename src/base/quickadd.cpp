#include "base/quickadd.h"

#include "base/texttable.h"
#include "core/exceptions.h"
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

bool addable(const listloaders::Source& source) {
    using listloaders::SourceKind;
    return source.kind == SourceKind::List || source.kind == SourceKind::People ||
           source.kind == SourceKind::Partners || source.kind == SourceKind::Sites;
}

QString quickAddHandler(const QuickAddButton& button) {
    return button.sharedHandler ? QString::fromLatin1(button.sharedHandler)
                                : QString::fromLatin1(button.button) + QStringLiteral("Click");
}

std::int64_t quickAdd(Connection& db, const QuickAddButton& button, const QString& value,
                      const QuickAddStamp& stamp, const TextTable& texts) {
    using listloaders::SourceKind;
    if (!addable(button.adds))
        throw EInvalidOperation(
            QStringLiteral("%1 adds nothing").arg(QLatin1String(button.button)));
    if (button.adds.kind == SourceKind::List) {
        try {
            return insertRow(
                db, QStringLiteral("LIST"),
                {{QStringLiteral("TYPE"), Value(QString::number(button.adds.listType))},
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
    const bool person = button.adds.kind == SourceKind::People;
    std::vector<NewColumn> columns = {
        {person ? QStringLiteral("FULLNAME") : QStringLiteral("NAME"), Value(value)}};
    for (const char* flag : listloaders::roleColumns(button.adds))
        columns.push_back({QString::fromLatin1(flag), Value(true)});
    columns.push_back({QStringLiteral("ACTIVE"), Value(true)});
    addNewRowStamps(columns, stamp.user, stamp.now);
    const QString table = person                                     ? QStringLiteral("PEOPLE")
                          : button.adds.kind == SourceKind::Partners ? QStringLiteral("PARTNER")
                                                                     : QStringLiteral("SITE");
    return insertRow(db, table, columns);
}
