// Reading again only the rows a caller changed (Dataset::refreshRows) shows
// what reading every row again shows, or reads every row when it cannot
// show that; the re-sort after a save (resortChanged) shows what the title
// click shows.

#include "data/dataset.h"

#include "data/connection.h"
#include "data/dbmodule.h"
#include "data/newdatabase.h"
#include "fuel/fuelgrids.h"
#include "support/tempfolder.h"
#include "ui/gridsort.h"

#include "fuel/fueldatasets.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Sorting by ID last leaves no ties, so two reads of the same rows give the same list and can be
// compared as a whole. NOCASE matters for O, which also holds text.
const char* const kSql = "SELECT * FROM T WHERE V = :v ORDER BY O COLLATE NOCASE ASC, ID ASC";
// Must name the same columns in the same sequence as the ORDER BY in kSql, because refreshRows is
// handed this list to place rows by.
const std::vector<OrderKey> kOrder = {{QStringLiteral("O"), true}, {QStringLiteral("ID"), false}};

class RefreshRowsTest : public ::testing::Test {
protected:
    RefreshRowsTest() {
        path = folder.file(QStringLiteral("rows.db3"));
        db.open(path, Connection::OpenMode::ReadWriteCreate);
        // O has no declared type, so SQLite keeps numbers and text as inserted and sorts NULL
        // first, then numbers, then text. Vehicle 'a' therefore starts as IDs 7, 2, 4, 8, 1, 6, 5;
        // ID 3 belongs to 'b' and is filtered out.
        db.exec(QStringLiteral(
            "CREATE TABLE T (ID INTEGER PRIMARY KEY, V TEXT, O, N TEXT);"
            "INSERT INTO T (V, O, N) VALUES ('a', 300, 'x'), ('a', 100, 'y'), ('b', 200, 'z'), "
            "('a', 200, 'w'), ('a', 'b-text', 'v'), ('a', 'A-text', 'u'), ('a', NULL, 't'), "
            "('a', 200, 's');"));
        ds.setSql(QString::fromLatin1(kSql), {{QStringLiteral(":v"), Value("a")}});
        ds.open(db);
    }

    // ID and N of every row, in the order shown.
    static QStringList shown(const Dataset& d) {
        QStringList rows;
        for (int i = 0; i < d.recordCount(); ++i)
            rows << d.row(i).value(0).toString() + u':' + d.row(i).value(u"O").toString() + u':' +
                        d.row(i).value(u"N").toString();
        return rows;
    }

    // The expected result: a new dataset with the same SQL and parameter. It reads through db, so
    // it also sees changes not yet committed there.
    QStringList fullRead() {
        Dataset fresh(QStringLiteral("fresh"), QString());
        fresh.setSql(QString::fromLatin1(kSql), {{QStringLiteral(":v"), Value("a")}});
        fresh.open(db);
        return shown(fresh);
    }

    // Members are destroyed in reverse, so ds goes before db, and db before the folder that holds
    // its file.
    TempFolder folder;
    QString path;
    Connection db;
    Dataset ds{QStringLiteral("probe"), QString(), QStringLiteral("T")};
};

TEST_F(RefreshRowsTest, ShowsWhatReadingEveryRowShows) {
    const struct {
        const char* name;
        const char* change;
        // The IDs the caller reports as changed. A deleted row and rows that leave or enter the
        // filter are named too, so a key may have no row to show.
        std::vector<Value> keys;
    } cases[] = {
        {"a new row at the end", "INSERT INTO T (ID, V, O, N) VALUES (20, 'a', 'zz', 'new')", {20}},
        {"a new row among equal values comes after them",
         "INSERT INTO T (ID, V, O, N) VALUES (21, 'a', 200, 'new')",
         {21}},
        {"a row moves up, another changes in place",
         "UPDATE T SET O = 50 WHERE ID = 1; UPDATE T SET N = 'changed' WHERE ID = 4",
         {1, 4}},
        {"text without regard to case", "UPDATE T SET O = 'a-late' WHERE ID = 2", {2}},
        {"a row of another vehicle now", "UPDATE T SET V = 'b' WHERE ID = 4", {4}},
        {"a deleted row", "DELETE FROM T WHERE ID = 8", {8}},
        {"a row that came from another vehicle", "UPDATE T SET V = 'a' WHERE ID = 3", {3}},
        {"a key named twice (the saved row, recomputed too) shows once",
         "INSERT INTO T (ID, V, O, N) VALUES (22, 'a', 150, 'new'); UPDATE T SET N = 'r' "
         "WHERE ID = 2",
         {22, 2, 22}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the cases apart: each change is undone at the end of the round, and the refresh in
        // the next round brings ds back to the initial rows.
        db.exec(QStringLiteral("SAVEPOINT s"));
        ds.refresh();
        // Makes ID 1 current. In the case that sets its O to 50 it moves from fifth place to
        // second (7, 1, 2, 4, 8, 6, 5), and the current record has to move with it.
        ASSERT_TRUE(ds.locate(u"N", Value("x")));
        db.exec(QString::fromLatin1(c.change));
        // True means only the named rows were read. Without this check, a fallback to reading
        // everything would pass the comparison below as well.
        EXPECT_TRUE(ds.refreshRows(u"ID", c.keys, kOrder));
        EXPECT_EQ(shown(ds), fullRead());
        EXPECT_EQ(ds.value(u"ID").toInt64(0), 1) << "the current record stays";
        // ROLLBACK TO undoes the change but leaves the savepoint open; RELEASE then ends it, so
        // the next round can start its own.
        db.exec(QStringLiteral("ROLLBACK TO s; RELEASE s"));
    }
}

// Each case puts ds in a state where reading row 30 alone could not give the full result.
// refreshRows must then return false, having read everything and dropped pending edits.
TEST_F(RefreshRowsTest, ReadsEveryRowWhenItCannotShowTheResult) {
    Connection another;
    const struct {
        const char* name;
        std::function<void()> before;
    } cases[] = {
        {"a pending change",
         [&] {
             ds.edit();
             ds.setValue(u"N", Value("pending"));
             ds.post();
         }},
        {"an unposted edit",
         [&] {
             ds.edit();
             ds.setValue(u"N", Value("editing"));
         }},
        {"another connection committed",
         [&] {
             // ID 2 is not among the keys passed later, so a partial read would go on showing its
             // O as 100 instead of 999.
             another.open(path);
             another.exec(QStringLiteral("UPDATE T SET O = 999 WHERE ID = 2"));
             another.close();
         }},
        {"a written edit left a row out of order",
         [&] {
             // After this save ID 2 holds 1000 but still stands where 100 belonged. The rows held
             // are no longer sorted, so comparing neighbours cannot find the right place for the
             // new 150.
             ds.locate(u"ID", Value(2));
             ds.edit();
             ds.setValue(u"O", Value(1000));
             ds.post();
             ds.applyUpdates(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes earlier rounds by hand: row 30, and the O that two cases change on ID 2. An open
        // savepoint on db would not do here, as it would block the other connection's commit or
        // hide it.
        db.exec(QStringLiteral("DELETE FROM T WHERE ID > 8; UPDATE T SET O = 100 WHERE ID = 2"));
        ds.cancelUpdates();
        ds.refresh();
        c.before();
        db.exec(QStringLiteral("INSERT INTO T (ID, V, O, N) VALUES (30, 'a', 150, 'new')"));
        EXPECT_FALSE(ds.refreshRows(u"ID", {30}, kOrder));
        EXPECT_EQ(shown(ds), fullRead());
        EXPECT_EQ(ds.changeCount(), 0);
    }
}

// The Fuel list after a save: a new fill-up and a recomputed one.
TEST(ResortChanged, ShowsWhatTheTitleClickShows) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Rodavo.db3"));
    createDatabase(file, QStringLiteral("pw"), 1000);
    Tdbmodule dm;
    dm.add({&fuel::tblFuel});
    dm.connect(file);
    Connection& db = dm.connection();
    db.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME) VALUES ('V-1'), ('V-2');"
                           "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY) VALUES "
                           "('V-1', '2024-01-01', 1000, 40), ('V-1', '2024-01-02', 500, 40), "
                           "('V-2', '2024-01-03', 700, 40), ('V-1', '2024-01-04', 1000, 40);"));
    const GridSortRule& rule = kFuelSort;
    // Lists MILEAGE beside ID so that a row in the right place with old values still shows up as a
    // difference.
    const auto ids = [&] {
        QStringList read;
        const Dataset& fuel = dm.dataset(u"tblFuel");
        for (int i = 0; i < fuel.recordCount(); ++i)
            read << fuel.row(i).value(u"ID").toString() + u':' +
                        fuel.row(i).value(u"MILEAGE").toString();
        return read;
    };
    // The second round starts from a query without ORDER BY, so the re-sort cannot count on the
    // rows being in order already.
    for (const bool sortedBefore : {true, false}) {
        SCOPED_TRACE(sortedBefore);
        Dataset& fuel = dm.dataset(u"tblFuel");
        if (sortedBefore) {
            titleClick(dm, rule, u"ODOMETER", QStringLiteral("V-1"));
        } else {
            fuel.close();
            fuel.setSql(QStringLiteral("SELECT * FROM FUEL WHERE VEHICLEID = :vehicle"),
                        {{QStringLiteral(":vehicle"), Value("V-1")}});
            fuel.open(db);
        }
        fuel.append();
        fuel.setValue(u"VEHICLEID", Value("V-1"));
        fuel.setValue(u"DATE", Value("2024-02-01"));
        // Equals the odometer of IDs 1 and 4, so the new row also tests how ties are placed.
        fuel.setValue(u"ODOMETER", Value(1000));
        fuel.post();
        fuel.applyUpdates(db);
        // No ID was set on the appended row; it is read after applyUpdates, once the database has
        // the row.
        const std::int64_t saved = fuel.value(u"ID").toInt64(0);
        // Goes past the dataset, which still holds the old MILEAGE. That is why ID 2 is passed to
        // resortChanged along with the saved row.
        db.exec(QStringLiteral("UPDATE FUEL SET MILEAGE = 123 WHERE ID = 2"));
        resortChanged(dm, rule, u"ODOMETER", QStringLiteral("V-1"), {saved, 2});
        // Taken before the title click, which loads the same dataset again and would replace the
        // result under test.
        const QStringList partial = ids();
        titleClick(dm, rule, u"ODOMETER", QStringLiteral("V-1"));
        EXPECT_EQ(partial, ids());
        // V-1 starts with three fill-ups and each round saves one more, which stays: 4 in the
        // first round, 5 in the second.
        EXPECT_EQ(partial.size(), sortedBefore ? 4 : 5);
    }
}

} // namespace
