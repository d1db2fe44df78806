#include "data/readonlyquery.h"

#include "core/exceptions.h"

#include <sqlite3.h>

QString databaseFileOf(const Connection& connection) {
    if (!connection.isOpen())
        return {};
    const char* name = sqlite3_db_filename(connection.handle(), "main");
    return name ? QString::fromUtf8(name) : QString();
}

Connection& QueryOnlyConnection::of(Connection& main) {
    const QString path = databaseFileOf(main);
    if (path.isEmpty())
        throw EDatabaseError(QStringLiteral("The database has no file to read from"));
    if (!connection_.isOpen() || path != path_) {
        connection_.close();
        connection_.open(path, Connection::OpenMode::ReadWrite);
        try {
            connection_.exec(QStringLiteral("pragma query_only=1;"));
        } catch (...) {
            connection_.close();
            throw;
        }
        path_ = path;
    }
    return connection_;
}

void QueryOnlyConnection::close() {
    connection_.close();
    path_.clear();
}

namespace {

// Denies reading the tables a user may not see; consulted while a statement
// is prepared.
int denyHidden(void* hidden, int action, const char* table, const char*, const char*, const char*) {
    if (action == SQLITE_READ && table) {
        const auto& names = *static_cast<const QStringList*>(hidden);
        if (names.contains(QString::fromUtf8(table), Qt::CaseInsensitive))
            return SQLITE_DENY;
    }
    return SQLITE_OK;
}

// Prepares the text once more outside the connection's statement cache (a
// kept statement was checked for whoever prepared it first) with the
// authorizer in place; the engine refuses it when it reads a hidden table.
void checkHidden(Connection& connection, const QString& sql, const QStringList& hiddenTables) {
    sqlite3* db = connection.handle();
    sqlite3_set_authorizer(db, denyHidden, const_cast<QStringList*>(&hiddenTables));
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()) + 1, &stmt, nullptr);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw ESQLDatabaseError(message, rc);
}

} // namespace

QString sqlLiteral(Connection& connection, const Value& value) {
    Statement st = connection.prepare(QStringLiteral("SELECT quote(?1)"));
    st.bind(1, value);
    st.step();
    return st.value(0).toString();
}

Statement prepareReadOnly(Connection& connection, const QString& sql, const Dataset::Params& params,
                          const QStringList& hiddenTables) {
    if (!hiddenTables.isEmpty())
        checkHidden(connection, sql, hiddenTables);
    Statement st = connection.prepare(sql);
    if (st.columnCount() == 0 || sqlite3_stmt_readonly(st.handle()) == 0)
        throw EDatabaseError(QStringLiteral("Only a query that reads rows can run here"));
    for (const auto& [name, value] : params)
        st.bind(name, value);
    return st;
}

void openReadOnly(Dataset& dataset, Connection& connection, const QString& sql,
                  const Dataset::Params& params, const QStringList& hiddenTables) {
    prepareReadOnly(connection, sql, params, hiddenTables);
    dataset.setSql(sql, params);
    dataset.open(connection);
}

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
                           const Dataset::Params& params, const QStringList& hiddenTables)
    : statement_(prepareReadOnly(connection, sql, params, hiddenTables)) {
    const int n = statement_->columnCount();
    columns_.reserve(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        const QString type = statement_->columnDeclaredType(c);
        columns_.push_back({statement_->columnName(c), type, fieldKindFromDeclaredType(type)});
    }
}

int ResultCursor::fetch(int count) {
    int read = 0;
    while (statement_ && read < count) {
        if (!statement_->step()) {
            statement_.reset();
            break;
        }
        rows_.push_back(store_->pack(statement_->handle(), columnCount()));
        ++read;
    }
    return read;
}

void ResultCursor::fetchAll() {
    while (!atEnd())
        fetch(1024);
}
