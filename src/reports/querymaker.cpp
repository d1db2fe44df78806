/*
 * Turns the picks of a one-table query into SELECT text and reads from the database what there is
 * to pick. build() maps the module to its table, asks the engine for that table's columns and
 * checks each picked name against the lists, because SQL can bind a value but not a column or
 * table name. It writes two versions side by side: one to read, with the value as a literal, and
 * one to run, with the value bound. Nothing is kept between calls.
 */
#include "reports/querymaker.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/readonlyquery.h"
#include "data/statement.h"

#include <QSet>
#include <QUrl>

#include <array>

namespace querymaker {

namespace {

// The first string is what the user picks, the second what goes into the SQL. They differ for
// PURCHASEORDERITEMS (POITEMS) and WORKORDERITEMS (WOITEMS), so a module name must pass through
// tableOf() before tableColumns() gets it.
constexpr std::array kModules{
    Module{"ACCESSORY", "ACCESSORY"},
    Module{"ACCIDENT", "ACCIDENT"},
    Module{"BREAKDOWN", "BREAKDOWN"},
    Module{"DOCUMENT", "DOCUMENT"},
    Module{"EXCHANGE", "EXCHANGE"},
    Module{"EXPENSE", "EXPENSE"},
    Module{"FUEL", "FUEL"},
    Module{"INCOME", "INCOME"},
    Module{"MAINTENANCE", "MAINTENANCE"},
    Module{"NOTE", "NOTE"},
    Module{"PART", "PART"},
    Module{"PARTINVENTORY", "PARTINVENTORY"},
    Module{"PARTNER", "PARTNER"},
    Module{"PARTUSED", "PARTUSED"},
    Module{"PEOPLE", "PEOPLE"},
    Module{"PURCHASEORDERITEMS", "POITEMS"},
    Module{"PURCHASEORDER", "PURCHASEORDER"},
    Module{"SERVICE", "SERVICE"},
    Module{"SERVICEITEM", "SERVICEITEM"},
    Module{"TIRE", "TIRE"},
    Module{"TRIP", "TRIP"},
    Module{"VEHICLE", "VEHICLE"},
    Module{"WORKORDERITEMS", "WOITEMS"},
    Module{"WORKORDER", "WORKORDER"},
};

// The result points into `columns` and is valid only while that vector lives unchanged. The match
// is case-sensitive.
const TableColumn* findColumn(const std::vector<TableColumn>& columns, const QString& name) {
    for (const TableColumn& c : columns)
        if (c.name == name)
            return &c;
    return nullptr;
}

// A name the statement may carry: empty or one of `allowed`.
void requireListed(const QString& name, const QStringList& allowed, const char* what) {
    if (!name.isEmpty() && !allowed.contains(name))
        throw EDatabaseError(QStringLiteral("Unknown %1: %2").arg(QLatin1String(what), name));
}

QString applied(const QString& function, const QString& column) {
    return function.isEmpty() ? column : function + QLatin1Char('(') + column + QLatin1Char(')');
}

// The value as the engine compares it with a number column: a number when
// it reads as one, else the text.
Value numberValue(const QString& text) {
    bool ok = false;
    // Whole numbers are tried first: " 12 " becomes the integer 12, while "12.5" or digits too
    // long for 64 bits go on to the double. Text that is neither, such as "abc" or an empty field,
    // is passed on untrimmed.
    const qlonglong whole = text.trimmed().toLongLong(&ok);
    if (ok)
        return Value(whole);
    const double real = text.trimmed().toDouble(&ok);
    return ok ? Value(real) : Value(text);
}

} // namespace

std::span<const Module> modules() {
    return kModules;
}

QString tableOf(const QString& module) {
    for (const Module& m : kModules)
        if (module == QLatin1String(m.name))
            return QString::fromLatin1(m.table);
    return {};
}

std::vector<TableColumn> tableColumns(Connection& connection, const QString& table) {
    bool known = false;
    for (const Module& m : kModules)
        known = known || table == QLatin1String(m.table);
    if (!known)
        throw EDatabaseError(QStringLiteral("Unknown table: %1").arg(table));
    std::vector<TableColumn> columns;
    ::Statement st = connection.prepare(QStringLiteral("pragma table_info(%1);").arg(table));
    while (st.step()) {
        // In a table_info row, field 1 is the name, 2 the declared type and 5 the column's place
        // in the primary key, 0 when it has none. A key column that is not an integer counts as an
        // ordinary one.
        const QString type = st.value(2).toString();
        const FieldKind kind = fieldKindFromDeclaredType(type);
        columns.push_back({st.value(1).toString(), kind,
                           st.value(5).toInt64(0) > 0 && kind == FieldKind::Integer});
    }
    return columns;
}

QStringList listedColumns(const std::vector<TableColumn>& columns) {
    QStringList names;
    for (const TableColumn& c : columns)
        if (c.kind != FieldKind::DateTime)
            names << c.name;
    return names;
}

QStringList numericColumns(const std::vector<TableColumn>& columns) {
    QStringList names;
    for (const TableColumn& c : columns)
        if ((c.kind == FieldKind::Integer && !c.key) || c.kind == FieldKind::Float)
            names << c.name;
    return names;
}

const QStringList& functions() {
    static const QStringList list{QStringLiteral("COUNT"), QStringLiteral("SUM"),
                                  QStringLiteral("MIN"), QStringLiteral("MAX"),
                                  QStringLiteral("AVG")};
    return list;
}

std::optional<QStringList> operatorsFor(const TableColumn& column) {
    // nullopt and a blank first entry are different answers: the first makes cond0Change leave its
    // operator list alone, the second lets the user choose no operator.
    if (column.key)
        return std::nullopt;
    switch (column.kind) {
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::Date:
        return QStringList{QString(), QStringLiteral("="), QStringLiteral("<>")};
    case FieldKind::Integer:
    case FieldKind::Float:
        return QStringList{QString(),           QStringLiteral("<"),  QStringLiteral("<="),
                           QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"),
                           QStringLiteral("<>")};
    case FieldKind::Boolean:
        return QStringList{QStringLiteral("="), QStringLiteral("<>")};
    default:
        return std::nullopt;
    }
}

Statement build(Connection& connection, const Choice& choice) {
    const QString table = tableOf(choice.module);
    if (table.isEmpty())
        throw EDatabaseError(QStringLiteral("Unknown module: %1").arg(choice.module));
    const std::vector<TableColumn> columns = tableColumns(connection, table);
    const QStringList listed = listedColumns(columns);
    requireListed(choice.x, listed, "column");
    requireListed(choice.y, listed, "column");
    requireListed(choice.conditionColumn, listed, "column");
    requireListed(choice.group, listed, "column");
    requireListed(choice.order, listed, "column");
    requireListed(choice.f1, functions(), "function");
    requireListed(choice.f2, functions(), "function");

    Statement result;
    QStringList shown;
    QStringList sql;
    const QString select = QStringLiteral("SELECT ") + applied(choice.f1, choice.x) +
                           QStringLiteral(", ") + applied(choice.f2, choice.y) +
                           QStringLiteral(" FROM ") + table;
    shown << select;
    sql << select;

    if (const TableColumn* c = findColumn(columns, choice.conditionColumn)) {
        // The operator must suit this column: "<" passes for an integer, throws for a text column,
        // and on the key any operator throws. Without a condition column the block is skipped, so
        // a leftover operator or value has no effect.
        const std::optional<QStringList> operators = operatorsFor(*c);
        const QString& op = choice.conditionOperator;
        if (!op.isEmpty() && (!operators || !operators->contains(op)))
            throw EDatabaseError(QStringLiteral("Unknown operator: %1").arg(op));
        std::optional<Value> value;
        // The key is an integer by kind, so it is switched to Untyped here to reach the default
        // branch and leave `value` empty.
        switch (c->key ? FieldKind::Untyped : c->kind) {
        case FieldKind::String:
        case FieldKind::Memo:
        case FieldKind::Date:
            value = Value(choice.conditionValue);
            break;
        case FieldKind::Integer:
        case FieldKind::Float:
            value = numberValue(choice.conditionValue);
            break;
        default: // flags and the key give no condition
            break;
        }
        if (value) {
            // For a number column C, the operator >= and the text "12", the runnable line is
            // "WHERE C>= :value" with the integer 12 bound. The parameter name in the text and in
            // params must stay the same, colon included.
            const QString head = QStringLiteral("WHERE ") + c->name + op;
            shown << head + sqlLiteral(connection, *value);
            sql << head + QStringLiteral(" :value");
            result.params.emplace_back(QStringLiteral(":value"), *value);
        }
    }
    if (!choice.group.isEmpty()) {
        shown << QStringLiteral("GROUP BY ") + choice.group;
        sql << shown.back();
    }
    if (!choice.order.isEmpty()) {
        QString line = QStringLiteral("ORDER BY ") + choice.order;
        if (choice.direction == Choice::Direction::Ascending)
            line += QStringLiteral(" ASC");
        else if (choice.direction == Choice::Direction::Descending)
            line += QStringLiteral(" DESC");
        shown << line;
        sql << line;
    }
    shown << QStringLiteral(";");
    sql << QStringLiteral(";");
    // Module FUEL with X = A, Y = B, SUM on Y and grouping by A gives "SELECT A, SUM(B) FROM
    // FUEL", "GROUP BY A" and ";" on three lines, the same in both texts.
    result.shown = shown.join(QLatin1Char('\n'));
    result.sql = sql.join(QLatin1Char('\n'));
    return result;
}

QStringList distinctValues(Connection& connection, const QString& table, const QString& column) {
    const std::vector<TableColumn> columns = tableColumns(connection, table);
    if (!findColumn(columns, column))
        throw EDatabaseError(QStringLiteral("Unknown column: %1").arg(column));
    ::Statement st = connection.prepare(QStringLiteral("SELECT %1 FROM %2").arg(column, table));
    QStringList values;
    QSet<QString> seen;
    while (st.step()) {
        const QString text = st.value(0).toString();
        // Lower case serves only for comparing: "Oil", "oil" and "OIL" leave the one entry "Oil".
        // This is done here and not by the engine, so the whole column is read.
        if (!seen.contains(text.toLower())) {
            seen.insert(text.toLower());
            values << text;
        }
    }
    return values;
}

QString submitLink(const QString& address, const QString& name, const QString& sql) {
    // An & in the SQL becomes %26 and a line break %0A, so neither is taken as part of the link's
    // own syntax. The encoded text is plain ASCII, so fromLatin1 loses nothing.
    const auto encoded = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") +
           encoded(QStringLiteral("Rodavo SQL command submission: ") + name +
                   QStringLiteral(", ")) +
           QStringLiteral("&body=") + encoded(sql);
}

} // namespace querymaker
