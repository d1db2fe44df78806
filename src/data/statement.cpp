#include "data/statement.h"

#include "core/exceptions.h"
#include "data/connection.h"

#include <sqlite3.h>

void Statement::Finalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

Statement::Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}

void Statement::fail() const {
    sqlite3* db = sqlite3_db_handle(stmt_.get());
    const int code = sqlite3_extended_errcode(db);
    // The only commit check is the connection's test that its file is still
    // the one at its path.
    if (code == SQLITE_CONSTRAINT_COMMITHOOK)
        throwDatabaseMoved(db);
    throw ESQLDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), code);
}

void Statement::bind(int index, const Value& value) {
    sqlite3_stmt* s = stmt_.get();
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
    if (sqlite3_bind_text64(stmt_.get(), index, utf8.isEmpty() ? "" : utf8.data(),
                            static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        fail();
}

void Statement::bind(QAnyStringView name, const Value& value) {
    const QByteArray utf8 = name.toString().toUtf8();
    const int index = sqlite3_bind_parameter_index(stmt_.get(), utf8.constData());
    if (index == 0)
        throw EDatabaseError(QStringLiteral("Parameter \"%1\" not found").arg(name.toString()));
    bind(index, value);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail();
}

void Statement::reset() {
    // sqlite3_reset repeats the error of the last step; that one was reported
    // by step() already.
    sqlite3_reset(stmt_.get());
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_.get());
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_.get(), column));
}

QString Statement::columnDeclaredType(int column) const {
    return QString::fromUtf8(sqlite3_column_decltype(stmt_.get(), column));
}

Value Statement::value(int column) const {
    sqlite3_stmt* s = stmt_.get();
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER:
        return Value(static_cast<std::int64_t>(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(s, column));
    case SQLITE_TEXT: {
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
