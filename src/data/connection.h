#pragma once

#include "data/statement.h"

#include <QString>

#include <cstdint>

struct sqlite3;

// The one handle to a database file. open() prepares the connection as the
// program needs it: write-ahead logging, a 500 ms wait for another
// connection's lock, and enforced links between tables. Errors of the engine
// throw ESQLDatabaseError with the engine's own message. A connection and its
// statements are used by one thread at a time; a worker opens its own.
class Connection {
public:
    enum class OpenMode {
        ReadWrite,       // an existing file
        ReadWriteCreate, // creates the file when it is missing (tools, tests)
        ReadOnly,        // an untrusted file: read-only, defensive, nothing written
    };

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;

    // Opens `path` and runs "pragma journal_mode=wal;" (not in ReadOnly
    // mode), "pragma busy_timeout=500;" and "pragma foreign_keys = 1;" in this
    // order. Throws EDatabaseError when foreign keys do not read back as on;
    // a failed step leaves the connection closed.
    void open(const QString& path, OpenMode mode = OpenMode::ReadWrite);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Runs SQL without a result (one or more statements).
    void exec(const QString& sql);
    Statement prepare(const QString& sql);

    // "pragma data_version": changes only when another connection commits.
    std::int64_t dataVersion();
    std::int64_t lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t changes() const;
    // True inside BEGIN ... COMMIT.
    bool inTransaction() const;

    sqlite3* handle() const { return db_; }

private:
    sqlite3* checkedHandle() const;
    [[noreturn]] void fail() const;

    sqlite3* db_ = nullptr;
};
