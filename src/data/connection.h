#pragma once

#include "data/statement.h"
#include "data/writelog.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

struct sqlite3;

// The one handle to a database file. open() prepares the connection as the
// program needs it: write-ahead logging, a 500 ms wait for another
// connection's lock, and enforced links between tables. Errors of the engine
// throw ESQLDatabaseError with the engine's own message. A connection and its
// statements are used by one thread at a time; a worker opens its own.
//
// A connection keeps writing to the file it opened even when that file is
// deleted, moved or replaced at its path meanwhile, and whatever it then
// writes is lost. So it remembers which file it opened (device and inode)
// and refuses to write once the path names another file or none: a
// transaction does not begin, and a commit (also of a single statement) is
// turned back. The error is ESQLDatabaseError with SQLITE_READONLY_DBMOVED.
class Connection {
public:
    // How long a statement waits for another connection's lock before it
    // fails as busy.
    static constexpr int kBusyTimeoutMs = 500;
    // The engine's page cache of a connection: a vehicle's records and the
    // lists a page shows stay in memory between clicks instead of being read
    // from the file again (the engine's default of 2 MB holds less than one
    // pick of a large fleet). Kept while no other connection commits.
    static constexpr const char* kPageCachePragma = "pragma cache_size = -16384;";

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

    // Opens `path`, sets the busy wait (kBusyTimeoutMs) before anything
    // else, then runs "pragma journal_mode=wal;" (not in ReadOnly mode; on a
    // network share "pragma journal_mode=delete;" instead, see
    // data/filesystem.h; a file kept busy past the wait stays in its mode)
    // and "pragma foreign_keys = 1;" in this order, and sizes the page
    // cache (kPageCachePragma). Throws EDatabaseError when foreign keys do not
    // read back as on; a failed step leaves the connection closed. An existing file of 0 bytes is
    // refused (ESQLDatabaseError, SQLITE_NOTADB) unless the mode creates: the engine would take it
    // for a new database and write one into it. A file the open creates gets owner-only access
    // (0600), and with it the engine's -wal and -shm files, which take the database file's mode.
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

    // What this connection has written (see WriteLog); lives as long as the
    // connection object.
    WriteLog& writes() { return *writes_; }
    const WriteLog& writes() const { return *writes_; }
    // The tables a statement reads (upper-case, views resolved into their
    // tables), as the engine names them while preparing it; empty for a
    // statement that does not prepare. Kept per text until the close.
    const QStringList& tablesReadBy(const QString& sql);
    // The authorizer consulted while every statement is prepared (see
    // sqlite3_set_authorizer); null for none.
    using Authorizer = int (*)(void*, int, const char*, const char*, const char*, const char*);
    void setAuthorizer(Authorizer authorizer, void* context);

    // Throws ESQLDatabaseError (SQLITE_READONLY_DBMOVED) when the file at the
    // opened path is no longer the file this connection opened. Nothing is
    // checked for a database without a file (":memory:").
    void checkSameFile() const;

    sqlite3* handle() const { return db_; }
    // Counts the opens of this connection: what was read from one open file
    // says nothing of the next, even of the same path.
    std::uint64_t opens() const { return opens_; }
    // Prepared statements kept for their next use (see StatementCache).
    std::size_t keptStatements() const { return statements_ ? statements_->size() : 0; }

    // The file lies on a network share (the rollback journal is asked for).
    bool onNetworkShare() const { return networkShare_; }
    // The journal mode in force: "wal", "delete", "memory" ...
    QString journalMode();

private:
    struct FileId {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool known = false;
    };

    sqlite3* checkedHandle() const;
    [[noreturn]] void fail() const;
    [[noreturn]] void failMoved() const;
    bool sameFile() const;
    void watchFile();
    void useJournal(const QString& mode);
    static int beforeCommit(void* connection);
    void installHooks();

    sqlite3* db_ = nullptr;
    // The prepared statements kept for their next use; the statements made
    // here hold it weakly, so those that outlive the connection finalize.
    std::shared_ptr<StatementCache> statements_;
    FileId file_;
    bool moved_ = false; // a commit was turned back because the file is gone
    bool networkShare_ = false;
    std::uint64_t opens_ = 0;
    std::unique_ptr<WriteLog> writes_ = std::make_unique<WriteLog>();
    QHash<QString, QStringList> tablesRead_;
    Authorizer authorizer_ = nullptr;
    void* authorizerContext_ = nullptr;
};

// Throws the engine's last error on `db` with `message`: its extended
// result, the file of the connection and the system's error number.
[[noreturn]] void throwEngineError(sqlite3* db, const QString& message);

// Throws the error of a write refused because the database file was moved or
// deleted while it was open (the connection's commit check turned the commit
// into a rollback).
[[noreturn]] void throwDatabaseMoved(sqlite3* db);
