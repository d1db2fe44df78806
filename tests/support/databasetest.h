#pragma once

// What the tests over the program's database share: a fresh standard
// database in a folder of its own, open on `db`, the statements a test runs
// on it and the values it reads back as text.

#include "data/connection.h"
#include "support/tempfolder.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The first column of the first row, "<none>" without a row, "<null>" for NULL.
QString firstValue(Connection& db, const QString& sql);
// The first column of every row, "<null>" for NULL.
QStringList firstColumn(Connection& db, const QString& sql);

class DatabaseTest : public ::testing::Test {
protected:
    // The administrator's password is "pw", hashed with 1000 iterations.
    DatabaseTest();

    QString dbPath() const { return folder.file(QStringLiteral("fleet.db3")); }

    void exec(const QString& sql) { db.exec(sql); }
    void exec(const char* sql) { exec(QString::fromUtf8(sql)); }
    QString one(const QString& sql) { return firstValue(db, sql); }
    QString one(const char* sql) { return one(QString::fromUtf8(sql)); }
    QStringList column(const QString& sql) { return firstColumn(db, sql); }
    QStringList column(const char* sql) { return column(QString::fromUtf8(sql)); }

    TempFolder folder;
    Connection db;
};
