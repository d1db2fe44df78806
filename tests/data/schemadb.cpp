/*
 * Runs SQL text against a private in-memory SQLite database and hands the results back as Qt
 * values. rows() does the work: it prepares, binds and steps the statements of a text in turn and
 * converts their columns. exec() and value() are thin wrappers over it, and create() sends the
 * schema and seed statements through exec() one by one. Errors travel through lastError_, which
 * rows() clears on entry, so a message lasts only until the next call.
 */
#include "schemadb.h"

#include "data/schema.h"

#include <sqlite3.h>

#include <memory>

namespace {

// Finalizes the statement on the early returns of rows() too; sqlite3_close() refuses to close a
// connection that still has an open statement.
struct Finalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, Finalizer>;

// SQLite numbers parameters from 1, the list from 0. A value without a placeholder makes the bind
// fail; a placeholder without a value stays NULL.
bool bindAll(sqlite3_stmt* stmt, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        const int pos = i + 1;
        int rc = SQLITE_OK;
        // Tested before the type, because a typed null would otherwise be converted to 0 or to an
        // empty text.
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, pos);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, pos, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, pos, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite take its own copy: bytes is gone at the end of
                // this case, before the statement is stepped.
                rc = sqlite3_bind_blob(stmt, pos, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, pos, text.constData(), int(text.size()),
                                       SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

QVariant columnValue(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, col));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, col)),
                                   sqlite3_column_bytes(stmt, col)));
    default:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                              sqlite3_column_bytes(stmt, col)));
    }
}

} // namespace

SchemaDb::SchemaDb() {
    sqlite3_open(":memory:", &db_);
    // SQLite keeps this setting per connection, so it has to be made here, before the schema is
    // created.
    exec("pragma foreign_keys=1");
}

SchemaDb::~SchemaDb() {
    sqlite3_close(db_);
}

QStringList SchemaDb::create() {
    QStringList failures;
    const QStringList statements = schemaStatements() + seedStatements();
    for (const QString& sql : statements) {
        // A failure does not end the loop, so one call reports all the broken statements, each cut
        // to 80 characters.
        const QString error = exec(sql);
        if (!error.isEmpty())
            failures << sql.left(80) + ": " + error;
    }
    return failures;
}

QString SchemaDb::exec(const QString& sql, const QVariantList& params) {
    rows(sql, params);
    return lastError_;
}

QList<QVariantList> SchemaDb::rows(const QString& sql, const QVariantList& params) {
    lastError_.clear();
    QList<QVariantList> result;
    const QByteArray text = sql.toUtf8();
    const char* next = text.constData();
    const char* const end = next + text.size();
    // A text may hold more than one statement; the values bind to the first.
    bool first = true;
    while (next < end) {
        sqlite3_stmt* raw = nullptr;
        // Moves next past the statement just compiled, which is what advances the loop.
        if (sqlite3_prepare_v2(db_, next, int(end - next), &raw, &next) != SQLITE_OK) {
            lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
            return result;
        }
        if (!raw)
            continue; // only blanks or a comment were left
        const Stmt stmt(raw);
        if (first && !bindAll(raw, params)) {
            lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
            return result;
        }
        // Reached only after a real statement, so a lone semicolon at the start does not use up
        // the values.
        first = false;
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(raw); ++c)
                row << columnValue(raw, c);
            result << row;
        }
        // Stepping ends with SQLITE_DONE or an error; a constraint violation, for example, shows
        // up here and not in the prepare.
        if (rc != SQLITE_DONE) {
            lastError_ = QString::fromUtf8(sqlite3_errmsg(db_));
            return result;
        }
    }
    return result;
}

QVariant SchemaDb::value(const QString& sql, const QVariantList& params) {
    const QList<QVariantList> r = rows(sql, params);
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

int SchemaDb::changes() const {
    return sqlite3_changes(db_);
}
