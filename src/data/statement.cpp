/*
 * Runs SQL through prepared SQLite statements and reuses them from one use to the next. A
 * Statement owns its handle and refers to the cache weakly, so release() can tell whether to hand
 * the handle back or finalize it. A caller binds values, then calls step() and reads the columns
 * while it returns true; reset() must come before values are bound again. Errors from binding by
 * index and from stepping end in fail(), which throws.
 */
#include "data/statement.h"

#include "core/exceptions.h"
#include "data/connection.h"

#include <sqlite3.h>

StatementCache::~StatementCache() {
    clear();
}

// Searches from the newest entry back, so of several statements kept for one text the last kept is
// taken. The entry leaves the deque, and the caller then owns the handle.
sqlite3_stmt* StatementCache::take(const QByteArray& sql) {
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
        if (it->first == sql) {
            sqlite3_stmt* stmt = it->second;
            // base() points one element past the reverse iterator's own, hence the std::next. The
            // erase invalidates `it`, so the handle is read before it.
            kept_.erase(std::next(it).base());
            return stmt;
        }
    }
    return nullptr;
}

// Takes ownership of the handle. One text may be kept several times; the 65th entry pushes out and
// finalizes the front one.
void StatementCache::keep(QByteArray sql, sqlite3_stmt* stmt) {
    kept_.emplace_back(std::move(sql), stmt);
    if (kept_.size() > Capacity) {
        sqlite3_finalize(kept_.front().second);
        kept_.pop_front();
    }
}

void StatementCache::clear() {
    for (const auto& [sql, stmt] : kept_)
        sqlite3_finalize(stmt);
    kept_.clear();
}

Statement::Statement(sqlite3_stmt* stmt, std::weak_ptr<StatementCache> cache, QByteArray sql)
    : stmt_(stmt), cache_(std::move(cache)), sql_(std::move(sql)) {}

Statement::~Statement() {
    release();
}

// The source is left with a null handle, so its destructor releases nothing.
Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), cache_(std::move(other.cache_)),
      sql_(std::move(other.sql_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        release();
        stmt_ = std::exchange(other.stmt_, nullptr);
        cache_ = std::move(other.cache_);
        sql_ = std::move(other.sql_);
    }
    return *this;
}

// A statement whose connection still keeps a cache goes back to it, reset
// (which ends its read) and without its bindings; any other is finalized.
void Statement::release() noexcept {
    if (!stmt_)
        return;
    // The locked pointer keeps the cache alive until keep() returns. Without an SQL text there is
    // no key to find the statement by, so it is finalized.
    if (const std::shared_ptr<StatementCache> cache = cache_.lock(); cache && !sql_.isEmpty()) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        cache->keep(std::move(sql_), stmt_);
    } else {
        sqlite3_finalize(stmt_);
    }
    stmt_ = nullptr;
}

// Reads the error of the connection's latest call, so it must run before another call on that
// connection. The extended code is needed because the primary code is the same for every kind of
// constraint.
void Statement::fail() const {
    sqlite3* db = sqlite3_db_handle(stmt_);
    const int code = sqlite3_extended_errcode(db);
    // The only commit check is the connection's test that its file is still
    // the one at its path.
    if (code == SQLITE_CONSTRAINT_COMMITHOOK)
        throwDatabaseMoved(db);
    throwEngineError(db, QString::fromUtf8(sqlite3_errmsg(db)));
}

void Statement::bind(int index, const Value& value) {
    sqlite3_stmt* s = stmt_;
    int rc = SQLITE_OK;
    switch (value.type()) {
    case Value::Type::Null:
        rc = sqlite3_bind_null(s, index);
        break;
    case Value::Type::Integer:
        rc = sqlite3_bind_int64(s, index, value.integer());
        break;
    case Value::Type::Real:
        rc = sqlite3_bind_double(s, index, value.real());
        break;
    case Value::Type::Text:
        // bindText() checks its own result, so the test after the switch is not needed here.
        bindText(index, value.text().toUtf8());
        return;
    case Value::Type::Blob: {
        const QByteArray& bytes = value.blob();
        // A zero-length blob is still a blob, not NULL: give a non-null pointer.
        rc = sqlite3_bind_blob64(s, index, bytes.isEmpty() ? "" : bytes.constData(),
                                 static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        fail();
}

void Statement::bindText(int index, QByteArrayView utf8) {
    // An empty view may have no data pointer; text of no bytes is still text.
    if (sqlite3_bind_text64(stmt_, index, utf8.isEmpty() ? "" : utf8.data(),
                            static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        fail();
}

void Statement::bind(QAnyStringView name, const Value& value) {
    const QByteArray utf8 = name.toString().toUtf8();
    const int index = sqlite3_bind_parameter_index(stmt_, utf8.constData());
    if (index == 0)
        throw EDatabaseError(QStringLiteral("Parameter \"%1\" not found").arg(name.toString()));
    bind(index, value);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail();
}

void Statement::reset() {
    // sqlite3_reset repeats the error of the last step; that one was reported
    // by step() already.
    sqlite3_reset(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QString Statement::columnDeclaredType(int column) const {
    return QString::fromUtf8(sqlite3_column_decltype(stmt_, column));
}

Value Statement::value(int column) const {
    sqlite3_stmt* s = stmt_;
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER:
        return Value(static_cast<std::int64_t>(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(s, column));
    case SQLITE_TEXT: {
        // The pointer is fetched before the length, since fetching the text may convert it. The
        // bytes are copied because the next step or reset invalidates them.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return Value(QString::fromUtf8(text, sqlite3_column_bytes(s, column)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, column));
        return Value(QByteArray(bytes, sqlite3_column_bytes(s, column)));
    }
    default:
        return Value();
    }
}
