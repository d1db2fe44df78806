/*
 * Inserts the row behind a "+" button and turns a uniqueness failure into a refusal the user can
 * read. quickAdd takes the table and name column from the button's source kind, newRow builds the
 * columns and insertRow writes them. The reason for a refusal is looked up only after the insert
 * has failed, so the database's constraint, not an earlier check, decides what is a duplicate.
 */
#include "base/quickadd.h"

#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/refusal.h"
#include "data/connection.h"
#include "data/constraintrefusal.h"
#include "data/insertrow.h"
#include "data/statement.h"

#include <sqlite3.h>

namespace {

// The list a value already stands in: its caption; empty when none holds it.
QString listHolding(Connection& db, const QString& value, const TextTable& texts) {
    // Searched without regard to TYPE, since the row in the way may stand in another list than the
    // button's.
    Statement st = db.prepare(QStringLiteral("SELECT TYPE FROM LIST WHERE VALUE = ?"));
    st.bind(1, Value(value));
    if (!st.step())
        return {};
    // A TYPE of 17 gives the text id "list_17".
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

QString quickAddTable(const QuickAddButton& button) {
    using listloaders::SourceKind;
    switch (button.adds.kind) {
    case SourceKind::List:
        return QStringLiteral("LIST");
    case SourceKind::People:
        return QStringLiteral("PEOPLE");
    case SourceKind::Partners:
        return QStringLiteral("PARTNER");
    case SourceKind::Sites:
        return QStringLiteral("SITE");
    default:
        // Reached by the kinds addable() rejects, before any row is built.
        throw EInvalidOperation(
            QStringLiteral("%1 adds nothing").arg(QLatin1String(button.button)));
    }
}

namespace {

// The new row: a list value, or a person, partner or site with its name,
// the button's role flags and the stamps; every other column keeps the
// database's default.
std::vector<NewColumn> newRow(const QuickAddButton& button, const QString& nameColumn,
                              const QString& value, const QuickAddStamp& stamp) {
    // A list row gets no user or time stamps, and its TYPE is passed as text, not as a number.
    if (button.adds.kind == listloaders::SourceKind::List)
        return {{QStringLiteral("TYPE"), Value(QString::number(button.adds.listType))},
                {nameColumn, Value(value)},
                {QStringLiteral("ACTIVE"), Value(true)}};
    std::vector<NewColumn> columns = {{nameColumn, Value(value)}};
    for (const char* flag : listloaders::roleColumns(button.adds))
        columns.push_back({QString::fromLatin1(flag), Value(true)});
    columns.push_back({QStringLiteral("ACTIVE"), Value(true)});
    addNewRowStamps(columns, stamp.user, stamp.now);
    return columns;
}

} // namespace

std::int64_t quickAdd(Connection& db, const QuickAddButton& button, const QString& value,
                      const QuickAddStamp& stamp, const TextTable& texts) {
    const QString table = quickAddTable(button);
    const bool list = button.adds.kind == listloaders::SourceKind::List;
    const QString nameColumn = list                 ? QStringLiteral("VALUE")
                               : table == u"PEOPLE" ? QStringLiteral("FULLNAME")
                                                    : QStringLiteral("NAME");
    try {
        return insertRow(db, table, newRow(button, nameColumn, value, stamp));
    } catch (const ESQLDatabaseError& error) {
        // Any other database error, such as a locked file, goes on unchanged.
        if (error.resultCode() != SQLITE_CONSTRAINT_UNIQUE)
            throw;
        const bool inactive = heldInactive(db, table, nameColumn, Value(value));
        if (!list) {
            // An active duplicate outside LIST keeps the database's own error; only an inactive
            // one is explained.
            if (inactive)
                throw ERefused(error.message(), QByteArrayLiteral("msg_24"),
                               QByteArrayLiteral("db_33"), {value});
            throw;
        }
        const QString holder = listHolding(db, value, texts);
        // Without a holder there is no list to name, so the original error is thrown on.
        if (holder.isEmpty())
            throw;
        throw ERefused(error.message(), QByteArrayLiteral("msg_67"),
                       QByteArray(inactive ? "db_31" : "db_16"), {value, holder});
    }
}
