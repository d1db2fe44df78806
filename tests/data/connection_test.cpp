#include "data/connection.h"

#include "core/exceptions.h"
#include "data/transaction.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>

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

// Text bound as bytes reaches the engine unchanged, also bytes that are not
// valid UTF-8 (such text cannot pass through a QString); empty text is text,
// not NULL.
TEST_F(ConnectionTest, TextBoundAsBytesKeepsEveryByte) {
    const struct {
        QByteArray bytes;
        const char* hex;
    } cases[] = {
        {QByteArray("\xc3\x28"), "C328"},
        {QByteArray("Gr\xc3\xbc\xc3\x9f"
                    "e"),
         "4772C3BCC39F65"},
        {QByteArray("a\x00"
                    "b",
                    3),
         "610062"},
        {QByteArray(), ""},
    };
    Statement s = db.prepare(QStringLiteral("SELECT typeof(?1), hex(?1)"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        s.bindText(1, c.bytes);
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.value(0).toString(), QStringLiteral("text"));
        EXPECT_EQ(s.value(1).toString(), QString::fromLatin1(c.hex));
        s.reset();
    }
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

// A transaction started inside another is a part of it: its commit waits
// for the outer one, its rollback undoes only its own writes, and the outer
// rollback undoes everything.
TEST_F(ConnectionTest, ATransactionInsideAnotherIsAPartOfIt) {
    Connection other;
    other.open(path);
    const auto names = [&] {
        Statement s = other.prepare(
            QStringLiteral("SELECT ifnull(group_concat(IDNAME, ','), '') FROM VEHICLE"));
        s.step();
        return s.value(0).toString();
    };
    {
        Transaction outer(db);
        db.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME) VALUES ('OUTER')"));
        {
            Transaction kept(db);
            EXPECT_TRUE(kept.nested());
            db.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME) VALUES ('PART KEPT')"));
            kept.commit();
        }
        EXPECT_THROW(
            {
                Transaction failed(db);
                db.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME) VALUES ('PART UNDONE')"));
                db.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME) VALUES ('OUTER')"));
            },
            ESQLDatabaseError);
        EXPECT_TRUE(db.inTransaction()) << "a failed part leaves the outer transaction open";
        EXPECT_EQ(names(), QStringLiteral("ABC-123")) << "nothing shows before the outer commit";
        outer.commit();
    }
    EXPECT_EQ(names(), QStringLiteral("ABC-123,OUTER,PART KEPT"));

    {
        Transaction outer(db);
        Transaction part(db);
        db.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME) VALUES ('GONE')"));
        part.commit();
    } // the outer one rolls back, its committed part with it
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(names(), QStringLiteral("ABC-123,OUTER,PART KEPT"));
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

// A connection goes on writing into the file it opened even when the path
// no longer leads there, and such writes are lost. Once the file is deleted,
// moved away or replaced, no transaction begins and no single statement
// commits; the error says so and nothing reaches any file.
TEST(ConnectionFile, WritesAreRefusedOnceTheFileIsNoLongerAtItsPath) {
    const struct {
        const char* what;
        std::function<void(const QString& path, TempFolder& folder)> change;
    } cases[] = {
        {"deleted", [](const QString& path, TempFolder&) { ASSERT_TRUE(QFile::remove(path)); }},
        {"moved",
         [](const QString& path, TempFolder& folder) {
             ASSERT_TRUE(QFile::rename(path, folder.file(QStringLiteral("moved.db3"))));
         }},
        {"replaced",
         [](const QString& path, TempFolder& folder) {
             const QString other = folder.file(QStringLiteral("other.db3"));
             Connection c;
             c.open(other, Connection::OpenMode::ReadWriteCreate);
             c.exec(QStringLiteral("CREATE TABLE T (A INTEGER)"));
             c.close();
             ASSERT_EQ(std::rename(QFile::encodeName(other).constData(),
                                   QFile::encodeName(path).constData()),
                       0);
         }},
    };
    const auto expectMovedError = [](const auto& write) {
        try {
            write();
            ADD_FAILURE() << "the write went through";
        } catch (const ESQLDatabaseError& e) {
            EXPECT_EQ(e.resultCode(), SQLITE_READONLY_DBMOVED);
            EXPECT_TRUE(e.message().contains(QStringLiteral("moved or deleted")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("restarted")));
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("Rodavo.db3"));
        Connection db;
        db.open(path, Connection::OpenMode::ReadWriteCreate);
        db.exec(QStringLiteral("CREATE TABLE T (A INTEGER)"));
        db.checkSameFile();
        c.change(path, folder);

        expectMovedError([&] { Transaction t(db); });
        expectMovedError([&] { db.exec(QStringLiteral("INSERT INTO T VALUES (1)")); });
        expectMovedError([&] {
            Statement insert = db.prepare(QStringLiteral("INSERT INTO T VALUES (?)"));
            insert.bind(1, Value(2));
            insert.step();
        });
        expectMovedError([&] { db.checkSameFile(); });
        // Reading what the connection has open still works.
        Statement read = db.prepare(QStringLiteral("SELECT count(*) FROM T"));
        ASSERT_TRUE(read.step());
        EXPECT_EQ(read.value(0).toInt64(-1), 0);
        EXPECT_FALSE(db.inTransaction());
    }
}

TEST(ConnectionFile, AMovedConnectionStillWatchesItsFile) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Rodavo.db3"));
    Connection first;
    first.open(path, Connection::OpenMode::ReadWriteCreate);
    first.exec(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    Connection db = std::move(first);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO T VALUES (1)")), ESQLDatabaseError);
    // An in-memory database has no file to lose.
    Connection memory;
    memory.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    memory.exec(QStringLiteral("CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (1)"));
    Transaction t(memory);
    t.commit();
}

// A file of 0 bytes (a copy cut short, a failed download) is no database:
// the engine would take it for a new one and write a database into it.
TEST(ConnectionFile, AnEmptyFileIsRefusedAndLeftEmpty) {
    TempFolder folder;
    const QString empty = folder.file(QStringLiteral("Rodavo.db3"));
    folder.write(QStringLiteral("Rodavo.db3"), QByteArray());
    for (const auto mode : {Connection::OpenMode::ReadWrite, Connection::OpenMode::ReadOnly}) {
        Connection c;
        try {
            c.open(empty, mode);
            ADD_FAILURE() << "an empty file was opened";
        } catch (const ESQLDatabaseError& e) {
            EXPECT_EQ(e.resultCode(), SQLITE_NOTADB);
            EXPECT_TRUE(e.message().contains(QStringLiteral("empty (0 bytes)")))
                << e.message().toStdString();
        }
        EXPECT_FALSE(c.isOpen());
    }
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("Rodavo.db3")});
}

// The database holds names, addresses and password hashes: a file the
// program creates is its owner's only, and the engine gives its -wal and
// -shm the database file's mode.
TEST(ConnectionFile, ACreatedDatabaseAndItsWorkingFilesAreOwnerOnly) {
    const mode_t previous = ::umask(022);
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Rodavo.db3"));
    Connection db;
    db.open(path, Connection::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (1)"));
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path + QLatin1String(suffix)).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    ::umask(previous);
}

// A statement that goes is kept for the next one of its text: reset, with
// no value of its last use bound, and not handed to two users at once.
TEST_F(ConnectionTest, StatementsAreKeptForTheirNextUseWithoutTheirBindings) {
    const QString sql = QStringLiteral("SELECT ?1, COUNT(*) FROM FUEL");
    sqlite3_stmt* first = nullptr;
    {
        Statement s = db.prepare(sql);
        first = s.handle();
        s.bind(1, Value(5));
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.value(0).toInt64(0), 5);
    }
    {
        Statement again = db.prepare(sql);
        EXPECT_EQ(again.handle(), first);
        ASSERT_TRUE(again.step());
        EXPECT_TRUE(again.value(0).isNull());
        Statement other = db.prepare(sql);
        EXPECT_NE(other.handle(), first);
    }
    // A kept statement holds no read: another connection writes and this
    // one sees it.
    Connection writer;
    writer.open(path);
    writer.exec(
        QStringLiteral("INSERT INTO FUEL (VEHICLEID, DATE) VALUES ('ABC-123', '2024-04-01')"));
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM FUEL"), 2);
}

TEST_F(ConnectionTest, KeptStatementsAreBoundedAndOutliveNoConnection) {
    for (int i = 0; i < 3 * int(StatementCache::Capacity); ++i)
        (void)db.prepare(QStringLiteral("SELECT %1").arg(i));
    EXPECT_EQ(db.keptStatements(), StatementCache::Capacity);
    // A statement still held when its connection closes is finalized when
    // it goes, and a schema change between two uses is followed.
    Statement held = db.prepare(QStringLiteral("SELECT COUNT(*) FROM FUEL"));
    db.exec(QStringLiteral("ALTER TABLE FUEL ADD COLUMN NOTE TEXT"));
    {
        Statement note = db.prepare(QStringLiteral("SELECT NOTE FROM FUEL"));
        ASSERT_TRUE(note.step());
    }
    db.close();
    EXPECT_EQ(db.keptStatements(), 0u);
}
