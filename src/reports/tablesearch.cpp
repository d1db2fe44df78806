/*
 * Builds the one-table SELECT of a search and supplies the tables, columns and operators it may be
 * made of. Table and column names cannot be bound as parameters, so they are put into the SQL text
 * only after a match against the fixed list and the table's own description. The value takes the
 * other path and is bound. Each search yields two texts, one to show with the value written in and
 * one to run with :value.
 */
#include "reports/tablesearch.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/readonlyquery.h"
#include "data/statement.h"

namespace tablesearch {

namespace {

const QStringList& allTables() {
    static const QStringList list =
        QStringLiteral(
            "ACCESSORY ACCIDENT BREAKDOWN DEPRECIATION DOCUMENT EMISSION EXCHANGE EXPENSE FUEL "
            "INCOME INSURANCE LABORUSED LICENCE LIST LOG MAINTENANCE MESSAGE MODULEID MOVEMENT "
            "NOTE ODOREADING PART PARTINVENTORY PARTKITITEM PARTNER PARTUSED PENALTY PEOPLE "
            "PICTURE "
            "POITEMS PURCHASEORDER REMINDER REPORT SERVICE SERVICEITEM SETTINGS SITE SPECIFICATION "
            "TIRE TIRECONFIG TIRES TIRETRACK TRAINING TRAVELORDER TRIP TRIPSTOP USERS VEHICLE "
            "WARRANTY WOITEMS WORKORDER")
            .split(QLatin1Char(' '));
    return list;
}

} // namespace

QStringList tables(bool administrator) {
    QStringList list = allTables();
    // The names are removed from a copy, so the shared static list stays whole for the next
    // administrator.
    if (!administrator)
        for (const QString& hidden : hiddenTables())
            list.removeAll(hidden);
    return list;
}

const QStringList& hiddenTables() {
    static const QStringList list{QStringLiteral("USERS"), QStringLiteral("SETTINGS")};
    return list;
}

QStringList hiddenTables(bool administrator) {
    return administrator ? QStringList() : hiddenTables();
}

const QStringList& operators() {
    static const QStringList list{
        QStringLiteral("="),        QStringLiteral(">"),           QStringLiteral(">="),
        QStringLiteral("<"),        QStringLiteral("<="),          QStringLiteral("<>"),
        QStringLiteral("contains"), QStringLiteral("starts with"), QStringLiteral("ends with")};
    return list;
}

QStringList columnsOf(Connection& connection, const QString& table, bool administrator) {
    if (!tables(administrator).contains(table))
        throw EDatabaseError(QStringLiteral("Unknown table: %1").arg(table));
    ::Statement st = connection.prepare(QStringLiteral("pragma table_info(%1);").arg(table));
    QStringList names;
    // Column 1 of table_info holds the column's name; column 0 is its number.
    while (st.step())
        names << st.value(1).toString();
    return names;
}

std::optional<Statement> build(Connection& connection, const Search& search, bool administrator) {
    // The position in operators() selects the form of the condition: 0 to 5 are comparisons, 6 to
    // 8 use LIKE. Reordering that list means changing the tests below.
    const int op = static_cast<int>(operators().indexOf(search.op));
    if (op < 0)
        return std::nullopt;
    // columnsOf also refuses a table that is not offered, so this one call covers both names
    // before they enter the text.
    if (!columnsOf(connection, search.table, administrator).contains(search.column))
        throw EDatabaseError(QStringLiteral("Unknown column: %1").arg(search.column));

    const QString head =
        QStringLiteral("SELECT * FROM ") + search.table + QStringLiteral(" WHERE ");
    QString left;
    QString pattern = search.value;
    QString parameter = QStringLiteral(":value");
    // With table NOTE, column DATE, operator ">=" and dateSearch set, the text run is "SELECT *
    // FROM NOTE WHERE DATE(DATE) >= :value". The LIKE branch does not look at dateSearch.
    if (op < 6) {
        left = search.dateSearch ? QStringLiteral("DATE(") + search.column + QStringLiteral(") ")
                                 : search.column + QLatin1Char(' ');
        left += search.op + QLatin1Char(' ');
    } else {
        left = search.column + QStringLiteral(" LIKE ");
        const QString percent = QStringLiteral("%");
        // For "contains" and the value oil, the shown pattern is %oil%, while the statement run
        // joins the percent signs in SQL around :value, so the bound value stays oil.
        if (op == 6) {
            pattern = percent + search.value + percent;
            parameter = QStringLiteral("'%' || :value || '%'");
        } else if (op == 7) {
            pattern = search.value + percent;
            parameter = QStringLiteral(":value || '%'");
        } else {
            pattern = percent + search.value;
            parameter = QStringLiteral("'%' || :value");
        }
    }
    // Inside this namespace the plain name means the struct of texts and parameters; columnsOf
    // writes ::Statement to reach the database class.
    Statement result;
    result.shown = head + left + sqlLiteral(connection, Value(pattern));
    result.sql = head + left + parameter;
    result.params.emplace_back(QStringLiteral(":value"), Value(search.value));
    return result;
}

} // namespace tablesearch
