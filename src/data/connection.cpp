/*
 * Wraps one SQLite handle from opening to closing and turns the engine's failures into exceptions.
 * open() checks the file, opens it, sets the busy wait, the journal and foreign keys, and finishes
 * by remembering the file's device and inode and installing the hooks. From then on the commit
 * hook compares that identity with the path before a write is committed; a mismatch sets moved_,
 * and fail() and exec() use that flag to tell a moved database from an ordinary constraint error.
 * prepare() serves statement texts from a cache that close() empties before it lets go of the
 * handle. The hooks hold the object's address, so both move operations install them again.
 */
#include "data/connection.h"

#include "core/exceptions.h"
#include "data/filesystem.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/stat.h>

#include <optional>
#include <utility>

namespace {

// The file at `path` as the system names it; nullopt when there is none.
std::optional<struct stat> fileAt(const char* path) {
    struct stat info {};
    // An in-memory database has a null or empty file name; it gives nullopt here, so watchFile()
    // leaves the identity unknown and sameFile() lets its commits pass.
    if (!path || !*path || ::stat(path, &info) != 0)
        return std::nullopt;
    return info;
}

} // namespace

Connection::~Connection() {
    close();
}

Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), statements_(std::move(other.statements_)),
      file_(std::exchange(other.file_, {})), moved_(std::exchange(other.moved_, false)),
      networkShare_(std::exchange(other.networkShare_, false)) {
    // Swapped rather than moved: the other object keeps a valid WriteLog, which its writes()
    // dereferences without a check.
    writes_.swap(other.writes_);
    tablesRead_.swap(other.tablesRead_);
    authorizer_ = std::exchange(other.authorizer_, nullptr);
    authorizerContext_ = std::exchange(other.authorizerContext_, nullptr);
    // The engine calls back with the object's address, which has changed.
    if (db_)
        installHooks();
}

Connection& Connection::operator=(Connection&& other) noexcept {
    // Without this test an assignment to itself would close the very handle it is about to take
    // over.
    if (this != &other) {
        // The connection's own handle is closed first, while writes_ is still the log attached to
        // it; after the swap the wrong log would be detached.
        close();
        db_ = std::exchange(other.db_, nullptr);
        statements_ = std::move(other.statements_);
        file_ = std::exchange(other.file_, {});
        moved_ = std::exchange(other.moved_, false);
        networkShare_ = std::exchange(other.networkShare_, false);
        writes_.swap(other.writes_);
        tablesRead_.swap(other.tablesRead_);
        authorizer_ = std::exchange(other.authorizer_, nullptr);
        authorizerContext_ = std::exchange(other.authorizerContext_, nullptr);
        if (db_)
            installHooks();
    }
    return *this;
}

void Connection::open(const QString& path, OpenMode mode) {
    close();
    // Counted before anything can fail, so a refused opening also changes the number.
    ++opens_;
    const QByteArray fileName = QFile::encodeName(path);
    // Looked up before the engine opens the path, because afterwards a file it has just created
    // could not be told from one that was there. The chmod further down depends on this answer.
    const std::optional<struct stat> existing = fileAt(fileName.constData());
    if (existing && S_ISREG(existing->st_mode) && existing->st_size == 0 &&
        mode != OpenMode::ReadWriteCreate)
        throw ESQLDatabaseError(
            QStringLiteral("The file %1 is empty (0 bytes): it holds no database and was not "
                           "opened.")
                .arg(path),
            SQLITE_NOTADB);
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
    // The engine takes file names in UTF-8 on every platform, while stat and chmod use the
    // system's own encoding from encodeName.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    db_ = db; // even on failure the handle carries the message and must be closed
    statements_ = std::make_shared<StatementCache>();
    if (rc != SQLITE_OK) {
        // Message and code are copied out before close(), which gives up the handle they are read
        // from. Without a handle only the plain result of the open is left to report.
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        close();
        throw ESQLDatabaseError(message, code);
    }
    // The engine has created the file by now, before its -wal and -shm.
    if (!existing && mode == OpenMode::ReadWriteCreate)
        ::chmod(fileName.constData(), S_IRUSR | S_IWUSR);
    // Before the first statement: even reading the journal mode waits out
    // another workstation's brief lock instead of failing at once.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Whatever fails from here on closes the connection before the error is passed on, so a caller
    // finds it either fully set up or closed.
    try {
        // Setting the journal mode can write to the file, so a read-only opening leaves it alone.
        // Instead, the defensive setting forbids SQL that could damage the file's structure, and
        // the schema's own views and triggers may not call functions that are not marked harmless.
        if (mode == OpenMode::ReadOnly) {
            sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        } else {
            networkShare_ =
                fileSystemProbe().kindOf(QFileInfo(path).absolutePath()) == FileSystemKind::Network;
            useJournal(networkShare_ ? QStringLiteral("delete") : QStringLiteral("wal"));
        }
        exec(QStringLiteral("pragma foreign_keys = 1;"));
        exec(QString::fromLatin1(kPageCachePragma));
        Statement check = prepare(QStringLiteral("pragma foreign_keys;"));
        if (!check.step() || check.value(0).toInt64(0) != 1)
            throw EDatabaseError(QStringLiteral("Foreign keys could not be switched on"));
    } catch (...) {
        close();
        throw;
    }
    watchFile();
}

// On a network share the rollback journal, elsewhere the write-ahead log.
// A file that other connections keep busy past the wait cannot be switched
// now; it stays in the mode it has (journalMode() shows it), which works as
// well, and a later opening switches it.
void Connection::useJournal(const QString& mode) {
    try {
        exec(QStringLiteral("pragma journal_mode=%1;").arg(mode));
    } catch (const ESQLDatabaseError& e) {
        // The low byte of an extended result is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and
        // 517 & 0xFF gives 5, SQLITE_BUSY.
        const int primary = e.resultCode() & 0xFF;
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
            throw;
    }
}

QString Connection::journalMode() {
    Statement st = prepare(QStringLiteral("pragma journal_mode;"));
    return st.step() ? st.value(0).toString().toLower() : QString();
}

void Connection::close() {
    // May be called on a closed connection; then just the fields below are reset. The hooks are
    // taken off while the handle is still valid, and the kept statements are finalized before the
    // close, since the engine would otherwise keep the handle alive for them.
    if (db_) {
        // Statements are owned by their Statement objects; a still-living one
        // keeps the engine's handle until it is finalized (close_v2).
        sqlite3_commit_hook(db_, nullptr, nullptr);
        writes_->detach(db_);
        statements_.reset(); // finalizes what it keeps
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    file_ = {};
    moved_ = false;
    networkShare_ = false;
    // The lists belong to the schema of the file just closed. The authorizer goes with the handle
    // too, so it has to be set again after every open().
    tablesRead_.clear();
    authorizer_ = nullptr;
    authorizerContext_ = nullptr;
}

void Connection::watchFile() {
    file_ = {};
    // The engine's own name for the file is absolute, so a later change of the working directory
    // does not mislead the comparison in sameFile().
    if (const auto info = fileAt(sqlite3_db_filename(db_, "main"))) {
        file_.device = static_cast<std::uint64_t>(info->st_dev);
        file_.inode = static_cast<std::uint64_t>(info->st_ino);
        file_.known = true;
    }
    installHooks();
}

void Connection::installHooks() {
    // The engine stores the bare address of this object, so it must not change or end while the
    // hook is installed; the move operations and close() see to that.
    sqlite3_commit_hook(db_, &Connection::beforeCommit, this);
    writes_->attach(db_);
}

bool Connection::sameFile() const {
    // With no identity to compare, the answer is yes: nothing is refused for a database without a
    // file.
    if (!file_.known || !db_)
        return true;
    const auto info = fileAt(sqlite3_db_filename(db_, "main"));
    // Both numbers must match, because an inode number is unique only within its device. A path
    // that names no file counts as a different file.
    return info && static_cast<std::uint64_t>(info->st_dev) == file_.device &&
           static_cast<std::uint64_t>(info->st_ino) == file_.inode;
}

// Called by the engine before it commits a write; a non-zero result turns
// the commit into a rollback.
int Connection::beforeCommit(void* connection) {
    auto* self = static_cast<Connection*>(connection);
    // The write log is told of the commit only after the file has passed the check, so a commit
    // turned back here is not announced to it.
    if (self->sameFile()) {
        self->writes_->committing();
        return 0;
    }
    // The engine reports the rollback merely as a constraint error; this flag lets fail() and
    // exec() give the real reason. It stays set until the connection is closed.
    self->moved_ = true;
    return 1;
}

void Connection::checkSameFile() const {
    if (!sameFile())
        failMoved();
}

void Connection::failMoved() const {
    throwDatabaseMoved(db_);
}

void throwEngineError(sqlite3* db, const QString& message) {
    const char* name = sqlite3_db_filename(db, "main");
    // Result code and system error are read from the handle's last call, so no other engine call
    // on this handle may come between the failure and this one.
    throw ESQLDatabaseError(message, sqlite3_extended_errcode(db),
                            QString::fromUtf8(name ? name : ""), sqlite3_system_errno(db));
}

void throwDatabaseMoved(sqlite3* db) {
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    throw ESQLDatabaseError(
        QStringLiteral("The database file %1 was moved or deleted while the program was running; "
                       "nothing was saved. The program must be restarted.")
            .arg(QString::fromUtf8(name ? name : "")),
        SQLITE_READONLY_DBMOVED);
}

sqlite3* Connection::checkedHandle() const {
    if (!db_)
        throw EDatabaseError(QStringLiteral("Database not connected"));
    return db_;
}

void Connection::fail() const {
    // Both conditions are needed: the flag outlives the commit that set it, and later errors with
    // another code must keep their own message.
    const int code = sqlite3_extended_errcode(db_);
    if (moved_ && code == SQLITE_CONSTRAINT_COMMITHOOK)
        failMoved();
    throwEngineError(db_, QString::fromUtf8(sqlite3_errmsg(db_)));
}

void Connection::exec(const QString& sql) {
    char* error = nullptr;
    const int rc =
        sqlite3_exec(checkedHandle(), sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The engine allocated the text, so it is copied before it is freed. Statements ahead of
        // the failing one have already run.
        const QString message =
            error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        const int code = sqlite3_extended_errcode(db_);
        if (moved_ && code == SQLITE_CONSTRAINT_COMMITHOOK)
            failMoved();
        throwEngineError(db_, message);
    }
}

Statement Connection::prepare(const QString& sql) {
    QByteArray utf8 = sql.toUtf8();
    sqlite3* db = checkedHandle();
    if (statements_) {
        if (sqlite3_stmt* kept = statements_->take(utf8))
            return Statement(kept, statements_, std::move(utf8));
    }
    sqlite3_stmt* stmt = nullptr;
    // The length includes the closing zero, which spares the engine a copy of the text. Only the
    // first statement of the text is compiled.
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()) + 1, &stmt,
                           nullptr) != SQLITE_OK)
        fail();
    if (!stmt) // only blanks or comments
        throw EDatabaseError(QStringLiteral("Empty SQL statement"));
    return Statement(stmt, statements_, std::move(utf8));
}

namespace {

// Collects the tables a statement reads while it is prepared, and asks the
// connection's own authorizer, when it has one, as before.
struct ReadCollector {
    Connection::Authorizer authorizer;
    void* context;
    QStringList tables;

    static int collect(void* self, int action, const char* first, const char* second,
                       const char* database, const char* trigger) {
        auto* collector = static_cast<ReadCollector*>(self);
        // The engine reports a read for each column, with the table's name first, so the same
        // table arrives several times and is kept once.
        if (action == SQLITE_READ && first) {
            const QString table = QString::fromUtf8(first).toUpper();
            if (!collector->tables.contains(table))
                collector->tables << table;
        }
        // The connection's own authorizer still decides, so a text it denies fails to prepare here
        // as it would in prepare().
        return collector->authorizer ? collector->authorizer(collector->context, action, first,
                                                             second, database, trigger)
                                     : SQLITE_OK;
    }
};

} // namespace

const QStringList& Connection::tablesReadBy(const QString& sql) {
    // The result refers into the hash: a later call with a new text may move it, and close() or
    // setAuthorizer() clears it. A caller that needs the list longer copies it.
    const auto known = tablesRead_.constFind(sql);
    if (known != tablesRead_.cend())
        return *known;
    sqlite3* db = checkedHandle();
    ReadCollector collector{authorizer_, authorizerContext_, {}};
    sqlite3_set_authorizer(db, &ReadCollector::collect, &collector);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // A text that does not prepare may have reported some tables before it failed; the partial
    // list is dropped, and the empty one is kept for that text.
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()) + 1, &stmt,
                           nullptr) != SQLITE_OK)
        collector.tables.clear();
    sqlite3_finalize(stmt);
    // The collector lives on this stack frame, so the connection's own authorizer, or none, must
    // be back in place before returning.
    sqlite3_set_authorizer(db, authorizer_, authorizerContext_);
    collector.tables.sort();
    return *tablesRead_.insert(sql, collector.tables);
}

void Connection::setAuthorizer(Authorizer authorizer, void* context) {
    if (sqlite3_set_authorizer(checkedHandle(), authorizer, context) != SQLITE_OK)
        fail();
    // Noted only once the engine has accepted it, because tablesReadBy() restores the authorizer
    // from these fields. The lists gathered so far are dropped, as another authorizer may let
    // other texts prepare.
    authorizer_ = authorizer;
    authorizerContext_ = context;
    tablesRead_.clear();
}

std::int64_t Connection::dataVersion() {
    // The number means something only beside an earlier one read on this same connection.
    Statement s = prepare(QStringLiteral("pragma data_version;"));
    s.step();
    return s.value(0).toInt64(0);
}

std::int64_t Connection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(checkedHandle());
}

std::int64_t Connection::changes() const {
    // Rows changed by triggers or by cascading links are not counted.
    return sqlite3_changes64(checkedHandle());
}

bool Connection::inTransaction() const {
    // The engine is asked instead of counting BEGINs, since some errors, a full disk among them,
    // can roll the transaction back by themselves.
    return sqlite3_get_autocommit(checkedHandle()) == 0;
}
