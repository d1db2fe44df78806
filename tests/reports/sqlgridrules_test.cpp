// The write rules of the SQL page's grid for a user who is not an
// administrator, on the result a statement reads: which rows of which
// tables may be written, and the stamps the save fills in.
#include "reports/sqlgridrules.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/newdatabase.h"
#include "support/tempfolder.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Each test starts on a new database with one message and one report of the test user and one of
// each from somebody else. The statements pick a row by SUBJECT or NAME, so these texts must stay
// distinct.
class SqlGridRules : public ::testing::Test {
protected:
    SqlGridRules() {
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
        db.exec(QStringLiteral(
            "INSERT INTO MESSAGE (SENDER, RECEIVER, SUBJECT) VALUES ('ann', 'boss', 'Mine');"
            "INSERT INTO MESSAGE (SENDER, RECEIVER, SUBJECT) VALUES ('boss', 'carl', 'Theirs');"
            "INSERT INTO REPORT (USER, NAME, SQL, PUBLIC) VALUES ('Ann', 'A', 'SELECT 1', 0);"
            "INSERT INTO REPORT (USER, NAME, SQL, PUBLIC) VALUES ('Boss', 'B', 'SELECT 2', 1);"));
    }
    // The rule for the first row of `sql`'s result after `column` := `value`.
    const char* edited(const char* sql, const char* table, const char* column, const char* value,
                       const sqlgrid::Writer& writer) {
        // The edit is posted to the dataset and does not reach the table: a case that sets SUBJECT
        // to 'x' is followed by one that still finds its row by SUBJECT='Mine'. The rule is
        // therefore asked about row 0 with the new value in it, before anything is saved.
        Dataset ds(QStringLiteral("t"), QString::fromLatin1(sql), QString::fromLatin1(table));
        ds.open(db);
        ds.first();
        ds.edit();
        ds.setValue(QString::fromLatin1(column), Value(QString::fromLatin1(value)));
        ds.post();
        return sqlgrid::refusal(ds, 0, false, writer);
    }

    // The order matters: `file` is built from `folder`, and members are destroyed in reverse, so
    // the connection is gone before its folder is.
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Rodavo.db3"));
    Connection db;
};

TEST_F(SqlGridRules, WhatAUserMayWrite) {
    // The writer carries two spellings of the user, 'ann' as it stands in MESSAGE.SENDER and 'Ann'
    // as in REPORT.USER.
    const sqlgrid::Writer ann{QStringLiteral("ann"), QStringLiteral("Ann"), false, false};
    sqlgrid::Writer admin = ann;
    admin.administrator = true;
    // A null annGets means the write is allowed, otherwise it is the id of the refusal text. A
    // result that lacks the owner columns is refused even for the user's own row, because
    // ownership cannot be read from it.
    const struct {
        const char* what;
        const char* sql;
        const char* table;
        const char* column;
        const char* value;
        const char* annGets;
    } cases[] = {
        {"own message", "SELECT * FROM MESSAGE WHERE SUBJECT='Mine'", "MESSAGE", "SUBJECT", "x",
         nullptr},
        {"own message made another's", "SELECT * FROM MESSAGE WHERE SUBJECT='Mine'", "MESSAGE",
         "SENDER", "carl", "db_25"},
        {"others' message", "SELECT * FROM MESSAGE WHERE SUBJECT='Theirs'", "MESSAGE", "SUBJECT",
         "x", "db_25"},
        {"message without its addresses", "SELECT ID, SUBJECT FROM MESSAGE WHERE SUBJECT='Mine'",
         "MESSAGE", "SUBJECT", "x", "db_25"},
        {"own report", "SELECT * FROM REPORT WHERE NAME='A'", "REPORT", "SQL", "SELECT 3", nullptr},
        {"own report handed to another", "SELECT * FROM REPORT WHERE NAME='A'", "REPORT", "USER",
         "Boss", "db_26"},
        {"another's public report", "SELECT * FROM REPORT WHERE NAME='B'", "REPORT", "SQL", "x",
         "db_26"},
        {"report without its owner", "SELECT ID, SQL FROM REPORT WHERE NAME='A'", "REPORT", "SQL",
         "x", "db_26"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* got = edited(c.sql, c.table, c.column, c.value, ann);
        // Null becomes "allowed" on both sides, so a failure prints a readable word.
        EXPECT_STREQ(got ? got : "allowed", c.annGets ? c.annGets : "allowed");
        EXPECT_EQ(edited(c.sql, c.table, c.column, c.value, admin), nullptr);
    }
}

// The stamps go into the written row only; a new row keeps a creator that
// is already there.
TEST_F(SqlGridRules, StampsFillTheWrittenRow) {
    // The stamp call below addresses vehicle 'A' by ID 1, so 'A' has to be inserted before 'B'.
    db.exec(QStringLiteral("INSERT INTO USERS (USERNAME) VALUES ('Ann');"
                           "INSERT INTO VEHICLE (IDNAME, CREATEDBY) VALUES ('A', 'admin');"
                           "INSERT INTO VEHICLE (IDNAME) VALUES ('B');"));
    EXPECT_TRUE(sqlgrid::hasStamps(db, QStringLiteral("VEHICLE")));
    EXPECT_FALSE(sqlgrid::hasStamps(db, QStringLiteral("LOG")));
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The true marks the row as new, which is what makes the creator column a candidate at all.
    sqlgrid::stampRow(db, QStringLiteral("VEHICLE"), 1, true, QStringLiteral("Ann"), now);
    Statement st = db.prepare(QStringLiteral(
        "SELECT IDNAME, CREATEDBY, MODIFIEDBY, MODIFIEDON IS NOT NULL FROM VEHICLE ORDER BY ID"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(1).toString(), QStringLiteral("admin"));
    EXPECT_EQ(st.value(2).toString(), QStringLiteral("Ann"));
    // The second row is 'B', where a stamp that was not limited to the given ID would show up.
    ASSERT_TRUE(st.step());
    EXPECT_TRUE(st.value(2).isNull());
}

} // namespace
