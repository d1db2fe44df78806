#pragma once

#include "data/value.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <deque>
#include <memory>
#include <utility>

struct sqlite3_stmt;

// The prepared statements a connection keeps for their next use: preparing
// costs more than running most of the short statements a save runs. A
// statement is kept reset and without bindings, for its SQL text; the
// least recently kept go first once Capacity are kept.
class StatementCache {
public:
    static constexpr std::size_t Capacity = 64;

    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A kept statement of that text, handed over; nullptr when none is kept.
    sqlite3_stmt* take(const QByteArray& sql);
    // Keeps a statement (reset, bindings cleared) for its text.
    void keep(QByteArray sql, sqlite3_stmt* stmt);
    // Finalizes every kept statement.
    void clear();
    std::size_t size() const { return kept_.size(); }

private:
    std::deque<std::pair<QByteArray, sqlite3_stmt*>> kept_;
};

// One prepared statement. Made by Connection::prepare(); when it goes, it is
// handed back to its connection's cache, or finalized when the connection
// is closed or keeps no cache. Errors of the engine throw ESQLDatabaseError
// with the engine's own message.
class Statement {
public:
    explicit Statement(sqlite3_stmt* stmt, std::weak_ptr<StatementCache> cache = {},
                       QByteArray sql = {});
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in the SQL text.
    void bind(int index, const Value& value);
    // `name` with its prefix, as written in the SQL: ":vehicle", "?1".
    void bind(QAnyStringView name, const Value& value);
    // Binds text given as its UTF-8 bytes, taken as they are, also when they
    // are not valid UTF-8 (text another program stored).
    void bindText(int index, QByteArrayView utf8);

    // Runs to the next row: true when a row is there, false when done.
    bool step();
    // Back to the start; the bound values stay.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // The declared type word of the column the result comes from; empty for
    // expressions.
    QString columnDeclaredType(int column) const;
    // The value of the current row in its storage class.
    Value value(int column) const;

    sqlite3_stmt* handle() const { return stmt_; }

private:
    [[noreturn]] void fail() const;
    void release() noexcept;

    sqlite3_stmt* stmt_ = nullptr;
    std::weak_ptr<StatementCache> cache_;
    QByteArray sql_;
};
