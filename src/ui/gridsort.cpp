/*
 * Turns a click on a column title into an ordered SELECT and puts it into force on the grid's
 * dataset. sortStatement() builds the SQL, its parameters and a matching key list without touching
 * a dataset; titleClick() runs the result in full. resortChanged() builds the same statement to
 * test whether the dataset already holds its rows, and falls back on titleClick() when it does
 * not.
 */
#include "ui/gridsort.h"

#include "core/exceptions.h"
#include "data/dbmodule.h"
#include "data/identifier.h"
#include "data/tables/tabledef.h"

SortStatement sortStatement(const GridSortRule& rule, QStringView field, const QString& vehicle) {
    const TableDef* table = findTable(QString::fromLatin1(rule.dataset->table));
    const ColumnDef* column = table ? table->findColumn(field) : nullptr;
    if (!column) {
        throw EDatabaseError(QStringLiteral("%1: field not found: \"%2\"")
                                 .arg(QLatin1String(rule.dataset->name), field));
    }
    SortStatement statement;
    statement.sql =
        QLatin1String("SELECT * FROM ") + quotedIdentifier(QString::fromLatin1(table->name));
    if (rule.currentVehicleOnly) {
        statement.sql += QLatin1String(" WHERE \"VEHICLEID\" = :vehicle");
        statement.params.emplace_back(QStringLiteral(":vehicle"), Value(vehicle));
    }
    // The name comes from the table definition, not from the clicked text, and goes into both the
    // SQL and the key list.
    const QString name = QString::fromLatin1(column->name);
    statement.sql +=
        QLatin1String(" ORDER BY ") + quotedIdentifier(name) + QLatin1String(" COLLATE NOCASE ASC");
    statement.order.push_back({name, true});
    const QString id = QStringLiteral("ID");
    // ID breaks ties unless it is the clicked field or the table lacks it. A click on NAME gives
    // the keys NAME (true), ID (false), which must mirror the ORDER BY.
    if (name != id && table->findColumn(id)) {
        statement.sql += QLatin1String(", ") + quotedIdentifier(id) + QLatin1String(" ASC");
        statement.order.push_back({id, false});
    }
    return statement;
}

void titleClick(Tdbmodule& dm, const GridSortRule& rule, QStringView field,
                const QString& vehicle) {
    Dataset& dataset = dm.dataset(*rule.dataset);
    // Closing comes first, so an unknown field throws with the dataset already closed.
    dataset.close();
    SortStatement statement = sortStatement(rule, field, vehicle);
    dataset.setSql(statement.sql, std::move(statement.params));
    dataset.setSort({});
    dataset.open(dm.connection());
}

void resortChanged(Tdbmodule& dm, const GridSortRule& rule, QStringView field,
                   const QString& vehicle, const std::vector<std::int64_t>& ids) {
    Dataset& dataset = dm.dataset(*rule.dataset);
    const SortStatement statement = sortStatement(rule, field, vehicle);
    // A last key of ID gives each row one definite place; tables without ID are read in full.
    const bool sorted = dataset.rowsRead() && dataset.sort().empty() &&
                        dataset.sql() == statement.sql && dataset.params() == statement.params &&
                        statement.order.back().column == QLatin1String("ID");
    if (!sorted) {
        titleClick(dm, rule, field, vehicle);
        return;
    }
    std::vector<Value> keys;
    keys.reserve(ids.size());
    for (const std::int64_t id : ids)
        keys.emplace_back(static_cast<long long>(id));
    dataset.refreshRows(u"ID", keys, statement.order);
}
