/*
 * Runs query texts that may only read. QueryOnlyConnection opens a second connection to the main
 * database's file, switches writing off and lets an authorizer judge each statement as it is
 * prepared. prepareReadOnly then refuses statements that return no columns or would write;
 * openReadOnly uses it to fill a dataset, and ResultCursor to read a result in batches.
 * keyedTableOf tells whether a query's rows map back to one table by its ID.
 */
#include "data/readonlyquery.h"

#include "core/exceptions.h"
#include "core/refusal.h"
#include "data/resultsize.h"

#include <sqlite3.h>

#include <limits>

QString databaseFileOf(const Connection& connection) {
    if (!connection.isOpen())
        return {};
    // SQLite gives an empty name for an in-memory or temporary database, which
    // QueryOnlyConnection::of then refuses.
    const char* name = sqlite3_db_filename(connection.handle(), "main");
    return name ? QString::fromUtf8(name) : QString();
}

namespace {

// Sets a switch of the connection and reads it back.
void configure(sqlite3* db, int option, int value) {
    // Starts at a value that is neither 0 nor 1, so a switch whose state is not reported back
    // counts as failed.
    int now = -1;
    if (sqlite3_db_config(db, option, value, &now) != SQLITE_OK || now != value)
        throw ESQLDatabaseError(
            QStringLiteral("The query connection could not be fenced (option %1)").arg(option));
}

} // namespace

Connection& QueryOnlyConnection::of(Connection& main, const QStringList& hiddenTables) {
    const QString path = databaseFileOf(main);
    if (path.isEmpty())
        throw EDatabaseError(QStringLiteral("The database has no file to read from"));
    // Upper case, sorted and without duplicates, so that equal sets compare equal: "log, USERS,
    // Log" and "users, LOG" both become LOG, USERS and keep the present connection.
    QStringList wanted;
    for (const QString& table : hiddenTables)
        wanted << table.toUpper();
    wanted.sort();
    wanted.removeDuplicates();
    if (connection_.isOpen() && path == path_ && wanted == hidden_)
        return connection_;
    // A new connection: none of the statements kept for other tables to
    // hide is used again.
    close();
    hidden_ = wanted;
    for (const QString& table : hidden_)
        hiddenUtf8_.push_back(table.toUtf8());
    connection_.open(path, Connection::OpenMode::ReadWrite);
    try {
        sqlite3* db = connection_.handle();
        configure(db, SQLITE_DBCONFIG_DEFENSIVE, 1);
        configure(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0);
        configure(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0);
        configure(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
        connection_.exec(QStringLiteral("pragma query_only=1;"));
        // The authorizer receives this object's address, so the object must stay where it is while
        // the connection is open.
        connection_.setAuthorizer(&QueryOnlyConnection::authorize, this);
    } catch (...) {
        close();
        throw;
    }
    // Set last, so a path is remembered only for a connection whose set-up succeeded.
    path_ = path;
    return connection_;
}

void QueryOnlyConnection::close() {
    connection_.close();
    path_.clear();
    hidden_.clear();
    hiddenUtf8_.clear();
}

bool QueryOnlyConnection::hidden(const char* table) const {
    for (const QByteArray& name : hiddenUtf8_)
        if (qstricmp(table, name.constData()) == 0)
            return true;
    return false;
}

// Consulted while a statement is prepared (also when the engine prepares it
// again after a schema change, and for the statement a pragma table function
// prepares when it is stepped).
int QueryOnlyConnection::authorize(void* self, int action, const char* first, const char* second,
                                   const char* /*database*/, const char* /*trigger*/) {
    const auto* fence = static_cast<const QueryOnlyConnection*>(self);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ: // first: the table
        // The column in second is not looked at: a hidden table is denied as a whole, and
        // preparing any statement that reads it fails.
        return first && !fence->hidden(first) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_FUNCTION: // second: the function
        // fts3_tokenizer('simple') gives an address of the process even with
        // the tokenizer switched off.
        return second && qstricmp(second, "fts3_tokenizer") != 0 &&
                       qstricmp(second, "load_extension") != 0
                   ? SQLITE_OK
                   : SQLITE_DENY;
    case SQLITE_PRAGMA: // first: the pragma, second: its argument
        // Only the plain form passes; data_version with an argument is denied.
        return first && !second && qstricmp(first, "data_version") == 0 ? SQLITE_OK : SQLITE_DENY;
    default:
        // Whatever is not listed above is denied, such as inserting, attaching a file or starting
        // a transaction.
        return SQLITE_DENY;
    }
}

// The engine's own quote() writes the literal: the text O'Brien becomes 'O''Brien' and a null
// becomes NULL.
QString sqlLiteral(Connection& connection, const Value& value) {
    Statement st = connection.prepare(QStringLiteral("SELECT quote(?1)"));
    st.bind(1, value);
    st.step();
    return st.value(0).toString();
}

Statement prepareReadOnly(Connection& connection, const QString& sql,
                          const Dataset::Params& params) {
    Statement st = connection.prepare(sql);
    // Both tests are needed. BEGIN counts as read-only but has no columns; INSERT ... RETURNING
    // has columns but writes.
    if (st.columnCount() == 0 || sqlite3_stmt_readonly(st.handle()) == 0)
        throw ERefused(QStringLiteral("Only a query that reads rows can run here"),
                       QByteArrayLiteral("msg_93"), QByteArrayLiteral("db_29"));
    for (const auto& [name, value] : params)
        st.bind(name, value);
    return st;
}

void openReadOnly(Dataset& dataset, Connection& connection, const QString& sql,
                  const Dataset::Params& params) {
    // The statement is prepared only for its checks and dropped at once. A refused text throws
    // here, before setSql, so the dataset keeps the statement it had.
    prepareReadOnly(connection, sql, params);
    dataset.setSql(sql, params);
    dataset.open(connection);
}

// SELECT ID, NAME FROM SITE gives SITE. A computed column has no origin, and ID AS KEY has a name
// other than its origin, so either gives no table, as do columns from two tables.
std::optional<QString> keyedTableOf(Connection& connection, const QString& sql) {
    Statement st = connection.prepare(sql);
    sqlite3_stmt* stmt = st.handle();
    const int n = sqlite3_column_count(stmt);
    if (n == 0 || sqlite3_stmt_readonly(stmt) == 0)
        return std::nullopt;
    QString table;
    bool hasKey = false;
    for (int c = 0; c < n; ++c) {
        const char* from = sqlite3_column_table_name(stmt, c);
        const char* origin = sqlite3_column_origin_name(stmt, c);
        const char* name = sqlite3_column_name(stmt, c);
        if (!from || !origin || !name || qstricmp(origin, name) != 0)
            return std::nullopt;
        const QString fromTable = QString::fromUtf8(from);
        if (c == 0)
            table = fromTable;
        else if (fromTable.compare(table, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        if (qstricmp(origin, "ID") != 0)
            continue;
        const char* type = nullptr;
        int primaryKey = 0;
        // A column called ID is not enough: it must be declared INTEGER and belong to the primary
        // key.
        if (sqlite3_table_column_metadata(
                connection.handle(), sqlite3_column_database_name(stmt, c), from, origin, &type,
                nullptr, nullptr, &primaryKey, nullptr) == SQLITE_OK &&
            primaryKey && type && qstricmp(type, "INTEGER") == 0)
            hasKey = true;
    }
    if (!hasKey)
        return std::nullopt;
    return table;
}

ResultCursor::ResultCursor(Connection& connection, const QString& sql,
                           const Dataset::Params& params)
    : statement_(prepareReadOnly(connection, sql, params)) {
    // Names and types are copied now because fetch drops the statement at the end of the result,
    // while the columns are still needed.
    const int n = statement_->columnCount();
    columns_.reserve(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        const QString type = statement_->columnDeclaredType(c);
        columns_.push_back({statement_->columnName(c), type, fieldKindFromDeclaredType(type)});
    }
}

// Returns the number of rows added, which can be count + 1. With count 100 and a longer result,
// the first call keeps 101 rows; the next steps over those and reads on. A result of exactly 100
// rows ends at the 101st step, and later calls return 0.
int ResultCursor::fetch(int count) {
    // A grid that asks for more rows while the events are handled during a
    // long read would run the statement inside itself.
    if (!statement_ || count <= 0 || fetching_)
        return 0;
    fetching_ = true;
    // Clears the flag on every way out, an exception included; otherwise one failed read would
    // block later fetches.
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{fetching_};
    // The statement was reset after the last batch: the rows read then are
    // passed over.
    for (int passed = 0; passed < rowCount(); ++passed) {
        if (!statement_->step()) {
            // This drops the statement itself, whereas the reset through the arrow at the end of
            // the batch only rewinds it for the next one.
            statement_.reset();
            return 0;
        }
    }
    int read = 0;
    // One row more than asked tells whether the result ends here.
    while (read <= count) {
        if (!statement_->step()) {
            statement_.reset();
            return read;
        }
        size_.add(statement_->handle(), columnCount());
        rows_.push_back(store_->pack(statement_->handle(), columnCount()));
        ++read;
    }
    // Rewinding between batches lets SQLite end the read, so a half-read result does not hold a
    // read transaction open.
    statement_->reset();
    return read;
}

void ResultCursor::fetchAll() {
    // One below the largest int, because fetch counts up to count + 1 and would overflow
    // otherwise.
    fetch(std::numeric_limits<int>::max() - 1);
}
