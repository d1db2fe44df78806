#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

struct sqlite3;

// Readable texts in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A fresh in-memory database with foreign keys on, for checking the schema
// with the plain SQLite interface. Values come back as QVariant: a null
// column is a null QVariant, the storage class is kept (qlonglong, double,
// QString, QByteArray).
class SchemaDb {
public:
    SchemaDb();
    ~SchemaDb();
    SchemaDb(const SchemaDb&) = delete;
    SchemaDb& operator=(const SchemaDb&) = delete;

    // Runs every statement of the schema and then the seed rows; returns the
    // failures as "statement: message", empty when all ran.
    QStringList create();

    // Runs one statement with bound values; returns the engine's message, or
    // an empty text on success.
    QString exec(const QString& sql, const QVariantList& params = {});
    // The rows of a query; a failing query gives no rows and records its
    // message in lastError().
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or a null QVariant.
    QVariant value(const QString& sql, const QVariantList& params = {});
    // Rows changed by the last statement.
    int changes() const;
    QString lastError() const { return lastError_; }

private:
    sqlite3* db_ = nullptr;
    QString lastError_;
};
