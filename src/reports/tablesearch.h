#pragma once

#include "data/dataset.h"

#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// The statements of the Search page: every row of one table whose column
// compares with a value. The table comes from a fixed list, the column from
// the table's own description, and the value is bound.
namespace tablesearch {

// The tables offered, in their order; USERS and SETTINGS only to an
// administrator.
QStringList tables(bool administrator);
// The tables a user who is not an administrator may not read here, nor on
// any page that runs SQL a user typed or stored.
const QStringList& hiddenTables();
// Those tables for the user: none for an administrator.
QStringList hiddenTables(bool administrator);
const QStringList& operators();

// The columns of `table` in table order ("pragma table_info"); throws
// EDatabaseError for a table that is not offered.
QStringList columnsOf(Connection& connection, const QString& table, bool administrator);

struct Search {
    QString table{};
    QString column{};
    QString op{};
    QString value{};
    bool dateSearch = false;
};

struct Statement {
    QString shown;          // the statement the user reads, the value as a literal
    QString sql;            // the same with the value as the parameter :value
    Dataset::Params params; // the bound value
};

// Nothing for an operator that is not offered; EDatabaseError for a table
// or column that is not.
std::optional<Statement> build(Connection& connection, const Search& search, bool administrator);

} // namespace tablesearch
