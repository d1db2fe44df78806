// What the program writes reaches the datasets that show it: a dataset is
// stale once a table it reads was written through its connection, re-reads
// when asked (keeping its record and the user's pending work), and the data
// module tells the stale ones after each commit.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/dbmodule.h"
#include "data/newdatabase.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "support/tempfolder.h"

#include "fuel/fueldatasets.h"
#include "services/servicesdatasets.h"
#include "vehicles/vehiclesdatasets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tests count on these rows: FUEL gets ID 1 with 100, ID 2 with 200 and ID 3 with 50, the last
// one belonging to XYZ-9.
const char* const kSchema = R"(
CREATE TABLE VEHICLE (ID INTEGER PRIMARY KEY AUTOINCREMENT, IDNAME VARCHAR NOT NULL UNIQUE);
CREATE TABLE FUEL (ID INTEGER PRIMARY KEY AUTOINCREMENT,
  VEHICLEID VARCHAR REFERENCES VEHICLE (IDNAME) ON DELETE RESTRICT ON UPDATE CASCADE,
  ODOMETER DOUBLE);
CREATE TABLE NOTE (ID INTEGER PRIMARY KEY AUTOINCREMENT, TEXT VARCHAR);
CREATE VIEW FUELVIEW AS SELECT VEHICLEID, ODOMETER FROM FUEL;
INSERT INTO VEHICLE (IDNAME) VALUES ('ABC-123'), ('XYZ-9');
INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES ('ABC-123', 100), ('ABC-123', 200), ('XYZ-9', 50);
)";

// GoogleTest builds a new fixture for each test, so each starts from its own file and the rows
// above, whatever another test wrote.
class StaleDatasetTest : public ::testing::Test {
protected:
    StaleDatasetTest() {
        connection.open(folder.file(QStringLiteral("stale.db3")),
                        Connection::OpenMode::ReadWriteCreate);
        connection.exec(QString::fromLatin1(kSchema));
    }

    // Declared before the connection so that it is destroyed after it: the database is closed
    // before its folder goes.
    TempFolder folder;
    Connection connection;
};

TEST_F(StaleDatasetTest, TheTablesAStatementReadsAreThoseItsRowsComeFrom) {
    struct Case {
        const char* sql;
        QStringList tables;
    };
    // A table is reported by its declared name, so fuel comes back as FUEL. A view brings both
    // itself and the table beneath it, a subquery counts as a read, and a statement that does not
    // compile gives an empty list.
    const std::vector<Case> cases = {
        {"SELECT * FROM FUEL", {"FUEL"}},
        {"SELECT COUNT(*) FROM fuel", {"FUEL"}},
        {"SELECT F.ODOMETER FROM FUEL F JOIN VEHICLE V ON V.IDNAME = F.VEHICLEID",
         {"FUEL", "VEHICLE"}},
        {"SELECT * FROM FUELVIEW", {"FUEL", "FUELVIEW"}},
        {"SELECT (SELECT MAX(ID) FROM NOTE)", {"NOTE"}},
        {"SELECT * FROM NOSUCHTABLE", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(connection.tablesReadBy(QString::fromLatin1(c.sql)), c.tables);
    }
}

TEST_F(StaleDatasetTest, AWriteOfATableItReadsMakesItStaleAndNoOtherDoes) {
    Dataset fuel(QStringLiteral("tblFuel"), QStringLiteral("SELECT * FROM FUEL"),
                 QStringLiteral("FUEL"), {});
    fuel.open(connection);
    EXPECT_FALSE(fuel.stale());

    connection.exec(QStringLiteral("INSERT INTO NOTE (TEXT) VALUES ('x')"));
    EXPECT_FALSE(fuel.stale()) << "another table";

    // A cascade writes FUEL too.
    connection.exec(QStringLiteral("UPDATE VEHICLE SET IDNAME = 'XYZ-10' WHERE IDNAME = 'XYZ-9'"));
    // The statement names only VEHICLE; ON UPDATE CASCADE rewrites VEHICLEID in FUEL row 3, and
    // that write has to count.
    EXPECT_TRUE(fuel.stale());

    EXPECT_TRUE(fuel.refreshIfStale());
    EXPECT_FALSE(fuel.stale());
    EXPECT_FALSE(fuel.refreshIfStale()) << "nothing to read again";
}

TEST_F(StaleDatasetTest, ItsOwnApplyKeepsItCurrentButNotWhatOthersWroteBefore) {
    Dataset fuel(QStringLiteral("tblFuel"), QStringLiteral("SELECT * FROM FUEL"),
                 QStringLiteral("FUEL"), {});
    fuel.open(connection);
    // The last record is ID 3, whose 50 becomes 60; nobody else has written since the open, so the
    // apply can leave the dataset current.
    fuel.last();
    fuel.edit();
    fuel.setValue(u"ODOMETER", Value(60.0));
    fuel.applyUpdates(connection);
    EXPECT_FALSE(fuel.stale()) << "the written row was read back";

    // Row 2 changes behind the dataset before it applies an edit of row 1. Were the apply to mark
    // the whole dataset current, this earlier write would be lost from view.
    connection.exec(QStringLiteral("UPDATE FUEL SET ODOMETER = 150 WHERE ID = 2"));
    fuel.first();
    fuel.edit();
    fuel.setValue(u"ODOMETER", Value(90.0));
    fuel.applyUpdates(connection);
    EXPECT_TRUE(fuel.stale()) << "row 2 still shows 200";
}

TEST_F(StaleDatasetTest, ARollbackMakesWhatWasReadInsideItStale) {
    Dataset fuel(QStringLiteral("tblFuel"), QStringLiteral("SELECT * FROM FUEL"),
                 QStringLiteral("FUEL"), {});
    {
        Transaction transaction(connection);
        connection.exec(
            QStringLiteral("INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES ('XYZ-9', 70)"));
        fuel.open(connection);
        EXPECT_EQ(fuel.recordCount(), 4);
        EXPECT_FALSE(fuel.stale());
        // Takes the fourth row away after it was read. The dataset still holds 4 records and the
        // table 3, although no statement wrote FUEL after the read.
        transaction.rollback();
    }
    EXPECT_TRUE(fuel.stale());
    fuel.refreshIfStale();
    EXPECT_EQ(fuel.recordCount(), 3);
}

TEST_F(StaleDatasetTest, ReadingAgainKeepsTheRecordAndLeavesPendingWorkAlone) {
    // Sorted by ODOMETER the records are 3, 1, 2, so ID 2 stands third; the row with 10 pushes it
    // to fourth. Keeping the position instead of the record would land on ID 1.
    Dataset fuel(QStringLiteral("tblFuel"), QStringLiteral("SELECT * FROM FUEL ORDER BY ODOMETER"),
                 QStringLiteral("FUEL"), {});
    fuel.open(connection);
    ASSERT_TRUE(fuel.locate(u"ID", Value(2)));
    int scrolls = 0;
    // Set after locate(), so that only scrolls caused by the re-read are counted; the expected 0
    // means that finding the record again is silent.
    fuel.setAfterScroll([&](Dataset&) { ++scrolls; });

    // A new row sorts before the current one: the record stays row ID 2.
    connection.exec(QStringLiteral("INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES ('XYZ-9', 10)"));
    ASSERT_TRUE(fuel.refreshIfStale());
    EXPECT_EQ(fuel.value(u"ID").toInt64(0), 2);
    EXPECT_EQ(fuel.recordCount(), 4);
    EXPECT_EQ(scrolls, 0);

    // An edit the user has not saved is not dropped.
    fuel.edit();
    fuel.setValue(u"ODOMETER", Value(210.0));
    connection.exec(QStringLiteral("DELETE FROM FUEL WHERE ID = 1"));
    // Refused while the record is being edited, even though the delete has made the dataset stale.
    EXPECT_FALSE(fuel.refreshIfStale());
    EXPECT_EQ(fuel.value(u"ODOMETER").toDouble(0), 210.0);
    // Ends the edit but does not write to the database; the change waits for applyUpdates(), so a
    // re-read would still lose it.
    fuel.post();
    EXPECT_FALSE(fuel.refreshIfStale()) << "a pending change";
    EXPECT_TRUE(fuel.stale());
}

// A page that re-reads the rows it wrote (a saved record and the rows a
// recomputation changed) holds what the table holds, and is not read again
// whole after the commit; any other row written since keeps it stale.
TEST_F(StaleDatasetTest, ReReadingTheRowsWrittenLeavesItCurrentOnlyWhenTheyAreAll) {
    // The writes run after the dataset is opened, then the rows in reread are read by ID; stale is
    // what the dataset must answer after that.
    struct Case {
        const char* what;
        std::vector<const char*> writes;
        std::vector<int> reread;
        bool rollbackFirst;
        bool stale;
    };
    // In the third case rows 2 and 3 are written but only 2 is read again, so the dataset still
    // shows 50 where the table has 60. In the fifth the NOTE row does not matter, since the
    // dataset never reads that table.
    const std::vector<Case> cases = {
        {"the rows written, read again",
         {"UPDATE FUEL SET ODOMETER = 150 WHERE ID = 2",
          "UPDATE FUEL SET ODOMETER = 60 WHERE ID = 3"},
         {2, 3},
         false,
         false},
        {"a new row, read again",
         {"INSERT INTO FUEL (ID, VEHICLEID, ODOMETER) VALUES (9, 'ABC-123', 300)"},
         {9},
         false,
         false},
        {"another row written too",
         {"UPDATE FUEL SET ODOMETER = 150 WHERE ID = 2",
          "UPDATE FUEL SET ODOMETER = 60 WHERE ID = 3"},
         {2},
         false,
         true},
        {"a deleted row not named", {"DELETE FROM FUEL WHERE ID = 1"}, {2}, false, true},
        {"a table it does not read",
         {"UPDATE FUEL SET ODOMETER = 150 WHERE ID = 2", "INSERT INTO NOTE (TEXT) VALUES ('x')"},
         {2},
         false,
         false},
        {"a rollback since the read",
         {"UPDATE FUEL SET ODOMETER = 150 WHERE ID = 2"},
         {2},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the same three rows with explicit IDs, because the cases share one database
        // and AUTOINCREMENT would not hand out 1 to 3 again.
        connection.exec(QStringLiteral("DELETE FROM FUEL; DELETE FROM NOTE; INSERT INTO FUEL (ID, "
                                       "VEHICLEID, ODOMETER) VALUES (1, 'ABC-123', 100), (2, "
                                       "'ABC-123', 200), (3, 'XYZ-9', 50)"));
        // ID as second sort key fixes the order of equal readings, so the two lists compared at
        // the end can differ only by content.
        Dataset fuel(QStringLiteral("tblFuel"),
                     QStringLiteral("SELECT * FROM FUEL ORDER BY ODOMETER, ID"),
                     QStringLiteral("FUEL"), {});
        fuel.open(connection);
        // The rollback falls between the open and the writes and touches only NOTE. Still the
        // dataset must stay stale after row 2 is read again: rows read by key do not make up for a
        // rollback.
        if (c.rollbackFirst) {
            Transaction transaction(connection);
            connection.exec(QStringLiteral("INSERT INTO NOTE (TEXT) VALUES ('gone')"));
            transaction.rollback();
        }
        for (const char* sql : c.writes)
            connection.exec(QString::fromLatin1(sql));
        std::vector<Value> keys;
        for (int id : c.reread)
            keys.emplace_back(static_cast<long long>(id));
        // Succeeds in all the cases, also for key 9, which the dataset did not hold before. The
        // last argument repeats the columns of the ORDER BY, as a new reading can move a row.
        ASSERT_TRUE(
            fuel.refreshRows(u"ID", keys, {{QStringLiteral("ODOMETER")}, {QStringLiteral("ID")}}));
        EXPECT_EQ(fuel.stale(), c.stale);
        // Whatever it says, what it shows after a re-read when stale is the table.
        fuel.refreshIfStale();
        // In the first case both lists come to 60, 100, 150. This guards against a dataset that
        // calls itself current while showing old rows.
        std::vector<double> shown;
        for (fuel.first(); !fuel.eof(); fuel.next())
            shown.push_back(fuel.value(u"ODOMETER").toDouble(0));
        std::vector<double> stored;
        Statement st =
            connection.prepare(QStringLiteral("SELECT ODOMETER FROM FUEL ORDER BY ODOMETER, ID"));
        while (st.step())
            stored.push_back(st.value(0).toDouble(0));
        EXPECT_EQ(shown, stored);
    }
}

TEST(StaleDatasetModule, AfterACommitTheStaleDatasetsAreToldAndTheVersionIsSeen) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Rodavo.db3"));
    createDatabase(file, QStringLiteral("pw"), 1000);
    Tdbmodule db;
    db.add({&vehicles::tblOdo, &fuel::tblFuel, &services::tblNote});
    db.connect(file);
    db.open({"tblOdo", "tblFuel", "tblNote"});

    std::vector<QString> told;
    for (const char* name : {"tblOdo", "tblFuel", "tblNote"}) {
        Dataset& ds = db.dataset(QString::fromLatin1(name));
        // ds is a reference, so the capture refers to the dataset itself and stays good after this
        // turn of the loop.
        ds.listen([&told, &ds](Dataset::Change change) {
            if (change == Dataset::Change::Stale)
                told.push_back(ds.name());
        });
    }
    // Another workstation commits; this program's commit takes the version
    // as seen only once it is announced.
    {
        Connection other;
        other.open(file);
        other.exec(QStringLiteral("UPDATE SETTINGS SET VALUE='1' WHERE PARAMETER='USERLOG'"));
    }
    db.markSeen();
    // Taken before the second outside commit, so the version has something to move on to when the
    // program's own commit is announced.
    const std::int64_t before = db.LastDataVersion();
    {
        Connection other;
        other.open(file);
        other.exec(QStringLiteral("UPDATE SETTINGS SET VALUE='0' WHERE PARAMETER='USERLOG'"));
    }
    db.connection().exec(QStringLiteral("INSERT INTO ODOREADING (VEHICLEID, DATE, ODOMETER, "
                                        "SOURCE) VALUES (NULL, '2026-01-02', 5, 'x')"));
    // The insert alone tells nobody; listeners hear of it only from announceCommits().
    EXPECT_TRUE(told.empty());
    db.announceCommits();
    EXPECT_EQ(told, std::vector<QString>{QStringLiteral("tblOdo")});
    EXPECT_NE(db.LastDataVersion(), before);
    EXPECT_EQ(db.LastDataVersion(), db.dataVersion());

    // Told once: nothing more without another commit.
    told.clear();
    db.announceCommits();
    EXPECT_TRUE(told.empty());

    // A rollback tells the datasets, but is no commit of this program's.
    const std::int64_t seen = db.LastDataVersion();
    {
        Connection other;
        other.open(file);
        other.exec(QStringLiteral("UPDATE SETTINGS SET VALUE='1' WHERE PARAMETER='USERLOG'"));
    }
    // tblOdo was told but not read again, so it is still stale. Refreshing it here leaves tblFuel
    // as the only one for the rollback to report.
    db.dataset(u"tblOdo").refreshIfStale();
    {
        Transaction transaction(db.connection());
        db.connection().exec(QStringLiteral(
            "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER) VALUES (NULL, '2026-01-02', 5)"));
        transaction.rollback();
    }
    db.announceCommits();
    EXPECT_EQ(told, std::vector<QString>{QStringLiteral("tblFuel")});
    // The other connection's commit must stay unseen: moving the version on here would hide that
    // workstation's change from this program.
    EXPECT_EQ(db.LastDataVersion(), seen);
}

} // namespace
