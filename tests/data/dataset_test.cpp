/*
 * Tests an in-memory row cache over SQLite: rows are loaded by a SELECT, changed in memory and
 * written back to one table. A change goes from an edit buffer through post() into the cache, and
 * from there through applyUpdates() into the file, while cancel(), cancelUpdates() and refresh()
 * drop it at different stages. The fixture gives each test a new database file with two
 * connections, one for the dataset under test and one that sees only committed data and plays a
 * second user. Expected file contents are compared as quoted text rows, so the inserted rows and
 * their quoted copies must be changed together. Several tests run their cases in a loop on one
 * file, so a case either restores the rows or builds on what the one before it left.
 */
#include "data/dataset.h"

#include "core/exceptions.h"
#include "core/refusal.h"
#include "data/connection.h"
#include "data/transaction.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <functional>

#include <limits>
#include <ostream>

// Readable failure output for texts.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Four fill-ups with NULLs, empty text, inexact reals and a blob, linked to
// VEHICLE as the program's tables are.
const char* const kSchema = R"(
CREATE TABLE VEHICLE (ID INTEGER PRIMARY KEY AUTOINCREMENT, IDNAME VARCHAR NOT NULL UNIQUE);
CREATE TABLE FUEL (ID INTEGER PRIMARY KEY AUTOINCREMENT,
  VEHICLEID VARCHAR REFERENCES VEHICLE (IDNAME) ON DELETE RESTRICT ON UPDATE CASCADE,
  DATE DATE NOT NULL, ODOMETER DOUBLE, QUANTITY DOUBLE, FULL BOOLEAN DEFAULT (1), NOTE TEXT,
  RECEIPT BLOB);
INSERT INTO VEHICLE (IDNAME) VALUES ('ABC-123'), ('XYZ-9');
INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER, QUANTITY, FULL, NOTE, RECEIPT) VALUES
  ('ABC-123', '2024-03-01', 12000.5, 41.5, 1, NULL, X'00FF'),
  ('ABC-123', '2024-03-15', 12480.1 + 0.2, NULL, 0, '', NULL),
  ('XYZ-9', '2024-02-20', NULL, 30.0, 1, 'Gravel road', NULL),
  ('ABC-123', '2024-04-02', 13011.0, 38.75, NULL, 'Full tank', NULL);
)";

// The inserted rows in the form stored() returns: ID, VEHICLEID, DATE, ODOMETER, QUANTITY, FULL
// and NOTE, each through quote(). RECEIPT is left out, so a comparison with this list says nothing
// about the blob. The odometer of row 2 is 12480.1 + 0.2, which is not the double nearest to
// 12480.3, so the engine prints it with the long run of digits that reads back exactly.
const QStringList kRows = {
    "1|'ABC-123'|'2024-03-01'|12000.5|41.5|1|NULL",
    "2|'ABC-123'|'2024-03-15'|1.2480300000000001091e+04|NULL|0|''",
    "3|'XYZ-9'|'2024-02-20'|NULL|30.0|1|'Gravel road'",
    "4|'ABC-123'|'2024-04-02'|13011.0|38.75|NULL|'Full tank'",
};

// Decodes as UTF-8 because some literals passed here hold characters outside Latin-1.
QString text(const char* s) {
    return QString::fromUtf8(s);
}

// Fixture with one file, two connections and a closed dataset over FUEL. Google Test builds a new
// object for each test, so changes to the file, the filter or the sort do not reach the next test.
class DatasetTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.file(QStringLiteral("Rodavo.db3"));
        db.open(path, Connection::OpenMode::ReadWriteCreate);
        db.exec(QString::fromLatin1(kSchema));
        // Must come after the first open: this call names no mode that creates a file, so the file
        // has to exist by then.
        other.open(path);
    }

    // FUEL as the database holds it, read through another connection.
    QStringList stored() {
        // The second connection sees only what the first has committed, so this also proves that
        // something is not yet written. quote() is needed twice over: it tells NULL from '' and a
        // number from text, and it turns NULL into a word, where a bare NULL operand would make
        // the whole concatenated row NULL.
        Statement s = other.prepare(QStringLiteral(
            "SELECT quote(ID)||'|'||quote(VEHICLEID)||'|'||quote(DATE)||'|'||quote(ODOMETER)||'|'"
            "||quote(QUANTITY)||'|'||quote(FULL)||'|'||quote(NOTE) FROM FUEL ORDER BY ID"));
        QStringList rows;
        while (s.step())
            rows << s.value(0).toString();
        return rows;
    }

    // The IDs of the visible rows in their order.
    static std::vector<std::int64_t> ids(const Dataset& ds) {
        // Reads by position without moving the current record, so a test can call this and then
        // still check which record is current. row() counts from 0, while recNo() counts from 1.
        std::vector<std::int64_t> out;
        for (int i = 0; i < ds.recordCount(); ++i)
            out.push_back(ds.row(i).value(u"ID").toInt64(-1));
        return out;
    }

    // Google Test allows ASSERT only in a function returning void, and a failure leaves this
    // function alone. The caller then goes on with whatever record was current, so later failures
    // in the same test may only follow from this one.
    static void moveToId(Dataset& ds, std::int64_t id) {
        ASSERT_TRUE(ds.locate(u"ID", Value(id))) << id;
    }

    // One complete edit: find the row, open the buffer, set one column, post. It leaves the change
    // pending in the cache and the row current; the file stays as it was until applyUpdates() is
    // called, since the datasets passed here do not apply by themselves.
    static void editValue(Dataset& ds, std::int64_t id, QStringView column, const Value& value) {
        moveToId(ds, id);
        ds.edit();
        ds.setValue(column, value);
        ds.post();
    }

    // Members are destroyed in reverse order, so the dataset and both connections go before the
    // folder that holds their file. Keep the folder first.
    TempFolder folder;
    QString path;
    Connection db;
    Connection other; // "another user" on the same file
    // The arguments are the dataset's name, the statement that reads it and the table its changes
    // are written to. A dataset built without the table refuses changes, as
    // ReadOnlyDatasetRefusesChanges shows.
    Dataset fuel{QStringLiteral("tblFuel"), QStringLiteral("SELECT * FROM FUEL"),
                 QStringLiteral("FUEL")};
};

} // namespace

TEST_F(DatasetTest, OpenReadsColumnsAndEveryRow) {
    fuel.open(db);
    const struct {
        const char* name;
        const char* declared;
        FieldKind kind;
    } columns[] = {
        {"ID", "INTEGER", FieldKind::Integer},    {"VEHICLEID", "VARCHAR", FieldKind::String},
        {"DATE", "DATE", FieldKind::Date},        {"ODOMETER", "DOUBLE", FieldKind::Float},
        {"QUANTITY", "DOUBLE", FieldKind::Float}, {"FULL", "BOOLEAN", FieldKind::Boolean},
        {"NOTE", "TEXT", FieldKind::Memo},        {"RECEIPT", "BLOB", FieldKind::Blob},
    };
    // Has to stop the test on a mismatch, because the loop below indexes the dataset's columns by
    // the expected count.
    ASSERT_EQ(fuel.columns().size(), std::size(columns));
    for (std::size_t c = 0; c < std::size(columns); ++c) {
        SCOPED_TRACE(columns[c].name);
        EXPECT_EQ(fuel.columns()[c].name, text(columns[c].name));
        EXPECT_EQ(fuel.columns()[c].declaredType, text(columns[c].declared));
        EXPECT_EQ(fuel.columns()[c].kind, columns[c].kind);
        // The lower-case name must give the same index: column names are found regardless of case.
        EXPECT_EQ(fuel.columnIndex(text(columns[c].name).toLower()), static_cast<int>(c));
    }
    EXPECT_EQ(fuel.columnIndex(u"NOSUCH"), -1);
    EXPECT_THROW(fuel.value(u"NOSUCH"), EDatabaseError);

    EXPECT_EQ(fuel.recordCount(), 4);
    EXPECT_EQ(fuel.recNo(), 1);
    EXPECT_EQ(fuel.state(), Dataset::State::Browse);
    EXPECT_TRUE(fuel.value(u"ID") == Value(1));
    EXPECT_TRUE(fuel.value(u"ODOMETER") == Value(12000.5));
    EXPECT_TRUE(fuel.value(u"NOTE").isNull());
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    EXPECT_TRUE(fuel.value(u"RECEIPT") == Value(QByteArray("\0\xff", 2)));
    // Position 1 is the row with ID 2. Its note is empty text and must not come back as NULL,
    // while the NULL note of the first row must not come back as empty text.
    EXPECT_TRUE(fuel.row(1).value(u"NOTE") == Value(QStringLiteral("")));
    EXPECT_TRUE(fuel.row(1).value(u"QUANTITY").isNull());
}

// Rows are kept packed; every storage class and size must come back exact.
TEST_F(DatasetTest, LoadedValuesKeepTheirStorageClass) {
    // Chosen at the edges: -64 and 63 are the ends of the signed 7-bit range and 64 is the first
    // value past it, followed by both ends of 64 bits. NULL, empty text and an empty blob are
    // three different values here, and the last blob is all zero bytes, so no length may be found
    // by looking for a terminator.
    const Value values[] = {
        Value(),
        Value(0),
        Value(-1),
        Value(63),
        Value(-64),
        Value(64),
        Value(std::int64_t{1} << 40),
        Value(std::numeric_limits<std::int64_t>::min()),
        Value(std::numeric_limits<std::int64_t>::max()),
        Value(-0.0),
        Value(0.1 + 0.2),
        Value(std::numeric_limits<double>::max()),
        Value(QStringLiteral("")),
        Value(text("Żółć € 🚗")),
        Value(QString(100000, QLatin1Char('x'))), // larger than a storage block share
        Value(QByteArray()),
        Value(QByteArray(70000, '\0')),
    };
    // The column has no declared type, so the engine applies no conversion and keeps each value in
    // the class it was bound with. A DOUBLE column would turn the integers into reals before the
    // dataset saw them.
    db.exec(QStringLiteral("CREATE TABLE MIXED (V)"));
    Statement insert = db.prepare(QStringLiteral("INSERT INTO MIXED (V) VALUES (?)"));
    for (const Value& v : values) {
        insert.bind(1, v);
        insert.step();
        // A statement that has been stepped must be reset before new values can be bound to it.
        insert.reset();
    }
    // Selecting the same column twice puts a second value behind each one, so a value decoded with
    // the wrong length would also spoil its neighbour.
    Dataset any(QStringLiteral("qryAdHoc"), QStringLiteral("SELECT V, V AS W FROM MIXED"));
    any.open(db);
    ASSERT_EQ(any.recordCount(), static_cast<int>(std::size(values)));
    EXPECT_EQ(any.columns()[0].kind, FieldKind::Untyped);
    for (int i = 0; i < any.recordCount(); ++i) {
        SCOPED_TRACE(i);
        // Row i is compared with value i, which relies on the rows being read in the order they
        // were inserted.
        EXPECT_TRUE(any.row(i).value(0) == values[i]);
        EXPECT_TRUE(any.row(i).value(1) == values[i]);
    }
}

// A finished load leaves no read transaction: another connection can still
// reset the write-ahead log completely.
TEST_F(DatasetTest, OpenLeavesNoReadTransactionBehind) {
    fuel.open(db);
    other.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME) VALUES ('NEW')"));
    // TRUNCATE needs all readers to be done with the log. The insert before it puts a commit into
    // the log after the dataset's read, so a read left open there would hold the checkpoint up.
    Statement checkpoint = other.prepare(QStringLiteral("pragma wal_checkpoint(TRUNCATE)"));
    ASSERT_TRUE(checkpoint.step());
    EXPECT_EQ(checkpoint.value(0).toInt64(-1), 0) << "checkpoint blocked by a reader";
}

TEST_F(DatasetTest, NavigationCountsVisibleRowsFromOne) {
    fuel.open(db);
    std::vector<std::int64_t> visited;
    // Arriving at record 4 must not yet set eof(), or the loop would end before visiting it. Only
    // a further next() from there sets it.
    for (fuel.first(); !fuel.eof(); fuel.next())
        visited.push_back(fuel.value(u"ID").toInt64(-1));
    EXPECT_EQ(visited, (std::vector<std::int64_t>{1, 2, 3, 4}));
    // The next() that hits the end does not move past the last record, so the number is 4 and not
    // 5, and prior() then goes to 3.
    EXPECT_EQ(fuel.recNo(), 4);

    fuel.prior();
    EXPECT_EQ(fuel.recNo(), 3);
    EXPECT_FALSE(fuel.bof());
    fuel.first();
    EXPECT_TRUE(fuel.bof());
    fuel.prior();
    EXPECT_EQ(fuel.recNo(), 1);
    fuel.last();
    // Unlike next(), last() sets eof() at once on arrival, just as first() sets bof().
    EXPECT_TRUE(fuel.eof());
    EXPECT_EQ(fuel.recNo(), 4);

    fuel.setRecNo(2);
    EXPECT_TRUE(fuel.value(u"ID") == Value(2));
    // Valid numbers run from 1 to the visible count, here 4. A number outside throws before
    // anything moves, so record 2 stays current.
    for (int bad : {0, 5, -1}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(fuel.setRecNo(bad), EDatabaseError);
        EXPECT_EQ(fuel.recNo(), 2);
    }

    // WHERE 0 gives no row but still describes its columns. Record number 0 then means that there
    // is no current record: moves do nothing, values read as NULL, and only edit and delete are
    // errors.
    Dataset none(QStringLiteral("tblFuel"), QStringLiteral("SELECT * FROM FUEL WHERE 0"),
                 QStringLiteral("FUEL"));
    none.open(db);
    EXPECT_EQ(none.recordCount(), 0);
    EXPECT_EQ(none.recNo(), 0);
    EXPECT_TRUE(none.bof() && none.eof());
    EXPECT_TRUE(none.value(u"DATE").isNull());
    none.next();
    none.last();
    EXPECT_EQ(none.recNo(), 0);
    EXPECT_THROW(none.edit(), EDatabaseError);
    EXPECT_THROW(none.deleteRecord(), EDatabaseError);
    EXPECT_EQ(none.columns().size(), 8u) << "columns are known without rows";
}

TEST_F(DatasetTest, FilterDecidesVisibilityAndCounting) {
    fuel.open(db);
    // The filter is a function over a row, and the text beside it is only its description, kept
    // for display. Visible rows are renumbered: with row 3 hidden, record 3 is the row with ID 4.
    fuel.setFilter([](const Row& r) { return r.value(u"VEHICLEID") == Value("ABC-123"); },
                   QStringLiteral("VEHICLEID = ABC-123"));
    EXPECT_TRUE(fuel.isFiltered());
    EXPECT_EQ(fuel.filterDescription(), QStringLiteral("VEHICLEID = ABC-123"));
    EXPECT_EQ(ids(fuel), (std::vector<std::int64_t>{1, 2, 4}));
    fuel.setRecNo(3);
    EXPECT_TRUE(fuel.value(u"ID") == Value(4));

    // The filter sees posted values; deleted rows are not counted.
    editValue(fuel, 1, u"VEHICLEID", Value("XYZ-9"));
    // Row 1 drops out as soon as its edit is posted, since it no longer meets the condition,
    // although nothing has been applied to the file.
    EXPECT_EQ(ids(fuel), (std::vector<std::int64_t>{2, 4}));
    moveToId(fuel, 2);
    fuel.deleteRecord();
    EXPECT_EQ(ids(fuel), (std::vector<std::int64_t>{4}));
    // Deleting ID 2 leaves ID 4 as the only visible row, so it becomes current as record 1.
    EXPECT_EQ(fuel.recNo(), 1);

    fuel.clearFilter();
    EXPECT_FALSE(fuel.isFiltered());
    // Row 1 comes back with its posted vehicle, and row 2 stays away because its delete is still
    // pending. Clearing a filter undoes no changes.
    EXPECT_EQ(ids(fuel), (std::vector<std::int64_t>{1, 3, 4}));
    EXPECT_TRUE(fuel.value(u"ID") == Value(4)) << "the current record stays current";
}

TEST_F(DatasetTest, SortIsStableAndOrdersLikeTheEngine) {
    fuel.open(db);
    const int vehicle = fuel.columnIndex(u"VEHICLEID");
    const int date = fuel.columnIndex(u"DATE");
    const int odometer = fuel.columnIndex(u"ODOMETER");
    const int full = fuel.columnIndex(u"FULL");
    // A key is a column index and a flag for descending order. The odometers are 12000.5, 12480.3,
    // NULL and 13011, and NULL sorts lowest as in SQLite, so ascending gives IDs 3, 1, 2, 4. FULL
    // holds 1, 0, 1 and NULL: descending gives 1, 3, 2, 4, with the equal rows 1 and 3 still in
    // loaded order, which reversing the ascending result would not do.
    const struct {
        const char* name;
        std::vector<SortKey> keys;
        std::vector<std::int64_t> ids;
    } cases[] = {
        {"loaded order", {}, {1, 2, 3, 4}},
        {"NULL first ascending", {{odometer, false}}, {3, 1, 2, 4}},
        {"NULL last descending", {{odometer, true}}, {4, 2, 1, 3}},
        {"equal keys keep loaded order", {{full, false}}, {4, 2, 1, 3}},
        {"equal keys keep loaded order descending", {{full, true}}, {1, 3, 2, 4}},
        {"two keys", {{vehicle, true}, {date, false}}, {3, 1, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fuel.setSort(c.keys);
        EXPECT_EQ(ids(fuel), c.ids);
    }
    moveToId(fuel, 2);
    // Descending by odometer gives 4, 2, 1, 3, so the row with ID 2 is record 2 afterwards. The
    // record stays current by identity, and its number is worked out anew.
    fuel.setSort({{odometer, true}});
    EXPECT_TRUE(fuel.value(u"ID") == Value(2)) << "the current record stays current";
    EXPECT_EQ(fuel.recNo(), 2);
    EXPECT_THROW(fuel.setSort({{99, false}}), EDatabaseError);

    // Enough rows that an unstable sort would reorder equal keys.
    db.exec(QStringLiteral("CREATE TABLE MANY (ID INTEGER PRIMARY KEY, GRP INTEGER);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 200) INSERT INTO MANY SELECT i, i % 3 FROM n;"));
    Dataset many(QStringLiteral("qryAdHoc"), QStringLiteral("SELECT * FROM MANY"));
    many.open(db);
    // Column 1 is the ID modulo 3, so 200 rows fall into three groups of 66 or 67 equal keys.
    // Descending order puts the groups as 2, 1, 0, and inside each the IDs must still rise.
    many.setSort({{1, true}});
    for (int i = 1; i < many.recordCount(); ++i) {
        const Row a = many.row(i - 1);
        const Row b = many.row(i);
        ASSERT_GE(a.value(1).toInt64(-1), b.value(1).toInt64(-1));
        if (a.value(1) == b.value(1)) {
            ASSERT_LT(a.value(0).toInt64(-1), b.value(0).toInt64(-1)) << "row " << i;
        }
    }
}

TEST_F(DatasetTest, LocateMatchesByValue) {
    fuel.open(db);
    // Matching is by value: case counts in text, the integer 13011 finds the real 13011.0, and
    // false finds a stored 0. NULL finds a NULL, which '=' in SQL would not do, and it is kept
    // apart from empty text.
    const struct {
        const char* column;
        Value value;
        std::int64_t id; // 0: not found
    } cases[] = {
        {"VEHICLEID", Value("XYZ-9"), 3},
        {"VEHICLEID", Value("xyz-9"), 0},
        {"DATE", Value("2024-03-15"), 2},
        {"ODOMETER", Value(13011), 4},
        {"QUANTITY", Value(), 2},
        {"NOTE", Value(), 1},
        {"NOTE", Value(QStringLiteral("")), 2},
        {"FULL", Value(false), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.value.toString().toStdString());
        // Starting from record 1 makes a failed search visible: the row with ID 1 must still be
        // current after it.
        fuel.setRecNo(1);
        EXPECT_EQ(fuel.locate(text(c.column), c.value), c.id != 0);
        EXPECT_TRUE(fuel.value(u"ID") == Value(c.id != 0 ? c.id : 1));
    }
}

TEST_F(DatasetTest, ScrollHooksRunAroundMovesToAnotherRecord) {
    fuel.open(db);
    QStringList events;
    // The first hook runs while the old record is still current and the second once the new one
    // is, so each real move adds a pair such as "before 1" and "after 2". Four of the calls below
    // move, which gives the eight events.
    fuel.setBeforeScroll(
        [&](Dataset& ds) { events << QStringLiteral("before %1").arg(ds.recNo()); });
    fuel.setAfterScroll([&](Dataset& ds) { events << QStringLiteral("after %1").arg(ds.recNo()); });
    fuel.next();
    fuel.last();
    fuel.next();                         // already at the end: no move
    fuel.locate(u"ID", Value(4));        // already there
    fuel.setRecNo(4);                    // already there
    fuel.locate(u"NOTE", Value("none")); // not found
    fuel.setRecNo(2);
    fuel.first();
    EXPECT_EQ(events, QStringList({"before 1", "after 2", "before 2", "after 4", "before 4",
                                   "after 2", "before 2", "after 1"}));
}

// A page's guard drops all cached changes before the move goes ahead.
TEST_F(DatasetTest, BeforeScrollMayCancelUpdates) {
    fuel.open(db);
    fuel.setBeforeScroll([](Dataset& ds) { ds.cancelUpdates(); });
    // Row 1 is already current, so finding it is no move and the guard does not run yet; the edit
    // is still pending when first() is called.
    editValue(fuel, 1, u"QUANTITY", Value(1.0));
    fuel.append();
    fuel.setValue(u"DATE", Value("2024-06-01"));
    fuel.first(); // posts the new row, then the guard drops it and the edit
    // The record that first() leaves no longer exists once the guard has run. The move must still
    // end on a valid record, with the loaded quantity of 41.5 restored.
    EXPECT_EQ(fuel.changeCount(), 0);
    EXPECT_EQ(fuel.recordCount(), 4);
    EXPECT_EQ(fuel.recNo(), 1);
    EXPECT_TRUE(fuel.value(u"QUANTITY") == Value(41.5));
}

TEST_F(DatasetTest, EditAndAppendKeepAnUnpostedBuffer) {
    fuel.open(db);
    EXPECT_FALSE(fuel.isEditing());
    EXPECT_THROW(fuel.setValue(u"NOTE", Value("x")), EDatabaseError);

    fuel.edit();
    EXPECT_EQ(fuel.state(), Dataset::State::Edit);
    EXPECT_TRUE(fuel.isEditing());
    fuel.setValue(u"NOTE", Value("typed"));
    EXPECT_TRUE(fuel.value(u"NOTE") == Value("typed"));
    // value() reads the open buffer of the current record, while row() shows only what has been
    // posted. The two differ for as long as an edit is open.
    EXPECT_TRUE(fuel.row(0).value(u"NOTE").isNull()) << "not posted yet";
    fuel.cancel();
    EXPECT_FALSE(fuel.isEditing());
    EXPECT_TRUE(fuel.value(u"NOTE").isNull());
    EXPECT_EQ(fuel.changeCount(), 0);

    // Edited back to what was loaded: nothing to write.
    editValue(fuel, 1, u"NOTE", Value("typed"));
    EXPECT_EQ(fuel.changeCount(), 1);
    EXPECT_EQ(fuel.row(0).state(), RowState::Modified);
    EXPECT_TRUE(fuel.row(0).oldValue(fuel.columnIndex(u"NOTE")).isNull());
    // Setting the loaded NULL again makes the row equal to its old values, so it returns to
    // Unchanged and leaves the count of changes. Pending state is found by comparing values, not
    // by whether an edit took place.
    editValue(fuel, 1, u"NOTE", Value());
    EXPECT_EQ(fuel.changeCount(), 0);
    EXPECT_EQ(fuel.row(0).state(), RowState::Unchanged);

    fuel.append();
    EXPECT_EQ(fuel.state(), Dataset::State::Insert);
    EXPECT_TRUE(fuel.value(u"ID").isNull());
    // A new row is not counted until it is posted. The move below posts it and the count becomes
    // 5.
    EXPECT_EQ(fuel.recordCount(), 4);
    fuel.setValue(u"DATE", Value("2024-06-01"));
    fuel.first(); // a move posts the pending row
    EXPECT_FALSE(fuel.isEditing());
    EXPECT_EQ(fuel.recordCount(), 5);
    EXPECT_EQ(fuel.row(4).state(), RowState::Inserted);

    fuel.setRecNo(5);
    fuel.deleteRecord(); // never written: simply gone
    EXPECT_EQ(fuel.recordCount(), 4);
    EXPECT_EQ(fuel.changeCount(), 0);
    // Record 5 was current and is gone, so the new last record takes its place.
    EXPECT_EQ(fuel.recNo(), 4);
}

TEST_F(DatasetTest, ApplyWritesExactlyThePendingChanges) {
    fuel.open(db);
    // One update, one delete and one insert, which is the count of 3 checked below. The insert
    // leaves QUANTITY, FULL and NOTE unset on purpose.
    editValue(fuel, 1, u"QUANTITY", Value(42.0));
    moveToId(fuel, 3);
    fuel.deleteRecord();
    fuel.append();
    fuel.setValue(u"VEHICLEID", Value("ABC-123"));
    fuel.setValue(u"DATE", Value("2024-05-01"));
    fuel.setValue(u"ODOMETER", Value(13500.5));
    fuel.post();
    EXPECT_EQ(fuel.changeCount(), 3);
    EXPECT_EQ(stored(), kRows) << "nothing written before apply";

    fuel.applyUpdates(db);
    // FULL is 1 in the new row although nobody set it. A column default applies only when the
    // INSERT does not name the column; writing NULL for it would have stored NULL.
    EXPECT_EQ(stored(), QStringList({
                            "1|'ABC-123'|'2024-03-01'|12000.5|42.0|1|NULL",
                            kRows[1],
                            kRows[3],
                            "5|'ABC-123'|'2024-05-01'|13500.5|NULL|1|NULL",
                        }));
    EXPECT_EQ(fuel.changeCount(), 0);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(ids(fuel), (std::vector<std::int64_t>{1, 2, 4, 5}));
    // The engine assigned the ID and the default during the insert, so the cached row must be read
    // back after it. Without that its ID would still be NULL here.
    EXPECT_TRUE(fuel.value(u"ID") == Value(5)) << "the new row takes the engine's ID";
    EXPECT_TRUE(fuel.value(u"FULL") == Value(1)) << "and the column default";
    for (int i = 0; i < fuel.recordCount(); ++i)
        EXPECT_EQ(fuel.row(i).state(), RowState::Unchanged);

    // The written values are the new old values: the next change finds them.
    editValue(fuel, 5, u"NOTE", Value("second save"));
    editValue(fuel, 1, u"QUANTITY", Value(43.0));
    // Rows are found by their old values, so this second save works only if the first one replaced
    // them in the cache. Otherwise it would report a conflict with our own write.
    fuel.applyUpdates(db);
    EXPECT_EQ(stored().last(),
              QStringLiteral("5|'ABC-123'|'2024-05-01'|13500.5|NULL|1|'second save'"));
    EXPECT_EQ(stored().first(), QStringLiteral("1|'ABC-123'|'2024-03-01'|12000.5|43.0|1|NULL"));
}

// Every column takes part in finding the row, so NULLs, empty text and
// inexact reals must match by IS, not by '='.
TEST_F(DatasetTest, RowsWithNullsAndRealsAreFound) {
    fuel.open(db);
    editValue(fuel, 1, u"VEHICLEID", Value("XYZ-9")); // NULL note, blob receipt
    editValue(fuel, 2, u"FULL", Value(1));            // inexact odometer, NULL quantity, ''
    editValue(fuel, 3, u"ODOMETER", Value(9000));     // NULL odometer
    moveToId(fuel, 4);                                // NULL flag
    fuel.deleteRecord();
    fuel.applyUpdates(db);
    EXPECT_EQ(stored(), QStringList({
                            "1|'XYZ-9'|'2024-03-01'|12000.5|41.5|1|NULL",
                            "2|'ABC-123'|'2024-03-15'|1.2480300000000001091e+04|NULL|1|''",
                            "3|'XYZ-9'|'2024-02-20'|9000.0|30.0|1|'Gravel road'",
                        }));
    // The edit put the integer 9000 into a DOUBLE column, which the engine stores as the real
    // 9000.0. The cache must take over the stored form to find the row next time.
    moveToId(fuel, 3);
    EXPECT_TRUE(fuel.value(u"ODOMETER") == Value(9000.0)) << "read back as the table stores it";
}

// Another user changed or deleted a row we also changed: nothing of ours is
// written and our changes stay pending.
TEST_F(DatasetTest, ConflictWithAnotherConnectionWritesNothing) {
    const struct {
        const char* name;
        const char* otherSql;
        bool weDelete;
        QStringList after;
    } cases[] = {
        {"they update, we update",
         "UPDATE FUEL SET QUANTITY = 99 WHERE ID = 2",
         false,
         {kRows[0], "2|'ABC-123'|'2024-03-15'|1.2480300000000001091e+04|99.0|0|''", kRows[2],
          kRows[3]}},
        {"they delete, we update",
         "DELETE FROM FUEL WHERE ID = 2",
         false,
         {kRows[0], kRows[2], kRows[3]}},
        {"they update, we delete",
         "UPDATE FUEL SET NOTE = 'mine' WHERE ID = 2",
         true,
         {kRows[0], "2|'ABC-123'|'2024-03-15'|1.2480300000000001091e+04|NULL|0|'mine'", kRows[2],
          kRows[3]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the dataset afresh, which drops the pending changes of the case before;
        // the counts below depend on that.
        fuel.open(db);
        // An edit of a row nobody else touched. It must not reach the file either, which shows
        // that the conflict on row 2 undoes the apply as a whole.
        editValue(fuel, 1, u"NOTE", Value("ours"));
        moveToId(fuel, 2);
        if (c.weDelete) {
            fuel.deleteRecord();
        } else {
            fuel.edit();
            fuel.setValue(u"NOTE", Value("ours too"));
            fuel.post();
        }
        fuel.append();
        fuel.setValue(u"DATE", Value("2024-07-01"));
        fuel.post();

        other.exec(text(c.otherSql));
        try {
            fuel.applyUpdates(db);
            ADD_FAILURE() << "no conflict reported";
        } catch (const EDatabaseError& e) {
            EXPECT_STREQ(e.className(), "ERecordChanged");
            EXPECT_TRUE(e.message().contains(QStringLiteral("changed or deleted by another user")))
                << e.message().toStdString();
        }
        EXPECT_EQ(stored(), c.after);
        EXPECT_FALSE(db.inTransaction());
        // Our edits stay pending; a refused delete is dropped and its row
        // shows again as it was read, so no later apply tries it again.
        EXPECT_EQ(fuel.changeCount(), c.weDelete ? 2 : 3);
        moveToId(fuel, 1);
        EXPECT_TRUE(fuel.value(u"NOTE") == Value("ours"));
        // Four loaded rows and the new one. In the second case the other user has deleted row 2,
        // but the cache still shows it because our edit of it is kept.
        EXPECT_EQ(fuel.recordCount(), 5);
        if (c.weDelete) {
            moveToId(fuel, 2);
            EXPECT_TRUE(fuel.value(u"NOTE") == Value(""));
        }

        // Set the file back for the next case.
        db.exec(QStringLiteral("DELETE FROM FUEL"));
        // Forgets the highest ID given out. Otherwise the rows inserted again would continue from
        // the old sequence and not get the IDs 1 to 4 that the expected rows carry.
        db.exec(QStringLiteral("DELETE FROM sqlite_sequence"));
        // Cuts the schema text at its only INSERT INTO FUEL, keeps what follows and puts the cut
        // words back in front. That repeats just the fill-ups; the tables and vehicles are still
        // there.
        db.exec(QString::fromLatin1(kSchema)
                    .section(QStringLiteral("INSERT INTO FUEL"), 1)
                    .prepend(QStringLiteral("INSERT INTO FUEL")));
        ASSERT_EQ(stored(), kRows);
    }
}

// A write the tables' rules refuse is no fault: the user is told what is in
// the way. A refused delete shows its row again and is not tried again, so
// the next save of another row goes through.
TEST_F(DatasetTest, RefusedWritesNameWhatIsInTheWay) {
    Dataset vehicles{QStringLiteral("tblVehicle"), QStringLiteral("SELECT * FROM VEHICLE"),
                     QStringLiteral("VEHICLE")};
    const struct {
        const char* name;
        std::function<void()> change;
        const char* textId;
        QStringList args;
    } cases[] = {
        {"delete of a vehicle its fill-ups name",
         [&] {
             moveToId(vehicles, 1);
             vehicles.deleteRecord();
         },
         "db_13",
         {"FUEL"}},
        {"a name another vehicle has",
         [&] { editValue(vehicles, 2, u"IDNAME", Value("ABC-123")); },
         "db_15",
         {"VEHICLE.IDNAME", "ABC-123"}},
        {"a fill-up of a vehicle that does not exist",
         [&] { editValue(fuel, 3, u"VEHICLEID", Value("NONE-1")); },
         "db_14",
         {"VEHICLEID \"NONE-1\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening both again drops whatever the previous case left pending, such as a vehicle name
        // that was refused.
        vehicles.open(db);
        fuel.open(db);
        c.change();
        // Only the db_14 case changes a fill-up; the other two change vehicles. A new case that
        // changes FUEL under another text has to be added to this choice.
        Dataset& written = QString::fromUtf8(c.textId) == QStringLiteral("db_14") ? fuel : vehicles;
        try {
            written.applyUpdates(db);
            ADD_FAILURE() << "not refused";
        } catch (const ERefused& e) {
            EXPECT_STREQ(e.captionId(), "msg_24");
            EXPECT_STREQ(e.textId(), c.textId);
            EXPECT_EQ(e.args(), c.args);
        }
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(stored(), kRows);
    }

    // The refused delete is dropped: the vehicle is listed again, and
    // saving another change does not try the delete once more.
    vehicles.open(db);
    moveToId(vehicles, 1);
    vehicles.deleteRecord();
    EXPECT_THROW(vehicles.applyUpdates(db), ERefused);
    EXPECT_EQ(ids(vehicles), (std::vector<std::int64_t>{1, 2}));
    // The row whose delete was refused is not only listed again, it is the current record.
    EXPECT_EQ(vehicles.value(u"ID").toInt64(0), 1);
    editValue(vehicles, 2, u"IDNAME", Value("XYZ-10"));
    vehicles.applyUpdates(db);
    EXPECT_EQ(vehicles.changeCount(), 0);
    // The fill-up was never edited. It follows the renamed vehicle through ON UPDATE CASCADE,
    // which also proves that the second save reached the file.
    EXPECT_EQ(stored()[2], QStringLiteral("3|'XYZ-10'|'2024-02-20'|NULL|30.0|1|'Gravel road'"));
}

// Rows larger than the first blocks of the row cache: a long note or a
// picture in a small table is written, read back into the cache and read
// again, and stays whole.
TEST_F(DatasetTest, LongTextAndLargeBlobRoundTrip) {
    QString note;
    // Every tenth character takes two bytes in UTF-8, so 6000 characters become 6600 bytes and a
    // length counted in characters would cut the text short.
    for (int i = 0; i < 6000; ++i)
        note += QChar(i % 10 == 0 ? u'ä' : static_cast<char16_t>(u'a' + i % 26));
    QByteArray picture(11 * 1024, Qt::Uninitialized);
    // Since 13 is odd, each run of 256 bytes holds every byte value once, zero included; a shifted
    // or shortened blob therefore does not compare equal by chance.
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>((i * 13) & 0xff);
    const struct {
        const char* name;
        Value note;
        Value receipt;
    } cases[] = {
        {"a 6000-character note", Value(note), Value()},
        {"an 11 KB receipt", Value(), Value(picture)},
        {"both", Value(note), Value(picture)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fuel.open(db);
        moveToId(fuel, 2);
        fuel.edit();
        fuel.setValue(u"NOTE", c.note);
        fuel.setValue(u"RECEIPT", c.receipt);
        fuel.post();
        fuel.append();
        fuel.setValue(u"DATE", Value("2024-06-01"));
        fuel.setValue(u"NOTE", c.note);
        fuel.setValue(u"RECEIPT", c.receipt);
        fuel.post();
        fuel.applyUpdates(db);

        const auto expectWhole = [&](const char* when) {
            SCOPED_TRACE(when);
            // Row 2 was updated and row 5 inserted, so both ways of writing are read back.
            for (std::int64_t id : {std::int64_t{2}, std::int64_t{5}}) {
                moveToId(fuel, id);
                EXPECT_TRUE(fuel.value(u"NOTE") == c.note) << id;
                EXPECT_TRUE(fuel.value(u"RECEIPT") == c.receipt) << id;
            }
            // Row 1 was not touched; checking it shows that the large values beside it did not
            // spill into its own blob and NULL note.
            moveToId(fuel, 1);
            EXPECT_TRUE(fuel.value(u"RECEIPT") == Value(QByteArray("\x00\xff", 2)));
            EXPECT_TRUE(fuel.value(u"NOTE") == Value());
        };
        expectWhole("after the save");
        // The row read back after the save is found by its values again.
        editValue(fuel, 5, u"QUANTITY", Value(20.0));
        fuel.applyUpdates(db);
        // Discards the cached rows and loads them again, so the second check covers values that
        // came through a normal load and not through the read-back after a save.
        fuel.refresh();
        expectWhole("after a refresh");
        {
            // The cast makes length() count bytes, as for text it counts characters: 6600 and not
            // 6000 for the long note. A NULL column gives 0 here, which matches the size of an
            // empty array.
            Statement s = other.prepare(QStringLiteral(
                "SELECT length(CAST(NOTE AS BLOB)), length(RECEIPT), QUANTITY FROM FUEL "
                "WHERE ID = 5"));
            ASSERT_TRUE(s.step());
            EXPECT_EQ(s.value(0).toInt64(0), c.note.toByteArray().size());
            EXPECT_EQ(s.value(1).toInt64(0), c.receipt.toByteArray().size());
            EXPECT_TRUE(s.value(2) == Value(20.0));
        }

        fuel.close();
        db.exec(QStringLiteral("DELETE FROM FUEL WHERE ID = 5"));
        db.exec(QStringLiteral("UPDATE FUEL SET NOTE = '', RECEIPT = NULL WHERE ID = 2"));
        // With the sequence gone the engine continues from the highest ID in the table, which is
        // 4, so the new row of the next case gets ID 5 again as the checks expect.
        db.exec(QStringLiteral("DELETE FROM sqlite_sequence"));
        ASSERT_TRUE(stored() == kRows);
    }
}

// Text another program stored that is not valid UTF-8 reads with replacement
// characters; the row is still found by the bytes the table holds, so it can
// be edited and deleted, and a change by another user is still seen, also one
// that reads the same.
TEST_F(DatasetTest, TextThatIsNotUtf8IsMatchedByItsStoredBytes) {
    // Reads the note as hexadecimal digits, because reading it as text would turn different
    // invalid bytes into the same replacement character.
    const auto noteBytes = [&](std::int64_t id) {
        Statement s = other.prepare(QStringLiteral("SELECT hex(NOTE) FROM FUEL WHERE ID = ?"));
        s.bind(1, Value(id));
        return s.step() ? s.value(0).toString() : QStringLiteral("(no row)");
    };
    // C3 announces a two-byte character, but 28 is a plain "(" and cannot continue it. The text
    // reads as a replacement character followed by "(".
    other.exec(QStringLiteral("UPDATE FUEL SET NOTE = CAST(X'C328' AS TEXT) WHERE ID = 3"));

    fuel.open(db);
    moveToId(fuel, 3);
    EXPECT_TRUE(fuel.value(u"NOTE") == Value(QString::fromUtf8("\xc3\x28")));
    editValue(fuel, 3, u"QUANTITY", Value(31.0));
    fuel.applyUpdates(db);
    EXPECT_EQ(noteBytes(3), QStringLiteral("C328")) << "an unedited column is not rewritten";
    // Saved again: the cache holds the stored bytes, not the text read.
    editValue(fuel, 3, u"ODOMETER", Value(9100.0));
    fuel.applyUpdates(db);
    // Fields 3 and 4 of the joined row, counted from 0, are the odometer and the quantity: both
    // saves are in the file.
    EXPECT_EQ(stored()[2].section(QLatin1Char('|'), 3, 4), QStringLiteral("9100.0|31.0"));
    EXPECT_EQ(noteBytes(3), QStringLiteral("C328"));

    const struct {
        const char* name;
        const char* otherSql;
        const char* noteAfter;
    } conflicts[] = {
        {"another column", "UPDATE FUEL SET QUANTITY = 99 WHERE ID = 3", "C328"},
        {"other bytes that read the same",
         "UPDATE FUEL SET NOTE = CAST(X'FF28' AS TEXT) WHERE ID = 3", "FF28"},
    };
    for (const auto& c : conflicts) {
        SCOPED_TRACE(c.name);
        // Drops the edit the previous conflict left pending and loads the other user's version of
        // the row, so that each case starts without a conflict.
        fuel.refresh();
        editValue(fuel, 3, u"QUANTITY", Value(32.0));
        other.exec(text(c.otherSql));
        try {
            fuel.applyUpdates(db);
            ADD_FAILURE() << "no conflict reported";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("changed or deleted by another user")))
                << e.message().toStdString();
        }
        EXPECT_EQ(noteBytes(3), text(c.noteAfter));
        EXPECT_EQ(fuel.changeCount(), 1);
    }

    // The row now holds the bytes FF28. Without loading them first, the delete would look for C328
    // and be taken for a conflict.
    fuel.refresh();
    moveToId(fuel, 3);
    fuel.deleteRecord();
    fuel.applyUpdates(db);
    EXPECT_EQ(noteBytes(3), QStringLiteral("(no row)"));
}

// A constraint failure reaches the error report with the engine's text; the
// change stays pending and can be corrected and applied again.
TEST_F(DatasetTest, ConstraintFailureKeepsEngineTextAndPendingChanges) {
    const struct {
        const char* column;
        Value bad;
        Value good;
        const char* engineText;
    } cases[] = {
        {"DATE", Value(), Value("2024-08-01"), "NOT NULL constraint failed: FUEL.DATE"},
        {"VEHICLEID", Value("NOPE"), Value("XYZ-9"), "FOREIGN KEY constraint failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        fuel.open(db);
        editValue(fuel, 1, u"NOTE", Value("ours"));
        fuel.append();
        fuel.setValue(u"DATE", Value("2024-08-01"));
        // In the DATE case this overwrites the valid date just set with NULL; in the other case
        // the date stays valid and only the vehicle is wrong.
        fuel.setValue(text(c.column), c.bad);
        fuel.post();
        // A missing value is the program's fault; a value no vehicle holds
        // is refused with what is in the way, keeping the engine's text.
        try {
            fuel.applyUpdates(db);
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), text(c.engineText));
            EXPECT_STREQ(e.className(), c.bad.isNull() ? "ESQLDatabaseError" : "ERefused");
        }
        EXPECT_EQ(stored(), kRows);
        // The edit of row 1 and the new row are both still pending. The edit was valid by itself,
        // but it is undone in the file together with the failed insert.
        EXPECT_EQ(fuel.changeCount(), 2);

        // The new row stands behind the four loaded ones, so it is record 5 although it has no ID
        // yet.
        fuel.setRecNo(5);
        fuel.edit();
        fuel.setValue(text(c.column), c.good);
        fuel.applyUpdates(db); // posts the edit, then writes
        EXPECT_EQ(stored().size(), 5);
        EXPECT_EQ(fuel.changeCount(), 0);
        db.exec(QStringLiteral(
            "DELETE FROM FUEL WHERE ID = 5; UPDATE FUEL SET NOTE = NULL WHERE ID = 1"));
    }
}

TEST_F(DatasetTest, CancelUpdatesRestoresTheLoadedRows) {
    fuel.open(db);
    editValue(fuel, 1, u"QUANTITY", Value(1.0));
    moveToId(fuel, 3);
    fuel.deleteRecord();
    fuel.append();
    fuel.setValue(u"DATE", Value("2024-09-01"));
    fuel.post();
    // Opens the posted new row once more, so that three stages exist at the same time: pending
    // changes to loaded rows, a pending new row and an unposted buffer on top of it.
    // cancelUpdates() must clear them all.
    fuel.edit();
    fuel.setValue(u"NOTE", Value("unposted"));
    fuel.cancelUpdates();

    EXPECT_FALSE(fuel.isEditing());
    EXPECT_EQ(fuel.changeCount(), 0);
    EXPECT_EQ(ids(fuel), (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_TRUE(fuel.row(0).value(u"QUANTITY") == Value(41.5));
    // With nothing left pending the apply must not change the file, so no cancelled change has
    // survived out of sight.
    fuel.applyUpdates(db);
    EXPECT_EQ(stored(), kRows);
}

// Located by ID, an update goes through although another user changed other
// columns of the row; located by all values it is a conflict.
TEST_F(DatasetTest, KeyLocateModeUpdatesById) {
    // The cases build on each other and their order matters. The other user adds 5 to a quantity
    // that starts as NULL: the first case leaves 5.0 and our note refused, the second starts from
    // there and ends at 10.0 with our note. The 10.0 also shows that only the changed column is
    // written; writing all columns would have put the loaded 5.0 back.
    const struct {
        bool byKey;
        const char* row2; // after the other user's change and our apply
    } cases[] = {
        {false, "2|'ABC-123'|'2024-03-15'|1.2480300000000001091e+04|5.0|0|''"},
        {true, "2|'ABC-123'|'2024-03-15'|1.2480300000000001091e+04|10.0|0|'by key'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byKey ? "by key" : "by all values");
        Dataset depreciation(QStringLiteral("tblDepreciation"),
                             QStringLiteral("SELECT * FROM FUEL"), QStringLiteral("FUEL"),
                             {.locateByKey = c.byKey});
        depreciation.open(db);
        editValue(depreciation, 2, u"NOTE", Value("by key"));
        other.exec(
            QStringLiteral("UPDATE FUEL SET QUANTITY = coalesce(QUANTITY, 0) + 5 WHERE ID = 2"));
        if (c.byKey) {
            depreciation.applyUpdates(db);
        } else {
            EXPECT_THROW(depreciation.applyUpdates(db), EDatabaseError);
        }
        EXPECT_EQ(stored()[1], text(c.row2));
    }
}

TEST_F(DatasetTest, AutoApplyWritesEachPostAndDelete) {
    Dataset list(QStringLiteral("tblList"), QStringLiteral("SELECT * FROM VEHICLE"),
                 QStringLiteral("VEHICLE"), {.autoApply = true});
    list.open(db);
    list.append();
    list.setValue(u"IDNAME", Value("NEW-1"));
    // With autoApply the post itself writes, so no change is left pending and the ID given by the
    // engine is there at once.
    list.post();
    EXPECT_EQ(list.changeCount(), 0);
    EXPECT_TRUE(list.value(u"ID") == Value(3));
    Statement count = other.prepare(QStringLiteral("SELECT count(*) FROM VEHICLE"));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.value(0).toInt64(-1), 3);
    // Ends the read of this statement. The next step() then runs the query anew and sees the
    // delete made in between.
    count.reset();

    list.deleteRecord();
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.value(0).toInt64(-1), 2);
    count.reset();

    list.append();
    list.setValue(u"IDNAME", Value("ABC-123"));
    EXPECT_THROW(list.post(), ERefused); // the name is taken
    // The post failed only at the write: the new row is in the cache by then and can be corrected
    // or cancelled.
    EXPECT_EQ(list.changeCount(), 1) << "a failed write stays pending";
}

TEST_F(DatasetTest, ReadOnlyDatasetRefusesChanges) {
    // No table is named, so there is nowhere to write to, and edit, append and delete throw before
    // any change can arise.
    Dataset query(QStringLiteral("qryAdHoc"), QStringLiteral("SELECT * FROM FUEL"));
    query.open(db);
    EXPECT_THROW(query.edit(), EDatabaseError);
    EXPECT_THROW(query.append(), EDatabaseError);
    EXPECT_THROW(query.deleteRecord(), EDatabaseError);
    query.applyUpdates(db); // nothing pending: nothing to do
    EXPECT_FALSE(db.inTransaction());
}

// Inside a transaction of its caller the apply is a part of it: others see
// the rows only when the caller commits.
TEST_F(DatasetTest, ApplyInsideAnOpenTransactionIsAPartOfIt) {
    fuel.open(db);
    editValue(fuel, 1, u"NOTE", Value("ours"));
    {
        // The transaction that applyUpdates() opens for itself nests in this one, so its commit
        // takes effect for others only with the outer commit. The dataset counts its changes as
        // written before that.
        Transaction outer(db);
        fuel.applyUpdates(db);
        EXPECT_EQ(fuel.changeCount(), 0);
        EXPECT_EQ(stored(), kRows) << "nothing shows before the caller commits";
        outer.commit();
    }
    EXPECT_EQ(stored().at(0), QStringLiteral("1|'ABC-123'|'2024-03-01'|12000.5|41.5|1|'ours'"));
}

TEST_F(DatasetTest, RefreshAndSqlWithParameters) {
    // The parameter is given together with the statement and kept with it: refresh() below runs
    // the same query without being given the value again.
    fuel.setSql(QStringLiteral("SELECT * FROM FUEL WHERE VEHICLEID = :vehicle ORDER BY ODOMETER"),
                {{QStringLiteral(":vehicle"), Value("ABC-123")}});
    fuel.open(db);
    EXPECT_EQ(ids(fuel), (std::vector<std::int64_t>{1, 2, 4}));
    fuel.setRecNo(2);
    editValue(fuel, 4, u"NOTE", Value("dropped by refresh"));
    // editValue() made row 4 current, so this goes back to record 2 to have a known position
    // before the refresh.
    fuel.setRecNo(2);
    other.exec(QStringLiteral(
        "INSERT INTO FUEL (VEHICLEID, DATE, ODOMETER) VALUES ('ABC-123', '2024-01-01', 1)"));
    fuel.refresh();
    EXPECT_EQ(ids(fuel), (std::vector<std::int64_t>{5, 1, 2, 4}));
    EXPECT_EQ(fuel.changeCount(), 0);
    // A refresh keeps the record number and not the row. The inserted row has odometer 1 and sorts
    // first, so record 2 was ID 2 before and is ID 1 now.
    EXPECT_EQ(fuel.recNo(), 2);
    EXPECT_TRUE(fuel.row(3).value(u"NOTE") == Value("Full tank"));

    fuel.setSql(QStringLiteral("SELECT * FROM FUEL WHERE VEHICLEID = 'XYZ-9'"));
    // New text closes the dataset, because the loaded rows no longer belong to it. It has to be
    // opened again, and refresh() does not do that.
    EXPECT_FALSE(fuel.isOpen());
    EXPECT_THROW(fuel.refresh(), EDatabaseError);
    fuel.open(db);
    EXPECT_EQ(ids(fuel), (std::vector<std::int64_t>{3}));

    fuel.setSql(QStringLiteral("SELECT * FROM NOSUCH"));
    EXPECT_THROW(fuel.open(db), ESQLDatabaseError);
    EXPECT_FALSE(fuel.isOpen());

    // The sort stays with the dataset; a statement without its column fails.
    fuel.setSort({{7, false}});
    fuel.setSql(QStringLiteral("SELECT ID FROM FUEL"));
    EXPECT_THROW(fuel.open(db), EDatabaseError);
    EXPECT_FALSE(fuel.isOpen());
}

namespace {

// Views follow a dataset through its listeners: each operation that changes
// what they show tells them once, when the whole operation is done.
TEST_F(DatasetTest, ListenersAreToldOncePerOperationWhatChanged) {
    Dataset ds(QStringLiteral("tblFuel"), QStringLiteral("SELECT * FROM FUEL"),
               QStringLiteral("FUEL"));
    std::vector<Dataset::Change> told;
    std::vector<int> recNos;
    // Reads the position inside the callback, which requires the dataset to be in a usable state
    // when it tells its listeners. The returned number is what unlisten() needs to stop the calls.
    const int id = ds.listen([&](Dataset::Change change) {
        told.push_back(change);
        recNos.push_back(ds.recNo());
    });
    using C = Dataset::Change;
    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<C> expected;
    };
    // The steps run in order on one dataset, and each starts from the state the one before it
    // left; the apply step, for example, writes the note posted earlier. Rows means that the set
    // of rows or their contents may differ, Current only that the current record does. Where an
    // operation causes both, as when a move posts first, one Rows stands for both.
    const Step steps[] = {
        {"open", [&] { ds.open(db); }, {C::Rows}},
        {"move", [&] { ds.setRecNo(3); }, {C::Current}},
        {"move to the same row", [&] { ds.setRecNo(3); }, {}},
        {"locate", [&] { ds.locate(u"ID", Value(1)); }, {C::Current}},
        {"edit and set a value",
         [&] {
             ds.edit();
             ds.setValue(u"NOTE", Value(QStringLiteral("x")));
         },
         {}},
        {"post", [&] { ds.post(); }, {C::Rows}},
        {"move posts first: one change",
         [&] {
             ds.edit();
             ds.setRecNo(2);
         },
         {C::Rows}},
        {"filter",
         [&] {
             ds.setFilter([](const Row& r) { return r.value(u"VEHICLEID").toString() == "XYZ-9"; },
                          QStringLiteral("XYZ-9"));
         },
         {C::Rows}},
        {"clear the filter", [&] { ds.clearFilter(); }, {C::Rows}},
        {"append", [&] { ds.append(); }, {C::Rows}},
        {"cancel the new row", [&] { ds.cancel(); }, {C::Rows}},
        {"cancel an edit",
         [&] {
             // Only the current record's buffer is discarded and no row comes or goes, so Current
             // is enough. Cancelling a new row, in contrast, takes a row away from what is shown.
             ds.edit();
             ds.cancel();
         },
         {C::Current}},
        {"apply", [&] { ds.applyUpdates(db); }, {C::Rows}},
        {"refresh", [&] { ds.refresh(); }, {C::Rows}},
        {"close", [&] { ds.close(); }, {C::Rows}},
        {"close a closed dataset", [&] { ds.close(); }, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        told.clear();
        step.run();
        EXPECT_EQ(told, step.expected);
    }

    // A failed open still tells: the dataset is closed now.
    ds.open(db);
    ds.setSql(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
    // Cleared after setSql() and not before it, since that call closes the open dataset, so only
    // what the failing open tells is recorded.
    told.clear();
    EXPECT_THROW(ds.open(db), Exception);
    EXPECT_EQ(told, std::vector<C>{C::Rows});
    EXPECT_FALSE(ds.isOpen());

    ds.unlisten(id);
    told.clear();
    ds.setSql(QStringLiteral("SELECT * FROM FUEL"));
    ds.open(db);
    EXPECT_TRUE(told.empty());
}

} // namespace

// A deferred open reads nothing until the rows are asked for; then they are
// what the table holds at that moment, shown through a filter set before.
// Refresh before that read has nothing to do, and a read that fails is
// thrown to the asker and leaves the dataset closed.
TEST_F(DatasetTest, DeferredOpenReadsWhenFirstAskedAndNotBefore) {
    int told = 0;
    fuel.listen([&](Dataset::Change) { ++told; });
    fuel.openDeferred(db);
    EXPECT_TRUE(fuel.isOpen());
    EXPECT_FALSE(fuel.rowsRead());
    // The deferred open tells its listeners once, like a normal one, so that views know of the
    // open dataset. The later read is not announced again.
    EXPECT_EQ(told, 1);

    other.exec(QStringLiteral("INSERT INTO FUEL (VEHICLEID, DATE) VALUES ('XYZ-9', '2024-05-01')"));
    fuel.refresh();
    fuel.setFilter([](const Row& row) { return row.value(u"VEHICLEID") == Value("XYZ-9"); },
                   QStringLiteral("VEHICLEID='XYZ-9'"));
    EXPECT_FALSE(fuel.rowsRead());
    EXPECT_EQ(told, 1);

    // Asking for the count starts the read. Row 5 was inserted after the deferred open and is
    // there, and the filter set in the meantime leaves rows 3 and 5.
    EXPECT_EQ(ids(fuel), (std::vector<std::int64_t>{3, 5}));
    EXPECT_TRUE(fuel.rowsRead());
    EXPECT_EQ(fuel.recNo(), 1);
    EXPECT_EQ(told, 1) << "the first read is no change to the rows shown";

    // The first question may be any: a position, a value, an edit.
    for (const auto& ask : std::vector<std::function<void(Dataset&)>>{
             [](Dataset& ds) { (void)ds.recNo(); },
             [](Dataset& ds) { (void)ds.value(u"DATE"); },
             [](Dataset& ds) { ds.edit(); },
             [](Dataset& ds) { (void)ds.changeCount(); },
         }) {
        // A new dataset for each question, because a question only tests the deferred read if it
        // is the first one asked.
        Dataset ds(QStringLiteral("tblFuel"), QStringLiteral("SELECT * FROM FUEL"),
                   QStringLiteral("FUEL"));
        ds.openDeferred(db);
        ask(ds);
        EXPECT_TRUE(ds.rowsRead());
        EXPECT_EQ(ds.recordCount(), 5);
    }

    Dataset broken(QStringLiteral("qryBroken"), QStringLiteral("SELECT * FROM NOSUCH"));
    broken.openDeferred(db);
    EXPECT_THROW((void)broken.recordCount(), ESQLDatabaseError);
    EXPECT_FALSE(broken.isOpen());
    broken.openDeferred(db);
    // The columns need the statement too, so a missing table shows up here as well, and the
    // dataset closes just as when the rows are asked for.
    EXPECT_THROW((void)broken.columnIndex(u"ID"), ESQLDatabaseError);
    EXPECT_FALSE(broken.isOpen());
}

// The columns of a deferred open (a grid's titles on a page not shown) are
// known without reading a row; the rows are read when they are asked for.
TEST_F(DatasetTest, DeferredOpenGivesItsColumnsWithoutReadingRows) {
    fuel.openDeferred(db);
    EXPECT_EQ(fuel.columnIndex(u"vehicleid"), fuel.columnIndex(u"VEHICLEID"));
    EXPECT_GE(fuel.columnIndex(u"VEHICLEID"), 0);
    EXPECT_EQ(fuel.columnIndex(u"NOSUCH"), -1);
    EXPECT_EQ(fuel.columns().front().name, QStringLiteral("ID"));
    // Has to be checked before recordCount(), which starts the read. The five rows found
    // afterwards include the one inserted after the columns were known, so the rows were really
    // read later.
    EXPECT_FALSE(fuel.rowsRead());
    other.exec(QStringLiteral("INSERT INTO FUEL (VEHICLEID, DATE) VALUES ('XYZ-9', '2024-05-01')"));
    EXPECT_EQ(fuel.recordCount(), 5);
    EXPECT_TRUE(fuel.rowsRead());
}
