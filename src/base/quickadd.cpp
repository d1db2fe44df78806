#include "base/quickadd.h"

#include "core/dateformat.h"
#include "data/connection.h"
#include "data/identifier.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/value.h"

#include <QStringList>

#include <optional>

namespace {

// A column of the new row: a text, or a flag set to true.
struct NewColumn {
    QString name;
    std::optional<QString> text;
};

struct NewRow {
    QString table;
    std::vector<NewColumn> columns;

    void set(const QString& column, const QString& text) { columns.push_back({column, text}); }
    void setTrue(const QString& column) { columns.push_back({column, std::nullopt}); }
};

// The columns a row of the button's table gets; every other column keeps
// the database's default.
NewRow newRow(const QuickAddButton& button, const QString& value, const QuickAddStamp& stamp) {
    NewRow row;
    if (button.target == QuickAddTarget::List) {
        row.table = QStringLiteral("LIST");
        row.set(QStringLiteral("TYPE"), QString::number(button.list));
        row.set(QStringLiteral("VALUE"), value);
        row.setTrue(QStringLiteral("ACTIVE"));
        return row;
    }
    switch (button.target) {
    case QuickAddTarget::People:
        row.table = QStringLiteral("PEOPLE");
        row.set(QStringLiteral("FULLNAME"), value);
        break;
    case QuickAddTarget::Partner:
        row.table = QStringLiteral("PARTNER");
        row.set(QStringLiteral("NAME"), value);
        break;
    default:
        row.table = QStringLiteral("SITE");
        row.set(QStringLiteral("NAME"), value);
        break;
    }
    for (const char* flag : button.flags)
        row.setTrue(QString::fromLatin1(flag));
    row.setTrue(QStringLiteral("ACTIVE"));
    const QString now = storedDateTime(stamp.now);
    row.set(QStringLiteral("CREATEDBY"), stamp.user);
    row.set(QStringLiteral("CREATEDON"), now);
    row.set(QStringLiteral("MODIFIEDBY"), stamp.user);
    row.set(QStringLiteral("MODIFIEDON"), now);
    return row;
}

} // namespace

std::int64_t quickAdd(Connection& db, const QuickAddButton& button, const QString& value,
                      const QuickAddStamp& stamp) {
    const NewRow row = newRow(button, value, stamp);
    QStringList columns, marks;
    for (const NewColumn& column : row.columns) {
        columns << quotedIdentifier(column.name);
        marks << QStringLiteral("?");
    }
    Transaction transaction(db);
    Statement insert =
        db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(quotedIdentifier(row.table), columns.join(u", "), marks.join(u", ")));
    int position = 0;
    for (const NewColumn& column : row.columns)
        insert.bind(++position, column.text ? Value(*column.text) : Value(true));
    insert.step();
    const std::int64_t id = db.lastInsertRowId();
    transaction.commit();
    return id;
}
