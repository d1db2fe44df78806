#include "data/connection.h"

#include "core/exceptions.h"

#include <sqlite3.h>

#include <utility>

Connection::~Connection() {
    close();
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

void Connection::open(const QString& path, OpenMode mode) {
    close();
    int flags = 0;
    switch (mode) {
    case OpenMode::ReadWrite:
        flags = SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::ReadWriteCreate:
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case OpenMode::ReadOnly:
        flags = SQLITE_OPEN_READONLY;
        break;
    }
    // One thread at a time uses a connection, so the engine's per-call
    // locking is not needed (it costs a fifth of a full table read).
    flags |= SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    db_ = db; // even on failure the handle carries the message and must be closed
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        close();
        throw ESQLDatabaseError(message);
    }
    try {
        if (mode == OpenMode::ReadOnly) {
            sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        } else {
            exec(QStringLiteral("pragma journal_mode=wal;"));
        }
        exec(QStringLiteral("pragma busy_timeout=500;"));
        exec(QStringLiteral("pragma foreign_keys = 1;"));
        Statement check = prepare(QStringLiteral("pragma foreign_keys;"));
        if (!check.step() || check.value(0).toInt64(0) != 1)
            throw EDatabaseError(QStringLiteral("Foreign keys could not be switched on"));
    } catch (...) {
        close();
        throw;
    }
}

void Connection::close() {
    if (db_) {
        // Statements are owned by their Statement objects; a still-living one
        // keeps the engine's handle until it is finalized (close_v2).
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

sqlite3* Connection::checkedHandle() const {
    if (!db_)
        throw EDatabaseError(QStringLiteral("Database not connected"));
    return db_;
}

void Connection::fail() const {
    throw ESQLDatabaseError(QString::fromUtf8(sqlite3_errmsg(db_)));
}

void Connection::exec(const QString& sql) {
    char* error = nullptr;
    const int rc =
        sqlite3_exec(checkedHandle(), sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message =
            error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw ESQLDatabaseError(message);
    }
}

Statement Connection::prepare(const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(checkedHandle(), utf8.constData(), static_cast<int>(utf8.size()) + 1,
                           &stmt, nullptr) != SQLITE_OK)
        fail();
    if (!stmt) // only blanks or comments
        throw EDatabaseError(QStringLiteral("Empty SQL statement"));
    return Statement(stmt);
}

std::int64_t Connection::dataVersion() {
    Statement s = prepare(QStringLiteral("pragma data_version;"));
    s.step();
    return s.value(0).toInt64(0);
}

std::int64_t Connection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(checkedHandle());
}

std::int64_t Connection::changes() const {
    return sqlite3_changes64(checkedHandle());
}

bool Connection::inTransaction() const {
    return sqlite3_get_autocommit(checkedHandle()) == 0;
}
