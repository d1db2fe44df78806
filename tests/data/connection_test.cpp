#include "data/connection.h"

#include "core/exceptions.h"
#include "data/transaction.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// A vehicle and its fill-ups, linked as the program's tables are.
const char* const kSchema = R"(
CREATE TABLE VEHICLE (ID INTEGER PRIMARY KEY AUTOINCREMENT, IDNAME VARCHAR NOT NULL UNIQUE);
CREATE TABLE FUEL (ID INTEGER PRIMARY KEY AUTOINCREMENT,
  VEHICLEID VARCHAR REFERENCES VEHICLE (IDNAME) ON DELETE RESTRICT ON UPDATE CASCADE,
  DATE DATE NOT NULL, QUANTITY DOUBLE);
INSERT INTO VEHICLE (IDNAME) VALUES ('ABC-123');
INSERT INTO FUEL (VEHICLEID, DATE, QUANTITY) VALUES ('ABC-123', '2024-03-01', 41.5);
)";

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.file(QStringLiteral("Rodavo.db3"));
        db.open(path, Connection::OpenMode::ReadWriteCreate);
        db.exec(QString::fromLatin1(kSchema));
    }

    std::int64_t count(Connection& c, const char* sql) {
        Statement s = c.prepare(QString::fromLatin1(sql));
        EXPECT_TRUE(s.step());
        return s.value(0).toInt64(-1);
    }

    TempFolder folder;
    QString path;
    Connection db;
};

// Message of the error `f` throws, with its class checked.
template <typename F> QString sqlError(F f) {
    try {
        f();
    } catch (const ESQLDatabaseError& e) {
        EXPECT_STREQ(e.className(), "ESQLDatabaseError");
        return e.message();
    }
    ADD_FAILURE() << "no ESQLDatabaseError";
    return {};
}

} // namespace

TEST_F(ConnectionTest, OpenSetsWalBusyTimeoutAndForeignKeys) {
    Connection second;
    second.open(path);
    const struct {
        const char* pragma;
        Value expected;
    } cases[] = {
        {"pragma journal_mode", Value(QStringLiteral("wal"))},
        {"pragma busy_timeout", Value(500)},
        {"pragma foreign_keys", Value(1)},
    };
    for (Connection* c : {&db, &second}) {
        for (const auto& pragma : cases) {
            SCOPED_TRACE(pragma.pragma);
            Statement s = c->prepare(QString::fromLatin1(pragma.pragma));
            ASSERT_TRUE(s.step());
            EXPECT_TRUE(s.value(0) == pragma.expected) << s.value(0).toString().toStdString();
        }
    }
}

TEST_F(ConnectionTest, OpeningAMissingFileFailsWithoutCreatingIt) {
    Connection c;
    const QString missing = folder.file(QStringLiteral("missing.db3"));
    const QString message = sqlError([&] { c.open(missing); });
    EXPECT_TRUE(message.contains(QStringLiteral("unable to open database file")))
        << message.toStdString();
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_THROW(c.exec(QStringLiteral("SELECT 1")), EDatabaseError);
}

// A downloaded file is opened read-only: nothing written, not even the
// journal mode, while links are still enforced for reading code.
TEST_F(ConnectionTest, ReadOnlyOpenWritesNothing) {
    const QString plain = folder.file(QStringLiteral("download.db3"));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(plain.toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE T (A INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    Connection c;
    c.open(plain, Connection::OpenMode::ReadOnly);
    Statement mode = c.prepare(QStringLiteral("pragma journal_mode"));
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.value(0).toString(), QStringLiteral("delete"));
    EXPECT_EQ(count(c, "pragma foreign_keys"), 1);
    const QString message = sqlError([&] { c.exec(QStringLiteral("INSERT INTO T VALUES (1)")); });
    EXPECT_TRUE(message.contains(QStringLiteral("readonly"))) << message.toStdString();
}

// The error report explains an error by the engine's own words, so they must
// reach the message unchanged.
TEST_F(ConnectionTest, ErrorsCarryTheEngineText) {
    const struct {
        const char* sql;
        const char* engineText;
    } cases[] = {
        {"SELECT * FROM NOSUCH", "no such table: NOSUCH"},
        {"SELEC 1", "near \"SELEC\": syntax error"},
        {"INSERT INTO FUEL (VEHICLEID, DATE) VALUES ('ABC-123', NULL)",
         "NOT NULL constraint failed: FUEL.DATE"},
        {"INSERT INTO VEHICLE (IDNAME) VALUES ('ABC-123')",
         "UNIQUE constraint failed: VEHICLE.IDNAME"},
        {"INSERT INTO FUEL (VEHICLEID, DATE) VALUES ('XYZ', '2024-01-01')",
         "FOREIGN KEY constraint failed"},
        {"DELETE FROM VEHICLE", "FOREIGN KEY constraint failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString sql = QString::fromLatin1(c.sql);
        const QString expected = QString::fromLatin1(c.engineText);
        EXPECT_EQ(sqlError([&] { db.exec(sql); }), expected);
        EXPECT_EQ(sqlError([&] {
                      Statement s = db.prepare(sql);
                      s.step();
                  }),
                  expected);
    }
    EXPECT_EQ(count(db, "SELECT count(*) FROM FUEL"), 1);
}

TEST_F(ConnectionTest, StatementBindsByPositionAndByName) {
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO FUEL (VEHICLEID, DATE, QUANTITY) VALUES (?1, :date, :quantity)"));
    insert.bind(1, Value(QStringLiteral("ABC-123")));
    insert.bind(":date", Value(QStringLiteral("2024-03-09")));
    insert.bind(QStringLiteral(":quantity"), Value(12.25));
    EXPECT_FALSE(insert.step());
    EXPECT_EQ(db.changes(), 1);
    EXPECT_EQ(db.lastInsertRowId(), 2);
    EXPECT_THROW(insert.bind(":nosuch", Value(1)), EDatabaseError);
    EXPECT_THROW(insert.bind(9, Value(1)), ESQLDatabaseError);

    Statement select = db.prepare(
        QStringLiteral("SELECT ID, DATE, QUANTITY, 1 + 1 AS TWO FROM FUEL WHERE ID = ?"));
    select.bind(1, Value(2));
    ASSERT_TRUE(select.step());
    ASSERT_EQ(select.columnCount(), 4);
    EXPECT_EQ(select.columnName(3), QStringLiteral("TWO"));
    EXPECT_EQ(select.columnDeclaredType(1), QStringLiteral("DATE"));
    EXPECT_EQ(select.columnDeclaredType(3), QString());
    EXPECT_TRUE(select.value(2) == Value(12.25));
    EXPECT_FALSE(select.step());
    select.reset(); // runs again with the same bound value
    ASSERT_TRUE(select.step());
    EXPECT_TRUE(select.value(0) == Value(2));
}

TEST_F(ConnectionTest, TransactionCommitsOrRollsBack) {
    const auto insertVehicle = [&](const char* name) {
        Statement s = db.prepare(QStringLiteral("INSERT INTO VEHICLE (IDNAME) VALUES (?)"));
        s.bind(1, Value(name));
        s.step();
    };
    {
        Transaction t(db);
        insertVehicle("KEPT");
        t.commit();
    }
    EXPECT_THROW(
        {
            Transaction t(db);
            insertVehicle("THROWN");
            insertVehicle("ABC-123"); // duplicate: the first row must go too
            t.commit();
        },
        ESQLDatabaseError);
    {
        Transaction t(db);
        insertVehicle("NOT COMMITTED");
    }
    {
        Transaction t(db);
        insertVehicle("ROLLED BACK");
        t.rollback();
    }
    EXPECT_FALSE(db.inTransaction());
    Statement names = db.prepare(QStringLiteral("SELECT group_concat(IDNAME, ',') FROM VEHICLE"));
    ASSERT_TRUE(names.step());
    EXPECT_EQ(names.value(0).toString(), QStringLiteral("ABC-123,KEPT"));
}

TEST_F(ConnectionTest, TransactionsDoNotNest) {
    Transaction outer(db);
    db.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME) VALUES ('OUTER')"));
    EXPECT_THROW(Transaction inner(db), EDatabaseError);
    EXPECT_TRUE(db.inTransaction()) << "the failed inner one must leave the outer one alone";
    outer.commit();
    EXPECT_EQ(count(db, "SELECT count(*) FROM VEHICLE WHERE IDNAME = 'OUTER'"), 1);
}

// BEGIN IMMEDIATE takes the write lock at once; another writer waits for the
// busy timeout and then fails with the engine's busy error.
TEST_F(ConnectionTest, SecondWriterFailsAfterTheBusyTimeout) {
    Connection other;
    other.open(path);
    Transaction t(db);
    const QString message = sqlError([&] { Transaction second(other); });
    EXPECT_EQ(message, QStringLiteral("database is locked"));
}

TEST_F(ConnectionTest, DataVersionChangesOnlyWithOtherConnectionsCommits) {
    Connection other;
    other.open(path);
    const std::int64_t start = db.dataVersion();
    db.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME) VALUES ('OWN')"));
    EXPECT_EQ(db.dataVersion(), start);
    other.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME) VALUES ('OTHER')"));
    EXPECT_NE(db.dataVersion(), start);
}

TEST_F(ConnectionTest, CloseAndMoveLeaveNoDanglingHandle) {
    Connection moved = std::move(db);
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(moved.isOpen());
    EXPECT_EQ(count(moved, "SELECT count(*) FROM FUEL"), 1);
    moved.close();
    EXPECT_FALSE(moved.isOpen());
    EXPECT_THROW(moved.prepare(QStringLiteral("SELECT 1")), EDatabaseError);
}
