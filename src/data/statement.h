#pragma once

#include "data/value.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QString>

#include <memory>

struct sqlite3_stmt;

// One prepared statement, finalized when the object goes. Made by
// Connection::prepare(). Errors of the engine throw ESQLDatabaseError with the
// engine's own message.
class Statement {
public:
    explicit Statement(sqlite3_stmt* stmt);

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

    sqlite3_stmt* handle() const { return stmt_.get(); }

private:
    [[noreturn]] void fail() const;

    struct Finalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};
