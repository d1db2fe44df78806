#pragma once

#include "data/connection.h"
#include "data/dataset.h"
#include "data/resultsize.h"
#include "data/rowstore.h"
#include "data/statement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// SQL that a user stored or typed and that is meant only to read runs here:
// on a second connection to the same file that SQLite itself fences, and
// only after the engine has confirmed the statement returns rows and changes
// nothing (sqlite3_stmt_readonly). A stored report holding DELETE, UPDATE,
// INSERT, DDL or a pragma is refused before anything runs.

// The query-only connection to the file the main connection has open. It is
// opened at its first use and again when the main connection has another
// file (after a restore or a new database) or the tables to hide change.
//
// The fence, set once at the open: "pragma query_only=1", defensive mode,
// no extension loading, no fts3 tokenizer, an untrusted schema, and an
// authorizer that lets a statement only select, read and call functions.
// It refuses, while the statement is prepared ("not authorized"), every
// write (also of temporary tables), schema change, ATTACH and DETACH,
// pragma, transaction, savepoint, ANALYZE and REINDEX, the functions
// fts3_tokenizer and load_extension, and any read of a hidden table. The
// one pragma let through is reading data_version, which datasets opened here
// ask for.
class QueryOnlyConnection {
public:
    QueryOnlyConnection() = default;
    // The authorizer holds the object's address.
    QueryOnlyConnection(const QueryOnlyConnection&) = delete;
    QueryOnlyConnection& operator=(const QueryOnlyConnection&) = delete;

    // The connection for a user who may not read `hiddenTables` (letter
    // case does not matter). Statements the connection keeps were prepared
    // for the same tables: the connection is opened anew when they change.
    Connection& of(Connection& main, const QStringList& hiddenTables = {});
    void close();

private:
    static int authorize(void* self, int action, const char* first, const char* second,
                         const char* database, const char* trigger);
    bool hidden(const char* table) const;

    Connection connection_;
    QString path_;
    QStringList hidden_; // upper case, sorted
    std::vector<QByteArray> hiddenUtf8_;
};

// The file `connection` has open; empty for a database in memory.
QString databaseFileOf(const Connection& connection);

// How the engine writes `value` as a literal in SQL text (its quote()
// function): 'it''s' for text, 12.5 for a number, NULL.
QString sqlLiteral(Connection& connection, const Value& value);

// Prepares `sql` and binds `params` (named, with their prefix). Refuses
// (ERefused db_29, "Only a query that reads rows can run here") unless the
// statement returns a result and the engine reports it read-only.
Statement prepareReadOnly(Connection& connection, const QString& sql,
                          const Dataset::Params& params = {});

// Checks as prepareReadOnly(), then opens `dataset` on `sql` over
// `connection` (every row read).
void openReadOnly(Dataset& dataset, Connection& connection, const QString& sql,
                  const Dataset::Params& params = {});

// The table whose rows the result of `sql` shows, when edits of that result
// can be written back row by row: the statement only reads, every result
// column is a column of that one table under its own name, and the table's
// integer key ID is among them, so each row is found by its key. Nothing
// for any other statement.
std::optional<QString> keyedTableOf(Connection& connection, const QString& sql);

// The rows of a read-only statement, read in batches as a grid scrolls. No
// read stays open between batches: an open statement holds a lock on a file
// kept with the rollback journal (a network share), and on one kept with the
// write-ahead log it holds the log from being checkpointed, while the window
// waits for the user. So each batch runs the statement again and passes
// over the rows read before: what another workstation wrote meanwhile may be
// in a later batch.
class ResultCursor {
public:
    ResultCursor(Connection& connection, const QString& sql, const Dataset::Params& params = {});

    const std::vector<DatasetColumn>& columns() const { return columns_; }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    // Rows read so far.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    Value value(int row, int column) const {
        return RowStore::value(rows_[static_cast<std::size_t>(row)], columnCount(), column);
    }
    bool atEnd() const { return !statement_; }
    // Reads up to `count` more rows (one more when it is there, to know the
    // end); returns how many were read. The statement is reset before this
    // returns, and released once its last row is read.
    int fetch(int count);
    // Reads the rest in one run of the statement.
    void fetchAll();

private:
    std::optional<Statement> statement_;
    bool fetching_ = false; // a fetch asked for while one runs gets nothing
    ResultSize size_{ResultSize::kUserLimit};
    std::vector<DatasetColumn> columns_;
    // Rows packed as the dataset packs them: one allocation per row.
    std::unique_ptr<RowStore> store_ = std::make_unique<RowStore>();
    std::vector<const std::byte*> rows_;
};
