#pragma once

#include "data/dataset.h"
#include "data/value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

class Connection;

// The statements of the Query maker: one SELECT over one table, written
// from the columns, functions, condition, grouping and order the user
// picked. Every name in the statement is one the table itself reports
// ("pragma table_info") or one of the fixed lists below; the condition's
// value is bound.
namespace querymaker {

// A module of the Query maker and the table it reads.
struct Module {
    const char* name;
    const char* table;
};
std::span<const Module> modules();
// The table of a module; empty for a name that is not a module.
QString tableOf(const QString& module);

// A column as the table describes it, in table order.
struct TableColumn {
    QString name;
    FieldKind kind;
    bool key = false; // the table's integer primary key
};
std::vector<TableColumn> tableColumns(Connection& connection, const QString& table);

// The columns the X, condition, grouping and order lists offer (every one
// but date-time columns) and those the Y list offers (integer other than the
// key, and floating-point).
QStringList listedColumns(const std::vector<TableColumn>& columns);
QStringList numericColumns(const std::vector<TableColumn>& columns);

const QStringList& functions(); // COUNT, SUM, MIN, MAX, AVG
// The operators offered for a condition on `column`; nothing for a column
// whose class has no operators of its own (the list stays as it was).
std::optional<QStringList> operatorsFor(const TableColumn& column);

struct Choice {
    QString module{};
    QString x{};
    QString f1{};
    QString y{};
    QString f2{};
    QString conditionColumn{};
    QString conditionOperator{};
    QString conditionValue{};
    QString group{};
    QString order{};
    enum class Direction { None, Ascending, Descending } direction = Direction::None;
};

struct Statement {
    QString shown;          // the lines the user reads, the value as a literal
    QString sql;            // the same with the value as the parameter :value
    Dataset::Params params; // the bound value, when there is a condition
};

// Builds the statement, one part per line. Throws EDatabaseError for a
// module, column, function or operator that is none of those offered. An
// empty X or Y stays empty (the engine refuses the statement when it runs).
Statement build(Connection& connection, const Choice& choice);

// The values of `column` in `table` in row order, each once (letter case
// does not matter: the first one met is kept), as text.
QStringList distinctValues(Connection& connection, const QString& table, const QString& column);

// The mailto: link of "Submit command", its subject and body percent-encoded.
QString submitLink(const QString& address, const QString& name, const QString& sql);

} // namespace querymaker
