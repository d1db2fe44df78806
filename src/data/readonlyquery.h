#pragma once

#include "data/connection.h"
#include "data/dataset.h"
#include "data/rowstore.h"
#include "data/statement.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// SQL that a user stored or typed and that is meant only to read runs here:
// on a second connection to the same file that refuses every write
// ("pragma query_only=1"), after the engine has confirmed the statement
// returns rows and changes nothing (sqlite3_stmt_readonly). A stored report
// holding DELETE, UPDATE, INSERT, DDL or a pragma that writes is refused
// before anything runs.

// The query-only connection to the file the main connection has open. It is
// opened at its first use and again when the main connection has another
// file (after a restore or a new database).
class QueryOnlyConnection {
public:
    Connection& of(Connection& main);
    void close();

private:
    Connection connection_;
    QString path_;
};

// The file `connection` has open; empty for a database in memory.
QString databaseFileOf(const Connection& connection);

// How the engine writes `value` as a literal in SQL text (its quote()
// function): 'it''s' for text, 12.5 for a number, NULL.
QString sqlLiteral(Connection& connection, const Value& value);

// Prepares `sql` and binds `params` (named, with their prefix). Throws
// EDatabaseError "Only a query that reads rows can run here" unless the
// statement returns a result and the engine reports it read-only. A
// statement that reads one of `hiddenTables` (letter case does not matter)
// is refused by the engine while it is prepared ("not authorized").
Statement prepareReadOnly(Connection& connection, const QString& sql,
                          const Dataset::Params& params = {}, const QStringList& hiddenTables = {});

// Checks as prepareReadOnly(), then opens `dataset` on `sql` over
// `connection` (every row read).
void openReadOnly(Dataset& dataset, Connection& connection, const QString& sql,
                  const Dataset::Params& params = {}, const QStringList& hiddenTables = {});

// The table whose rows the result of `sql` shows, when edits of that result
// can be written back row by row: the statement only reads, every result
// column is a column of that one table under its own name, and the table's
// integer key ID is among them, so each row is found by its key. Nothing
// for any other statement.
std::optional<QString> keyedTableOf(Connection& connection, const QString& sql);

// The rows of a read-only statement, read in batches as a grid scrolls: the
// statement stays open on its connection between batches (holding that
// connection's read snapshot, so every batch belongs to the same state of
// the file) until the last row is read or the cursor goes.
class ResultCursor {
public:
    ResultCursor(Connection& connection, const QString& sql, const Dataset::Params& params = {},
                 const QStringList& hiddenTables = {});

    const std::vector<DatasetColumn>& columns() const { return columns_; }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    // Rows read so far.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    Value value(int row, int column) const {
        return RowStore::value(rows_[static_cast<std::size_t>(row)], columnCount(), column);
    }
    bool atEnd() const { return !statement_; }
    // Reads up to `count` more rows; returns how many were read. The
    // statement is released once its last row is read.
    int fetch(int count);
    void fetchAll();

private:
    std::optional<Statement> statement_;
    std::vector<DatasetColumn> columns_;
    // Rows packed as the dataset packs them: one allocation per row.
    std::unique_ptr<RowStore> store_ = std::make_unique<RowStore>();
    std::vector<const std::byte*> rows_;
};
