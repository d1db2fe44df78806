#include "data/readonlyquery.h"

#include "core/exceptions.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

const char* const kSchema = R"(
CREATE TABLE USERS (ID INTEGER PRIMARY KEY AUTOINCREMENT, USERNAME VARCHAR, PASS VARCHAR);
CREATE TABLE FUEL (ID INTEGER PRIMARY KEY AUTOINCREMENT, VEHICLEID VARCHAR, QUANTITY DOUBLE);
CREATE TABLE NOKEY (NAME VARCHAR, VALUE DOUBLE);
INSERT INTO USERS (USERNAME, PASS) VALUES ('admin', 'secret');
INSERT INTO FUEL (VEHICLEID, QUANTITY) VALUES ('A', 10), ('A', 20), ('B', 30), ('B', 40), ('C', 50);
INSERT INTO NOKEY VALUES ('x', 1);
)";

class ReadOnlyQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.open(folder.file(QStringLiteral("Rodavo.db3")), Connection::OpenMode::ReadWriteCreate);
        main.exec(QString::fromLatin1(kSchema));
    }
    std::int64_t fuelRows() {
        Statement st = main.prepare(QStringLiteral("SELECT COUNT(*), SUM(QUANTITY) FROM FUEL"));
        st.step();
        return st.value(0).toInt64(0) * 1000 + st.value(1).toInt64(0);
    }

    TempFolder folder;
    Connection main;
    QueryOnlyConnection readOnly;
};

TEST_F(ReadOnlyQueryTest, StatementsThatWriteOrReturnNoRowsAreRefusedAndChangeNothing) {
    const std::int64_t before = fuelRows();
    const char* const refused[] = {
        "DELETE FROM FUEL",
        "DELETE FROM FUEL RETURNING ID",
        "UPDATE FUEL SET QUANTITY = 0",
        "INSERT INTO FUEL (VEHICLEID) VALUES ('X')",
        "INSERT INTO FUEL (VEHICLEID) VALUES ('X') RETURNING ID",
        "DROP TABLE FUEL",
        "CREATE TABLE T (A)",
        "pragma user_version = 7",
        "ATTACH DATABASE 'other.db3' AS other",
        "BEGIN",
        "VACUUM",
    };
    for (const char* sql : refused) {
        Connection& c = readOnly.of(main);
        EXPECT_THROW(prepareReadOnly(c, QString::fromLatin1(sql)), EDatabaseError) << sql;
        EXPECT_THROW(ResultCursor(c, QString::fromLatin1(sql)), EDatabaseError) << sql;
    }
    EXPECT_EQ(fuelRows(), before);
}

TEST_F(ReadOnlyQueryTest, QueriesRunWithTheirBoundValues) {
    struct Case {
        const char* sql;
        Dataset::Params params;
        int rows;
    };
    const Case cases[] = {
        {"SELECT * FROM FUEL", {}, 5},
        {"WITH q AS (SELECT QUANTITY FROM FUEL) SELECT * FROM q WHERE QUANTITY > 25", {}, 3},
        {"SELECT * FROM FUEL WHERE VEHICLEID = :value", {{":value", Value("A")}}, 2},
        {"SELECT * FROM FUEL WHERE VEHICLEID = :value", {{":value", Value("A' OR 1=1 --")}}, 0},
        {"pragma table_info(FUEL)", {}, 3},
    };
    for (const Case& c : cases) {
        ResultCursor cursor(readOnly.of(main), QString::fromLatin1(c.sql), c.params);
        cursor.fetchAll();
        EXPECT_EQ(cursor.rowCount(), c.rows) << c.sql;
    }
}

// The query-only connection refuses writes whatever reaches it; a second
// statement after a query is never run.
TEST_F(ReadOnlyQueryTest, TheConnectionItselfWritesNothing) {
    Connection& c = readOnly.of(main);
    EXPECT_THROW(c.exec(QStringLiteral("DELETE FROM FUEL")), ESQLDatabaseError);
    ResultCursor cursor(c, QStringLiteral("SELECT 1; DELETE FROM FUEL"));
    cursor.fetchAll();
    EXPECT_EQ(fuelRows(), 5150);
}

TEST_F(ReadOnlyQueryTest, HiddenTablesCannotBeReadInAnyPartOfAStatement) {
    const QStringList hidden{QStringLiteral("USERS"), QStringLiteral("SETTINGS")};
    Connection& c = readOnly.of(main);
    // Prepared once without the restriction: the kept statement must not let
    // the same text through afterwards.
    ResultCursor(c, QStringLiteral("SELECT * FROM USERS")).fetchAll();
    const char* const refused[] = {
        "SELECT * FROM USERS",
        "select pass from users",
        "SELECT * FROM FUEL WHERE VEHICLEID IN (SELECT PASS FROM USERS)",
        "SELECT * FROM FUEL JOIN Users ON 1",
    };
    for (const char* sql : refused)
        EXPECT_THROW(ResultCursor(c, QString::fromLatin1(sql), {}, hidden), ESQLDatabaseError)
            << sql;
    ResultCursor allowed(c, QStringLiteral("SELECT * FROM FUEL"), {}, hidden);
    allowed.fetchAll();
    EXPECT_EQ(allowed.rowCount(), 5);
}

TEST_F(ReadOnlyQueryTest, ACursorReadsInBatchesAndReleasesItsStatementAtTheEnd) {
    ResultCursor cursor(readOnly.of(main), QStringLiteral("SELECT VEHICLEID, QUANTITY FROM FUEL"));
    ASSERT_EQ(cursor.columnCount(), 2);
    EXPECT_EQ(cursor.columns()[1].kind, FieldKind::Float);
    EXPECT_EQ(cursor.fetch(2), 2);
    EXPECT_EQ(cursor.rowCount(), 2);
    EXPECT_FALSE(cursor.atEnd());
    // Rows written meanwhile are not mixed into the open result.
    main.exec(QStringLiteral("INSERT INTO FUEL (VEHICLEID, QUANTITY) VALUES ('D', 60)"));
    EXPECT_EQ(cursor.fetch(10), 3);
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_EQ(cursor.value(4, 0).toString(), QStringLiteral("C"));
    EXPECT_EQ(cursor.fetch(10), 0);
}

TEST_F(ReadOnlyQueryTest, ResultsAreWritableOnlyWhenEachRowIsFoundByItsKey) {
    struct Case {
        const char* sql;
        const char* table; // empty: not writable
    };
    const Case cases[] = {
        {"SELECT * FROM FUEL", "FUEL"},
        {"select id, quantity from fuel where quantity > 10", "FUEL"},
        {"SELECT QUANTITY FROM FUEL", ""},
        {"SELECT ID AS KEY, QUANTITY FROM FUEL", ""},
        {"SELECT ID, QUANTITY * 2 AS Q FROM FUEL", ""},
        {"SELECT FUEL.ID, USERS.USERNAME FROM FUEL, USERS", ""},
        {"SELECT * FROM NOKEY", ""},
        {"SELECT ID, COUNT(*) FROM FUEL GROUP BY VEHICLEID", ""},
        {"DELETE FROM FUEL", ""},
    };
    for (const Case& c : cases) {
        const auto table = keyedTableOf(main, QString::fromLatin1(c.sql));
        EXPECT_EQ(table.value_or(QString()), QString::fromLatin1(c.table)) << c.sql;
    }
    EXPECT_EQ(fuelRows(), 5150);
}

TEST_F(ReadOnlyQueryTest, LiteralsAreWrittenAsTheEngineQuotesThem) {
    EXPECT_EQ(sqlLiteral(main, Value("it's")), QStringLiteral("'it''s'"));
    EXPECT_EQ(sqlLiteral(main, Value(12)), QStringLiteral("12"));
    EXPECT_EQ(sqlLiteral(main, Value(2.5)), QStringLiteral("2.5"));
    EXPECT_EQ(sqlLiteral(main, Value()), QStringLiteral("NULL"));
}

} // namespace
