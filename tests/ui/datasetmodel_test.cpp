#include "ui/datasetmodel.h"

#include "base/texttable.h"
#include "core/formatsettings.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "support/qtprinters.h"

#include <QObject>
#include <QPersistentModelIndex>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

TEST(DatasetModel, ShowsVisibleRowsWithTheProgramsFormats) {
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral(
        "CREATE TABLE T (ID INTEGER PRIMARY KEY, D DATE, S DATETIME, Q DOUBLE, A BOOLEAN, "
        "N VARCHAR, P BLOB);"
        "INSERT INTO T VALUES (1, '2026-03-05', '2026-03-05 07:08:09', 40.5, 1, 'Diesel', x'00');"
        "INSERT INTO T VALUES (2, NULL, '2026-12-31 00:00:00', 35, 0, NULL, NULL);"));
    Dataset ds(QStringLiteral("tblT"), QStringLiteral("SELECT * FROM T"), QStringLiteral("T"));
    ds.open(db);

    FormatSettings fs;
    fs.ShortDateFormat = QStringLiteral("DD/MM/YYYY");
    fs.DateSeparator = QLatin1Char('.');
    fs.LongTimeFormat = QStringLiteral("hh:mm:ss");
    fs.DecimalSeparator = QLatin1Char(',');
    DatasetModel model(ds, fs);
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 7);

    const auto cell = [&](int r, int c) { return model.data(model.index(r, c)).toString(); };
    EXPECT_EQ(cell(0, 1), QStringLiteral("05.03.2026"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("05.03.2026 07:08:09"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("31.12.2026"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("40,5"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("35"));
    EXPECT_EQ(cell(0, 5), QStringLiteral("Diesel"));
    EXPECT_EQ(cell(1, 5), QString());
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_EQ(model.data(model.index(0, 4), Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(model.data(model.index(1, 4), Qt::CheckStateRole), QVariant(Qt::Unchecked));

    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    model.setColumnTitle(QStringLiteral("ID"), QStringLiteral("Record"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Record"));

    // A filter on the dataset shows through after reset().
    ds.setFilter([](const Row& r) { return r.value(u"N").isNull(); }, QStringLiteral("N IS NULL"));
    model.reset();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("2"));
}

TEST(DatasetModel, AFieldListChoosesAndOrdersTheColumnsWithTheTitlesPairedWithTheirFields) {
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR, PW VARCHAR);"
                           "INSERT INTO T VALUES (7, 'admin', 'secret');"));
    Dataset ds(QStringLiteral("tblT"), QStringLiteral("SELECT * FROM T"), QStringLiteral("T"));
    ds.open(db);
    FormatSettings fs;
    DatasetModel model(ds, fs);
    model.setFields({QStringLiteral("NAME"), QStringLiteral("ID"), QStringLiteral("MISSING")});
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("admin"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("7"));
    EXPECT_FALSE(model.data(model.index(0, 2)).isValid());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("NAME"));

    // Each field keeps the title it is paired with, wherever its column
    // stands, and reads it in the table's current language; a title of the
    // column's own comes first, and goes with its field too.
    TextTable texts;
    model.setColumnTitles(texts, {{"ID", "title_4_0"}, {"NAME", "title_4_1"}, {"PW"}});
    const auto titles = [&] {
        QStringList shown;
        for (int c = 0; c < model.columnCount(); ++c)
            shown << model.headerData(c, Qt::Horizontal).toString();
        return shown;
    };
    EXPECT_EQ(titles(), (QStringList{"Username", "ID", "MISSING"}));
    model.setFields({QStringLiteral("ID"), QStringLiteral("PW"), QStringLiteral("NAME")});
    EXPECT_EQ(titles(), (QStringList{"ID", "PW", "Username"}));
    EXPECT_EQ(model.titleIdOf(QStringLiteral("NAME")), QByteArray("title_4_1"));
    EXPECT_TRUE(model.titleIdOf(QStringLiteral("PW")).isEmpty());
    texts.replace({{QStringLiteral("stringsunit.title_4_1"), QStringLiteral("Benutzername")}});
    EXPECT_EQ(titles(), (QStringList{"ID", "PW", "Benutzername"}));
    model.setColumnTitle(QStringLiteral("NAME"), QStringLiteral("Login"));
    EXPECT_EQ(titles(), (QStringList{"ID", "PW", "Login"}));
    model.setColumnTitles(texts, {{.field = "PW", .design = "Password"}});
    EXPECT_EQ(titles(), (QStringList{"ID", "Password", "Login"}));
    EXPECT_EQ(model.titledFields(), (QStringList{"ID", "NAME", "PW"}));

    // A column added before them: the titles stay over their fields.
    model.setFields({QStringLiteral("NAME"), QStringLiteral("EXTRA"), QStringLiteral("PW"),
                     QStringLiteral("ID")});
    EXPECT_EQ(titles(), (QStringList{"Login", "EXTRA", "Password", "ID"}));
    model.setColumnTitle(QStringLiteral("NAME"), QString());
    EXPECT_EQ(titles(), (QStringList{"Benutzername", "EXTRA", "Password", "ID"}));
}

// The text a cell shows for what SQLite holds: a computed real is written as
// the program writes numbers, a moment stored with its day alone reads as a
// date in the program's format.
TEST(CellText, NumbersAndDatesAsTheProgramWritesThem) {
    FormatSettings fs;
    fs.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    fs.DateSeparator = QLatin1Char('.');
    FormatSettings comma = fs;
    comma.DecimalSeparator = QLatin1Char(',');
    const struct {
        const char* name;
        Value value;
        FieldKind kind;
        const FormatSettings& formats;
        const char* shown;
    } cases[] = {
        {"a sum of amounts", Value(100.1 + 125.48), FieldKind::Untyped, fs, "225.58"},
        {"a sum in the comma format", Value(100.1 + 125.48), FieldKind::Untyped, comma, "225,58"},
        {"a whole real", Value(12.0), FieldKind::Untyped, fs, "12"},
        {"a tiny real", Value(0.1 + 0.2), FieldKind::Untyped, fs, "0.3"},
        {"an integer", Value(42), FieldKind::Untyped, fs, "42"},
        {"a text", Value(QStringLiteral("225.57999999999998")), FieldKind::Untyped, fs,
         "225.57999999999998"},
        {"a real in a double column", Value(100.1 + 125.48), FieldKind::Float, fs, "225.58"},
        {"a day in a moment column", Value(QStringLiteral("2026-12-20")), FieldKind::DateTime, fs,
         "20.12.2026"},
        {"a moment to the minute", Value(QStringLiteral("2026-12-20 08:30")), FieldKind::DateTime,
         fs, "20.12.2026 08:30:00"},
        {"a full moment", Value(QStringLiteral("2026-12-20 08:30:15")), FieldKind::DateTime, fs,
         "20.12.2026 08:30:15"},
        {"no moment at all", Value(QStringLiteral("soon")), FieldKind::DateTime, fs, "soon"},
        {"null", Value(), FieldKind::Untyped, fs, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cellText(c.value, c.kind, c.formats), QString::fromUtf8(c.shown));
    }
}

// A result grid's pattern for reals: a sum of amounts carrying binary noise
// in its last digits shows as the amount, with the program's separator; the
// pattern is for reals alone, so whole numbers and texts show as stored.
TEST(CellText, ARealPatternWritesRealsOnly) {
    const double noisy = 44881.78 + 1e-10; // as SQLite sums many amounts
    FormatSettings point;
    FormatSettings comma;
    comma.DecimalSeparator = QLatin1Char(',');
    ASSERT_EQ(FloatToStr(noisy, point), QStringLiteral("44881.7800000001"));
    const struct {
        const char* name;
        Value value;
        FieldKind kind;
        const FormatSettings& formats;
        const char* pattern;
        const char* shown;
    } cases[] = {
        {"a computed sum", Value(noisy), FieldKind::Untyped, point, "0.##", "44881.78"},
        {"in the comma format", Value(noisy), FieldKind::Untyped, comma, "0.##", "44881,78"},
        {"a real in a double column", Value(noisy), FieldKind::Float, comma, "0.##", "44881,78"},
        {"with fixed decimals", Value(12.5), FieldKind::Float, comma, "0.00", "12,50"},
        {"a whole real", Value(128500.0), FieldKind::Float, point, "0.##", "128500"},
        {"an integer", Value(42), FieldKind::Untyped, point, "0.00", "42"},
        {"an integer in a double column", Value(42), FieldKind::Float, point, "0.00", "42"},
        {"an integer column", Value(7), FieldKind::Integer, point, "0.00", "7"},
        {"a text of digits", Value(QStringLiteral("44881.7800000001")), FieldKind::Untyped, point,
         "0.##", "44881.7800000001"},
        {"no pattern", Value(noisy), FieldKind::Untyped, point, "", "44881.7800000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cellText(c.value, c.kind, c.formats, QString::fromLatin1(c.pattern)),
                  QString::fromUtf8(c.shown));
    }
}

// A grid given a pattern for reals shows them by it, while the cell editor
// is given the whole value: an edit that changes another digit keeps the
// rest of the number.
TEST(DatasetModel, ARealPatternShowsRoundedAndEditsWhole) {
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Q DOUBLE, N INTEGER);"
                           "INSERT INTO T VALUES (1, 1.23456, 5);"));
    Dataset ds(QStringLiteral("tblT"), QStringLiteral("SELECT ID, Q, N, Q * 3 AS S FROM T"),
               QStringLiteral("T"));
    ds.open(db);
    FormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(',');
    DatasetModel model(ds, fs);
    model.setCellEditor([](const DatasetModel::CellEdit&) { return true; });
    model.setRealPattern(QStringLiteral("0.##"));
    const auto shown = [&](int c, int role) { return model.index(0, c).data(role).toString(); };
    EXPECT_EQ(shown(1, Qt::DisplayRole), QStringLiteral("1,23"));
    EXPECT_EQ(shown(3, Qt::DisplayRole), QStringLiteral("3,7"));
    EXPECT_EQ(shown(2, Qt::DisplayRole), QStringLiteral("5"));
    EXPECT_EQ(shown(1, Qt::EditRole), QStringLiteral("1,23456"));
}

// A column without a title of its own takes its field's title from the text
// table in the language in force, never its bare name.
TEST(DatasetModel, UntitledColumnsTakeTheirFieldsTitleFromTheTextTable) {
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, PARTKIT BOOLEAN, ODD VARCHAR);"
                           "INSERT INTO T VALUES (1, 0, 'x');"));
    Dataset ds(QStringLiteral("tblT"), QStringLiteral("SELECT * FROM T"), QStringLiteral("T"));
    FormatSettings fs;
    DatasetModel model(ds, fs);
    model.setFields({QStringLiteral("ID"), QStringLiteral("PARTKIT"), QStringLiteral("ODD")});
    TextTable texts;
    const auto title = [&](int c) { return model.headerData(c, Qt::Horizontal).toString(); };
    // Without the table the grid shows the field names, as before.
    EXPECT_EQ(title(1), QStringLiteral("PARTKIT"));

    model.setFieldTitles(texts);
    model.setColumnTitle(QStringLiteral("ID"), QStringLiteral("Record"));
    // Declared columns are titled before the dataset opens, and after.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open)
            ds.open(db);
        EXPECT_EQ(title(0), QStringLiteral("Record"));
        EXPECT_EQ(title(1), QStringLiteral("PartKit"));
        EXPECT_EQ(title(2), QStringLiteral("ODD")); // no entry: the name
    }
    texts.replace({{QStringLiteral("stringsunit.field_PARTKIT"), QStringLiteral("Teilesatz")}});
    EXPECT_EQ(title(1), QStringLiteral("Teilesatz"));
}

// A number pattern belongs to its field, wherever the dataset's statement
// puts the field and whenever the pattern is set.
TEST(DatasetModel, ANumberPatternFollowsItsFieldAcrossStatements) {
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, ODOMETER DOUBLE, COST DOUBLE);"
                           "INSERT INTO T VALUES (1, 1234.5, 7.25)"));
    Dataset ds(QStringLiteral("tblT"), QStringLiteral("SELECT ID, ODOMETER, COST FROM T"),
               QStringLiteral("T"));
    ds.open(db);
    const FormatSettings fs;
    DatasetModel model(ds, fs);
    const auto cell = [&](int c) { return model.data(model.index(0, c)).toString(); };
    model.setNumberFormat(QStringLiteral("ODOMETER"), QStringLiteral("0000000"));
    EXPECT_EQ(cell(1), QStringLiteral("0001235"));
    EXPECT_EQ(cell(2), QStringLiteral("7.25"));

    // Another statement puts another field where ODOMETER stood.
    ds.close();
    ds.setSql(QStringLiteral("SELECT ID, COST, ODOMETER FROM T"));
    ds.open(db);
    model.reset();
    EXPECT_EQ(cell(1), QStringLiteral("7.25"));
    EXPECT_EQ(cell(2), QStringLiteral("0001235"));

    // A pattern set later is drawn from then on.
    model.setNumberFormat(QStringLiteral("COST"), QStringLiteral("0.0"));
    EXPECT_EQ(cell(1), QStringLiteral("7.3"));
    EXPECT_EQ(cell(2), QStringLiteral("0001235"));
}

// What a grid is told of each change of its dataset. Rows that came in and
// rows that changed are told as such, so that a view draws only them again;
// a change that removes rows or reads them all anew resets the grid. A
// selection stays on its record, or is dropped as a reset drops it.
TEST(DatasetModel, TellsItsViewsWhichRowsCameInAndWhichChanged) {
    using Change = std::function<void(Dataset&, Connection&)>;
    const auto reread = [](std::vector<Value> keys) {
        return [keys](Dataset& ds, Connection&) {
            ASSERT_TRUE(ds.refreshRows(u"ID", keys, {{QStringLiteral("ID")}}));
        };
    };
    const struct {
        const char* what;
        Change change;
        QStringList told;
        int held = 0; // a record whose selection stays
    } cases[] = {
        {"a new row posted",
         [](Dataset& ds, Connection&) {
             ds.append();
             ds.setValue(u"N", Value("new"));
             ds.post();
         },
         {QStringLiteral("insert 5-5")},
         50},
        {"a new row posted and written",
         [](Dataset& ds, Connection& db) {
             ds.append();
             ds.setValue(u"N", Value("new"));
             ds.post();
             ds.applyUpdates(db);
         },
         // Its second notice: the row as the table stored it.
         {QStringLiteral("insert 5-5"), QStringLiteral("changed 5-5")}},
        {"a row changed by the program and read again",
         [&](Dataset& ds, Connection& db) {
             db.exec(QStringLiteral("UPDATE T SET N = 'x' WHERE ID = 30"));
             reread({Value(30)})(ds, db);
         },
         {QStringLiteral("changed 2-2")}},
        {"a row added between two",
         [&](Dataset& ds, Connection& db) {
             db.exec(QStringLiteral("INSERT INTO T VALUES (35, 'x')"));
             reread({Value(35)})(ds, db);
         },
         {QStringLiteral("insert 3-3")},
         40},
        {"a row added before the last and the one before it read again",
         [&](Dataset& ds, Connection& db) {
             db.exec(QStringLiteral("INSERT INTO T VALUES (45, 'x'); "
                                    "UPDATE T SET N = 'y' WHERE ID = 40"));
             reread({Value(40), Value(45)})(ds, db);
         },
         {QStringLiteral("insert 4-4"), QStringLiteral("changed 3-3")},
         50},
        {"a row added between two and the last one read again",
         [&](Dataset& ds, Connection& db) {
             db.exec(QStringLiteral("INSERT INTO T VALUES (35, 'x'); "
                                    "UPDATE T SET N = 'y' WHERE ID = 50"));
             reread({Value(35), Value(50)})(ds, db);
         },
         // Rows 3 and 4 now show 35 and 40: the selection of 40 moves with
         // it, that of 50, read again, is dropped.
         {QStringLiteral("insert 5-5"), QStringLiteral("changed 3-4")},
         40},
        {"a row added first",
         [&](Dataset& ds, Connection& db) {
             db.exec(QStringLiteral("INSERT INTO T VALUES (5, 'x')"));
             reread({Value(5)})(ds, db);
         },
         {QStringLiteral("insert 0-0")}},
        {"a row deleted",
         [](Dataset& ds, Connection&) { ds.deleteRecord(); },
         {QStringLiteral("reset")}},
        {"all read again",
         [](Dataset& ds, Connection&) { ds.refresh(); },
         {QStringLiteral("reset")}},
        {"rows filtered away",
         [](Dataset& ds, Connection&) {
             ds.setFilter([](const Row& r) { return r.value(u"ID").toInt64(0) > 20; }, {});
         },
         {QStringLiteral("reset")}},
        {"sorted the other way",
         [](Dataset& ds, Connection&) {
             ds.setSort({{0, true}});
         },
         {QStringLiteral("changed 0-4")}},
        {"another record made current", [](Dataset& ds, Connection&) { ds.next(); }, {}},
        {"a stored row edited and posted",
         [](Dataset& ds, Connection&) {
             ds.edit();
             ds.setValue(u"N", Value("z"));
             ds.post();
         },
         {QStringLiteral("changed 0-0")},
         10},
        {"a stored row edited, posted and written",
         [](Dataset& ds, Connection& db) {
             ds.setRecNo(3);
             ds.edit();
             ds.setValue(u"N", Value("z"));
             ds.post();
             ds.applyUpdates(db);
         },
         {QStringLiteral("changed 2-2"), QStringLiteral("changed 2-2")},
         30},
        {"a new row begun and given up",
         [](Dataset& ds, Connection&) {
             ds.append();
             ds.cancel();
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Connection db;
        db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
        db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, N VARCHAR);"
                               "INSERT INTO T VALUES (10, 'a'), (20, 'b'), (30, 'c'), (40, 'd'), "
                               "(50, 'e');"));
        Dataset ds(QStringLiteral("tblT"), QStringLiteral("SELECT * FROM T ORDER BY ID"),
                   QStringLiteral("T"), {.locateByKey = true});
        ds.open(db);
        FormatSettings fs;
        DatasetModel model(ds, fs);
        ASSERT_EQ(model.rowCount(), 5);

        QStringList told;
        int countWhenAnnounced = -1;
        QObject::connect(&model, &QAbstractItemModel::modelReset,
                         [&] { told << QStringLiteral("reset"); });
        QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeInserted,
                         [&] { countWhenAnnounced = model.rowCount(); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [&](const QModelIndex&, int first, int last) {
                             told << QStringLiteral("insert %1-%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [&](const QModelIndex& from, const QModelIndex& to) {
                             EXPECT_EQ(from.column(), 0);
                             EXPECT_EQ(to.column(), 1);
                             told << QStringLiteral("changed %1-%2").arg(from.row()).arg(to.row());
                         });
        const int before = model.rowCount();
        std::vector<std::pair<QPersistentModelIndex, QString>> selected;
        for (int r = 0; r < before; ++r)
            selected.emplace_back(model.index(r, 0), model.index(r, 0).data().toString());
        c.change(ds, db);
        EXPECT_EQ(told, c.told);
        if (countWhenAnnounced >= 0) {
            EXPECT_EQ(countWhenAnnounced, before) << "the count before the rows came in";
        }

        for (const auto& [index, id] : selected) {
            if (index.isValid())
                EXPECT_EQ(index.data().toString(), id) << "a selection moved to another record";
            else
                EXPECT_NE(id.toInt(), c.held) << "the selection of " << id.toStdString();
        }

        // Whatever it was told, the model shows the dataset's rows.
        ASSERT_EQ(model.rowCount(), ds.recordCount());
        for (int r = 0; r < ds.recordCount(); ++r)
            for (int col = 0; col < 2; ++col)
                EXPECT_EQ(model.data(model.index(r, col)).toString(),
                          ds.row(r).value(col).toString())
                    << r << "," << col;
    }
}

// A grid edited in place: the record being typed shows what is typed at once,
// a record being appended is a row after the stored ones, and a cell's place
// (an open editor, the current cell) stays on its record while the edit is
// posted and written.
TEST(DatasetModel, AnEditableGridShowsTheRecordBeingTypedAndKeepsItsPlace) {
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, N VARCHAR, A BOOLEAN, "
                           "Q DOUBLE); INSERT INTO T VALUES (1, 'a', 1, 1.5), (2, 'b', 0, 2);"));
    Dataset ds(QStringLiteral("tblT"), QStringLiteral("SELECT * FROM T"), QStringLiteral("T"));
    ds.open(db);
    FormatSettings fs;
    DatasetModel model(ds, fs);
    model.setFields(
        {QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("Q"), QStringLiteral("ID")});
    // The page's editor: Q refused, the others written into the record.
    model.setCellEditor(
        [&](const DatasetModel::CellEdit& e) {
            if (e.field == u"Q")
                return false;
            if (ds.state() != Dataset::State::Insert) {
                ds.setRecNo(e.row + 1);
                ds.edit();
            }
            ds.setValue(e.field, e.kind == FieldKind::Boolean
                                     ? Value(e.value.toInt() == Qt::Checked)
                                     : Value(e.value.toString()));
            return true;
        },
        {QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("Q")});
    const auto cell = [&](int r, int c) { return model.index(r, c).data().toString(); };
    QStringList told;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int) {
                         told << QStringLiteral("insert %1").arg(first);
                     });
    QObject::connect(&model, &QAbstractItemModel::modelReset,
                     [&] { told << QStringLiteral("reset"); });

    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.index(0, 0).data(Qt::EditRole).toString(), QStringLiteral("a"));

    // A stored row typed into shows its edit before it is posted.
    const QPersistentModelIndex stored(model.index(1, 0));
    ASSERT_TRUE(model.setData(model.index(1, 0), QStringLiteral("bee")));
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    EXPECT_EQ(cell(1, 0), QStringLiteral("bee"));
    EXPECT_FALSE(model.setData(model.index(1, 2), QStringLiteral("9")));
    EXPECT_EQ(cell(1, 2), QStringLiteral("2"));
    ds.post();
    ASSERT_TRUE(stored.isValid());
    EXPECT_EQ(stored.row(), 1);

    // A record appended is drawn after the rows and takes what is typed.
    ds.append();
    EXPECT_EQ(told, QStringList{QStringLiteral("insert 2")});
    ASSERT_EQ(model.rowCount(), 3);
    const QPersistentModelIndex appended(model.index(2, 0));
    ASSERT_TRUE(model.setData(model.index(2, 0), QStringLiteral("c")));
    ASSERT_TRUE(model.setData(model.index(2, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(cell(2, 0), QStringLiteral("c"));
    EXPECT_EQ(model.index(2, 1).data(Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(model.index(2, 0).data(Qt::BackgroundRole), QVariant());
    ds.post();
    ds.applyUpdates(db);
    ASSERT_TRUE(appended.isValid());
    EXPECT_EQ(appended.row(), 2);
    EXPECT_EQ(cell(2, 3), QStringLiteral("3"));
    EXPECT_EQ(told, QStringList{QStringLiteral("insert 2")});

    // A record given up goes with its row.
    ds.append();
    ASSERT_EQ(model.rowCount(), 4);
    ds.cancel();
    EXPECT_EQ(model.rowCount(), 3);
}

// A grid asks its model from inside a paint, where an exception would end
// the program: a failure to read is reported once and shows as no rows.
TEST(DatasetModel, AFailureToReadIsReportedOnceAndNeverThrown) {
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, N VARCHAR)"));
    Dataset ds(QStringLiteral("tblT"), QStringLiteral("SELECT * FROM T"), QStringLiteral("T"));
    ds.openDeferred(db);
    db.exec(QStringLiteral("DROP TABLE T"));
    std::vector<std::string> reported;
    DatasetModel::setFaultHandler(
        [&](const char* where, std::exception_ptr) { reported.emplace_back(where); });
    FormatSettings fs;
    DatasetModel model(ds, fs);
    EXPECT_NO_THROW({
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_EQ(model.columnCount(), 0);
        EXPECT_FALSE(model.index(0, 0).data().isValid());
        EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());
        EXPECT_EQ(model.rowCount(), 0);
    });
    EXPECT_EQ(reported, std::vector<std::string>{"rowCount"});
    DatasetModel::setFaultHandler({});
}
