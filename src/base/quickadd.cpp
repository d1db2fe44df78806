#include "base/quickadd.h"

#include "data/insertrow.h"

std::int64_t quickAdd(Connection& db, const QuickAddButton& button, const QString& value,
                      const QuickAddStamp& stamp) {
    if (button.target == QuickAddTarget::List)
        return insertRow(db, QStringLiteral("LIST"),
                         {{QStringLiteral("TYPE"), Value(QString::number(button.list))},
                          {QStringLiteral("VALUE"), Value(value)},
                          {QStringLiteral("ACTIVE"), Value(true)}});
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
