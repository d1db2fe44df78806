/*
 * Checks that SQL text written by a user can read the database but not change it, and how its
 * results are fetched, limited and refused. Each test starts from a fresh file filled from one
 * small schema. One writable connection changes and counts the rows, while the query-only
 * connection derived from it runs the text under test. Several tests end by comparing a checksum
 * of the fuel rows, so a write that slipped through shows even where no error was raised. The
 * tests about other workstations first put the file on the rollback journal, because the locks
 * they examine depend on it.
 */
#include "data/readonlyquery.h"

#include "core/exceptions.h"
#include "core/refusal.h"
#include "data/constraintrefusal.h"
#include "data/filesystem.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <iterator>
#include <utility>

namespace {

// The tests rely on these exact rows: FUEL holds five with quantities adding up to 150, USERS has
// the single ID 1, and NOKEY has no primary key. AUTOINCREMENT makes SQLite create its own
// sqlite_sequence table, so sqlite_master lists four tables, not three. A row added here changes
// the expected counts below.
const char* const kSchema = R"(
CREATE TABLE USERS (ID INTEGER PRIMARY KEY AUTOINCREMENT, USERNAME VARCHAR, PASS VARCHAR);
CREATE TABLE FUEL (ID INTEGER PRIMARY KEY AUTOINCREMENT, VEHICLEID VARCHAR, QUANTITY DOUBLE);
CREATE TABLE NOKEY (NAME VARCHAR, VALUE DOUBLE);
CREATE INDEX FUELVEHICLE ON FUEL (VEHICLEID);
INSERT INTO USERS (USERNAME, PASS) VALUES ('admin', 'secret');
INSERT INTO FUEL (VEHICLEID, QUANTITY) VALUES ('A', 10), ('A', 20), ('B', 30), ('B', 40), ('C', 50);
INSERT INTO NOKEY VALUES ('x', 1);
)";

// Answers "network" for whatever path is asked, so that a local temporary file is treated as one
// on a share.
class NetworkShare final : public FileSystemProbe {
public:
    FileSystemKind kindOf(const QString&) const override { return FileSystemKind::Network; }
};

// Members are destroyed in reverse order: the query-only connection first, then the main one, and
// the folder last, when neither of them holds the file any more. Keep the folder declared first.
class ReadOnlyQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.open(folder.file(QStringLiteral("Rodavo.db3")), Connection::OpenMode::ReadWriteCreate);
        main.exec(QString::fromLatin1(kSchema));
    }
    // Packs the row count and the quantity sum into one number: 5 rows adding up to 150 give 5 *
    // 1000 + 150 = 5150. Setting the quantities to 0 would give 5000, and losing the first row
    // 4140. The two parts stay apart only while the sum is below 1000, and a change to VEHICLEID
    // alone does not show.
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
        "pragma table_info(FUEL)",
        "ATTACH DATABASE 'other.db3' AS other",
        "BEGIN",
        "VACUUM",
    };
    for (const char* sql : refused) {
        Connection& c = readOnly.of(main);
        // Both ways in are tried, because a cursor takes its text directly and must refuse it just
        // as the separate check does.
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
    // The less obvious counts: quantities above 25 are 30, 40 and 50. The bound text with the
    // quote is compared as a plain value and matches no vehicle. The join keeps only F.ID 1, as
    // USERS has one row, and NOKEY matches it once. The fourth table in sqlite_master is
    // sqlite_sequence.
    const Case cases[] = {
        {"SELECT * FROM FUEL", {}, 5},
        {"WITH q AS (SELECT QUANTITY FROM FUEL) SELECT * FROM q WHERE QUANTITY > 25", {}, 3},
        {"SELECT * FROM FUEL WHERE VEHICLEID = :value", {{":value", Value("A")}}, 2},
        {"SELECT * FROM FUEL WHERE VEHICLEID = :value", {{":value", Value("A' OR 1=1 --")}}, 0},
        {"SELECT F.ID, U.USERNAME FROM FUEL F JOIN USERS U ON U.ID = F.ID "
         "LEFT JOIN NOKEY N ON N.VALUE = F.ID",
         {},
         1},
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 7) "
         "SELECT i FROM n",
         {},
         7},
        {"SELECT VEHICLEID, SUM(QUANTITY), printf('%.1f', AVG(QUANTITY)), "
         "group_concat(ID), date('2024-01-31', '+1 day'), upper(substr(VEHICLEID, 1, 1)), "
         "coalesce(NULL, 1), quote(x'00') FROM FUEL GROUP BY VEHICLEID",
         {},
         3},
        {"SELECT name FROM sqlite_master WHERE type = 'table'", {}, 4},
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
    // exec goes around prepareReadOnly, so this refusal has to come from the connection.
    EXPECT_THROW(c.exec(QStringLiteral("DELETE FROM FUEL")), ESQLDatabaseError);
    ResultCursor cursor(c, QStringLiteral("SELECT 1; DELETE FROM FUEL"));
    cursor.fetchAll();
    EXPECT_EQ(fuelRows(), 5150);
}

// The fence is the engine's: whatever text reaches the connection, also
// past the page's own checks, is refused by its authorizer while it is
// prepared (for a pragma table function, while it runs): "not authorized".
TEST_F(ReadOnlyQueryTest, TheFencedConnectionRefusesAllButReading) {
    Connection& c = readOnly.of(main);
    // Some of these name things that do not exist, such as the database "other" or the savepoint
    // S. They must still fail as not authorized, which shows that the refusal comes before the
    // engine looks for them.
    const char* const refused[] = {
        "SELECT fts3_tokenizer('simple')",
        "SELECT FTS3_TOKENIZER('porter', x'0000000000000000')",
        "SELECT load_extension('libm.so.6')",
        "ATTACH DATABASE ':memory:' AS other",
        "DETACH DATABASE other",
        "pragma table_info(FUEL)",
        "pragma query_only = 0",
        "pragma writable_schema = 1",
        "SELECT * FROM pragma_table_info('FUEL')",
        "CREATE TEMP TABLE T (A)",
        "CREATE TEMP TABLE T AS SELECT * FROM FUEL",
        "CREATE TEMP VIEW V AS SELECT 1",
        "CREATE TEMP TRIGGER R AFTER INSERT ON FUEL BEGIN SELECT 1; END",
        "CREATE VIRTUAL TABLE temp.X USING fts3(A)",
        "INSERT INTO FUEL (VEHICLEID) VALUES ('X')",
        "UPDATE FUEL SET QUANTITY = 0",
        "DELETE FROM FUEL",
        "CREATE TABLE T (A)",
        "CREATE INDEX I ON FUEL (QUANTITY)",
        "ALTER TABLE FUEL ADD COLUMN X",
        "DROP TABLE NOKEY",
        "BEGIN",
        "COMMIT",
        "SAVEPOINT S",
        "RELEASE S",
        "ANALYZE",
        "REINDEX",
        "REINDEX FUELVEHICLE",
    };
    for (const char* sql : refused) {
        try {
            Statement st = c.prepare(QString::fromLatin1(sql));
            while (st.step()) {
            }
            ADD_FAILURE() << "ran: " << sql;
        } catch (const ESQLDatabaseError& e) {
            // The message is compared because another error, such as a missing table or a
            // read-only file, would also throw and hide a gap in the authorizer.
            EXPECT_TRUE(e.message().contains(QStringLiteral("not authorized")))
                << sql << ": " << e.message().toStdString();
        }
    }
    EXPECT_EQ(fuelRows(), 5150);

    // Its switches, as the engine reports them.
    const std::pair<int, int> switches[] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
        {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
    };
    for (const auto& [option, expected] : switches) {
        // Starts at a value that is neither on nor off, so a call that reports nothing fails the
        // comparison.
        int now = -1;
        // A negative argument asks SQLite for the current setting without changing it.
        sqlite3_db_config(c.handle(), option, -1, &now);
        EXPECT_EQ(now, expected) << option;
    }

    // A dataset opened there reads and reads again.
    Dataset fuel(QStringLiteral("tblFuel"), QStringLiteral("SELECT * FROM FUEL"),
                 QStringLiteral("FUEL"));
    fuel.open(c);
    // Committed through the main connection, so the refresh must run the query again under the
    // authorizer and find 5 + 1 = 6 rows.
    main.exec(QStringLiteral("INSERT INTO FUEL (VEHICLEID, QUANTITY) VALUES ('D', 60)"));
    fuel.refresh();
    EXPECT_EQ(fuel.recordCount(), 6);
}

// One connection object serves one user after another: what was prepared
// for an administrator is never used for a user with hidden tables.
TEST_F(ReadOnlyQueryTest, HiddenTablesCannotBeReadInAnyPartOfAStatement) {
    // The lower-case "users" must hide the table created as USERS. SETTINGS is not in this schema,
    // so the list may also name a table the file lacks.
    const QStringList hidden{QStringLiteral("users"), QStringLiteral("SETTINGS")};
    // Each text reaches the table by another way: COUNT(*) names no column, one reads it in a
    // subquery, one in a join with other letter case, and one through a schema prefix inside a
    // WITH.
    const char* const reads[] = {
        "SELECT * FROM USERS",
        "select pass from users",
        "SELECT COUNT(*) FROM USERS",
        "SELECT * FROM FUEL WHERE VEHICLEID IN (SELECT PASS FROM USERS)",
        "SELECT * FROM FUEL JOIN Users ON 1",
        "WITH u AS (SELECT * FROM main.USERS) SELECT * FROM u",
    };
    // Counts the texts that could be read with the given hidden tables. Only SQLITE_AUTH is
    // accepted as a refusal, so a text failing for another reason fails the test instead of
    // passing as hidden.
    const auto readable = [&](const QStringList& hiddenTables) {
        int count = 0;
        for (const char* sql : reads) {
            try {
                ResultCursor(readOnly.of(main, hiddenTables), QString::fromLatin1(sql)).fetchAll();
                ++count;
            } catch (const ESQLDatabaseError& e) {
                EXPECT_EQ(e.resultCode(), SQLITE_AUTH) << sql;
            }
        }
        return count;
    };
    const int all = static_cast<int>(std::size(reads));
    EXPECT_EQ(readable({}), all); // an administrator: kept statements for each text
    // Same connection object, same texts, now restricted: a statement kept from the call before
    // would still read USERS. The two lists then alternate once more to cover the change in both
    // directions.
    EXPECT_EQ(readable(hidden), 0);
    EXPECT_EQ(readable({}), all);
    EXPECT_EQ(readable(hidden), 0);
    // Hiding some tables must leave the others readable.
    ResultCursor allowed(readOnly.of(main, hidden), QStringLiteral("SELECT * FROM FUEL"));
    allowed.fetchAll();
    EXPECT_EQ(allowed.rowCount(), 5);
}

TEST_F(ReadOnlyQueryTest, ACursorReadsInBatchesAndHoldsNoReadBetweenThem) {
    ResultCursor cursor(readOnly.of(main), QStringLiteral("SELECT VEHICLEID, QUANTITY FROM FUEL"));
    ASSERT_EQ(cursor.columnCount(), 2);
    EXPECT_EQ(cursor.columns()[1].kind, FieldKind::Float);
    EXPECT_EQ(cursor.fetch(2), 3); // and one more, to know the end is not reached
    EXPECT_EQ(cursor.rowCount(), 3);
    EXPECT_FALSE(cursor.atEnd());
    // No statement of the reader is running between batches.
    for (sqlite3_stmt* st = sqlite3_next_stmt(readOnly.of(main).handle(), nullptr); st;
         st = sqlite3_next_stmt(readOnly.of(main).handle(), st))
        EXPECT_FALSE(sqlite3_stmt_busy(st)) << sqlite3_sql(st);
    // A row written meanwhile comes with a later batch.
    main.exec(QStringLiteral("INSERT INTO FUEL (VEHICLEID, QUANTITY) VALUES ('D', 60)"));
    // The first batch already holds three of the five rows. This one adds the remaining two and
    // the row just inserted, so the result is the number of rows added, not the total of six.
    EXPECT_EQ(cursor.fetch(10), 3);
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_EQ(cursor.value(4, 0).toString(), QStringLiteral("C"));
    EXPECT_EQ(cursor.value(5, 0).toString(), QStringLiteral("D"));
    // Fetching past the end is allowed and adds nothing.
    EXPECT_EQ(cursor.fetch(10), 0);

    ResultCursor all(readOnly.of(main), QStringLiteral("SELECT * FROM FUEL"));
    all.fetchAll();
    EXPECT_EQ(all.rowCount(), 6);
    EXPECT_TRUE(all.atEnd());
}

// A file kept with the rollback journal, as on a network share: a result
// read in part holds no lock, so another workstation commits within its
// busy timeout while the first one's grid waits for the user to scroll.
TEST_F(ReadOnlyQueryTest, APartReadResultLetsAnotherWorkstationWrite) {
    // Declared before the probe that refers to it, so it is still there when the probe is removed
    // at the end of the test.
    const NetworkShare share;
    const ScopedFileSystemProbe probe(share);
    // SQLite can leave WAL mode only while no other connection uses the file, so this comes before
    // the cursor and the second workstation.
    main.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    main.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 1000) INSERT INTO FUEL (VEHICLEID, QUANTITY) SELECT 'E', "
                             "i FROM n"));
    ResultCursor cursor(readOnly.of(main), QStringLiteral("SELECT * FROM FUEL"));
    // 256 of the 1005 rows; the assertion after it makes sure the result really is read in part,
    // as a finished one would hold no lock in any case.
    cursor.fetch(256);
    ASSERT_FALSE(cursor.atEnd());
    Connection other;
    other.open(folder.file(QStringLiteral("Rodavo.db3")));
    // With WAL a reader does not block a writer, and the insert below would succeed without
    // proving anything about the cursor.
    ASSERT_EQ(other.journalMode(), u"delete");
    EXPECT_NO_THROW(other.exec(QStringLiteral("INSERT INTO FUEL (VEHICLEID, QUANTITY) VALUES "
                                              "('F', 1)")));
    cursor.fetchAll();
    // 5 rows from the schema, 1000 from the recursive insert and the one the other workstation
    // wrote meanwhile.
    EXPECT_EQ(cursor.rowCount(), 1006);
}

TEST_F(ReadOnlyQueryTest, ResultsAreWritableOnlyWhenEachRowIsFoundByItsKey) {
    struct Case {
        const char* sql;
        const char* table; // empty: not writable
    };
    // A result is writable when it comes from one table, includes the key under its own name and
    // has only plain columns. Renaming ID, leaving it out, computing a column, joining or grouping
    // each breaks the link from a result row to one stored row. The lower-case query still gives
    // the table's name as it was created.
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
    // The texts were examined on the writable connection, so this shows that the DELETE among them
    // was not run.
    EXPECT_EQ(fuelRows(), 5150);
}

TEST_F(ReadOnlyQueryTest, LiteralsAreWrittenAsTheEngineQuotesThem) {
    EXPECT_EQ(sqlLiteral(main, Value("it's")), QStringLiteral("'it''s'"));
    EXPECT_EQ(sqlLiteral(main, Value(12)), QStringLiteral("12"));
    EXPECT_EQ(sqlLiteral(main, Value(2.5)), QStringLiteral("2.5"));
    EXPECT_EQ(sqlLiteral(main, Value()), QStringLiteral("NULL"));
}

} // namespace

// A statement a user wrote may give more than the program can hold: past the
// limit the read stops with a plain refusal and nothing is kept.
TEST_F(ReadOnlyQueryTest, AResultPastItsLimitIsRefused) {
    // The limit counts the whole result, not one row: five blobs of 600 bytes make 3000 and pass
    // 2000, although each alone would fit.
    Dataset ds(QStringLiteral("qrySql"), QStringLiteral("SELECT zeroblob(600) FROM FUEL"), {},
               DatasetOptions{.maxBytes = 2000});
    try {
        ds.open(readOnly.of(main));
        FAIL() << "read past its limit";
    } catch (const ERefused& refused) {
        EXPECT_EQ(refused.textId(), QByteArrayLiteral("db_22"));
    }
    EXPECT_FALSE(ds.isOpen());

    // Five blobs of 300 bytes make 1500, below the same limit, so this one opens completely.
    Dataset small(QStringLiteral("qrySql"), QStringLiteral("SELECT zeroblob(300) FROM FUEL"), {},
                  DatasetOptions{.maxBytes = 2000});
    small.open(readOnly.of(main));
    EXPECT_EQ(small.recordCount(), 5);
}

// What a user wrote or stored and the engine refused, as the pages tell it:
// the engine's own errors, met on the connections the pages run them on.
TEST_F(ReadOnlyQueryTest, TheEnginesRefusalsOfAUsersStatementAreToldPlainly) {
    Connection& fenced = readOnly.of(main, {QStringLiteral("USERS")});
    // Each case names the refusal expected from runUserStatement. The UPDATE runs on the writable
    // main connection, so its db_29 comes from prepareReadOnly itself, while the fenced DELETE
    // gets db_30 from the authorizer. The repeated ID 1 collides with the admin row. The last four
    // throw the engine's error directly, as such faults are hard to provoke on a real file.
    const struct {
        const char* what;
        std::function<void()> run;
        const char* textId; // nullptr: passed on as it is
        const char* engine; // a part of the engine's message the refusal quotes
    } cases[] = {
        {"a typo", [&] { prepareReadOnly(fenced, QStringLiteral("SELEC * FROM FUEL")); }, "db_28",
         "syntax error"},
        {"an unknown column",
         [&] { prepareReadOnly(fenced, QStringLiteral("SELECT COLOUR FROM FUEL")); }, "db_28",
         "no such column: COLOUR"},
        {"a write on the fenced connection",
         [&] { fenced.prepare(QStringLiteral("DELETE FROM FUEL")); }, "db_30", "not authorized"},
        {"a hidden table", [&] { prepareReadOnly(fenced, QStringLiteral("SELECT * FROM USERS")); },
         "db_30", "USERS"},
        {"a statement that reads no rows",
         [&] { prepareReadOnly(main, QStringLiteral("UPDATE FUEL SET QUANTITY = 0")); }, "db_29",
         ""},
        {"a unique value an administrator's statement repeats",
         [&] { main.exec(QStringLiteral("INSERT INTO USERS (ID) VALUES (1)")); }, "db_28",
         "UNIQUE constraint failed"},
        // Faults of the file or the program stay faults.
        {"an interruption",
         [] { throw ESQLDatabaseError(QStringLiteral("interrupted"), SQLITE_INTERRUPT); }, nullptr,
         ""},
        {"a moved file",
         [] { throw ESQLDatabaseError(QStringLiteral("moved"), SQLITE_READONLY_DBMOVED); }, nullptr,
         ""},
        {"a disk error",
         [] { throw ESQLDatabaseError(QStringLiteral("disk I/O error"), SQLITE_IOERR_READ); },
         nullptr, ""},
        {"a damaged file",
         [] { throw ESQLDatabaseError(QStringLiteral("malformed"), SQLITE_CORRUPT); }, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            runUserStatement(c.run);
            ADD_FAILURE() << "nothing refused";
        } catch (const ERefused& refused) {
            // Stops here for a case that should have passed through unchanged; the string
            // comparison after it needs a text id.
            ASSERT_NE(c.textId, nullptr) << refused.message().toStdString();
            EXPECT_STREQ(refused.captionId(), "msg_93");
            EXPECT_STREQ(refused.textId(), c.textId);
            if (*c.engine) {
                EXPECT_TRUE(refused.args().value(0).contains(QString::fromLatin1(c.engine)))
                    << refused.args().value(0).toStdString();
            }
        } catch (const ESQLDatabaseError& error) {
            // Reaching this handler is right only for the cases without a text id, whose error
            // must arrive with its own type.
            EXPECT_EQ(c.textId, nullptr) << error.message().toStdString();
        }
    }
    EXPECT_EQ(fuelRows(), 5150);
}

// Another workstation holding the file (kept with the rollback journal, as on
// a share) is an ordinary moment: told as db_19, not as the statement's fault.
TEST_F(ReadOnlyQueryTest, AFileAnotherWorkstationHoldsIsToldAsBusy) {
    const NetworkShare share;
    const ScopedFileSystemProbe probe(share);
    main.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    Connection other;
    other.open(folder.file(QStringLiteral("Rodavo.db3")));
    ASSERT_EQ(other.journalMode(), u"delete");
    // In rollback mode an exclusive transaction keeps readers out too, and the update stays
    // uncommitted until the rollback below.
    other.exec(QStringLiteral("BEGIN EXCLUSIVE; UPDATE FUEL SET QUANTITY = 0;"));
    try {
        runUserStatement([&] {
            // The query-only connection is obtained inside the callback, so a lock met while
            // preparing it is translated as well as one met while reading.
            ResultCursor cursor(readOnly.of(main), QStringLiteral("SELECT * FROM FUEL"));
            cursor.fetchAll();
        });
        ADD_FAILURE() << "the held file was read";
    } catch (const ERefused& refused) {
        EXPECT_STREQ(refused.textId(), "db_19");
    }
    // Has to come before the count: until the lock is released the main connection cannot read
    // either. The result 5150 instead of 5000 shows that the update was undone.
    other.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(fuelRows(), 5150);
}
