// Checks the schema and the seed rows of a new database against the column
// list in tests/fixtures/schema/expected_schema.txt (its header explains the
// format). Each check collects every difference it finds and reports them
// together, one line per column: "TABLE.COLUMN: expected X, got Y".

#include "schemadb.h"

#include "data/schema.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <memory>

namespace {

// One line of the fixture. The members stand in the order of its eight fields, and loadExpected()
// fills them by position, so a member moved or inserted here shifts all that follow.
struct ExpectedColumn {
    QString table;
    QString position; // "N" or a range "a-b"
    QString name;
    QString type;
    bool notNull = false;
    QString unique; // "1", "0" or "pk"
    QString dflt;   // "-" for none
    QString parent; // "-", "TABLE.COLUMN" or "TABLE.COLUMN?"

    // A range gives a column some freedom of place: its position must lie within the bounds, and
    // it is left out of the check on relative order.
    bool isRange() const { return position.contains('-'); }
    // A trailing '?' means the link may be absent, but one that exists must still be right.
    // parentKey() removes the mark, so "SITE.NAME?" is compared as "SITE.NAME".
    bool linkOptional() const { return parent.endsWith('?'); }
    QString parentKey() const { return linkOptional() ? parent.chopped(1) : parent; }
};

struct ActualColumn {
    int cid = 0;
    QString type;
    bool notNull = false;
    QString dflt;
    bool pk = false;
};

QString fixturePath() {
    // The environment variable wins. Without it the root is found two directories above this
    // source file; if the compiler was given a relative path, that path is resolved against the
    // working directory of the test run.
    QString root = qEnvironmentVariable("RODAVO_SOURCE_DIR");
    if (root.isEmpty())
        root = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../..";
    return root + "/tests/fixtures/schema/expected_schema.txt";
}

// Tables in file order, each with its columns in row order.
QList<std::pair<QString, QList<ExpectedColumn>>> loadExpected() {
    QList<std::pair<QString, QList<ExpectedColumn>>> tables;
    QFile file(fixturePath());
    // An unreadable fixture gives an empty list, over which the checks that loop through the
    // tables would pass without comparing anything. The failure added here and the table count
    // asserted in HasExactlyTheFiftyThreeTables make it visible.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return tables;
    }
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Counted before comments and blank lines are skipped, so the number in a failure is the
        // line an editor shows.
        ++lineNo;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Fields are separated by any run of blanks, so no field can contain a space or be left
        // empty; "-" stands in for none.
        const QStringList f = line.split(QRegularExpression("\\s+"));
        if (f.size() != 8) {
            ADD_FAILURE() << "expected_schema.txt line " << lineNo << ": 8 fields wanted";
            continue;
        }
        const ExpectedColumn c{f[0], f[1], f[2], f[3], f[4] == "1", f[5], f[6], f[7]};
        // Only the last table is compared, so the lines of one table must stand together. A table
        // taken up again further down would become a second entry and upset the count of 53.
        if (tables.isEmpty() || tables.last().first != c.table)
            tables.append({c.table, {}});
        tables.last().second.append(c);
    }
    return tables;
}

// The declared type words a kind admits.
QStringList typesOf(const QString& expected) {
    // "number" admits INTEGER and DOUBLE, and "text" admits VARCHAR and TEXT, so either
    // declaration passes. The words are in capitals because the declared type is converted to
    // capitals before it is looked up.
    static const QMap<QString, QStringList> kinds = {
        {"text", {"VARCHAR", "TEXT"}},
        {"number", {"INTEGER", "DOUBLE"}},
        {"date", {"DATE"}},
        {"flag", {"BOOLEAN"}},
        {"longtext", {"TEXT"}},
        {"picture", {"BLOB"}},
    };
    // A word that is not a kind stands for itself: a fixture type INTEGER admits only INTEGER.
    return kinds.value(expected, {expected});
}

// "(0)", "'0'" and "0" declare the same default for our purpose.
QString normalDefault(QString d) {
    d = d.trimmed();
    // Brackets may be nested, so they are peeled until none enclose the text; quotes come off
    // once, afterwards. "(('0'))" becomes "('0')", then "'0'", then "0". The order matters, since
    // quotes inside brackets are not at the ends until the brackets are gone.
    while (d.size() >= 2 && d.startsWith('(') && d.endsWith(')'))
        d = d.mid(1, d.size() - 2).trimmed();
    if (d.size() >= 2 && d.startsWith('\'') && d.endsWith('\''))
        d = d.mid(1, d.size() - 2);
    return d;
}

// Quote marks inside the name are not doubled, so this suits only names that contain none.
QString quoted(const QString& table) {
    return '"' + table + '"';
}

QString report(const QStringList& differences) {
    return QString::number(differences.size()) + " difference(s):\n  " + differences.join("\n  ");
}

// The database is built once and shared by all tests of the suite, which only read from it. A test
// that wrote to it would change what later ones see; tests that need to write build their own, as
// in schema_behaviour_test.cpp.
class SchemaConformance : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = std::make_unique<SchemaDb>();
        // The failures are kept and not checked here, so that BuildsAtTheLatestVersion reports
        // them as its own result.
        buildFailures_ = db_->create();
        expected_ = loadExpected();
    }
    static void TearDownTestSuite() { db_.reset(); }

    // The map is sorted by name, so a caller that needs the order in the table passes `order`. A
    // table that does not exist gives no rows and therefore an empty map, which callers use to
    // detect it.
    static QMap<QString, ActualColumn> columnsOf(const QString& table,
                                                 QStringList* order = nullptr) {
        QMap<QString, ActualColumn> cols;
        for (const QVariantList& r : db_->rows("pragma table_info(" + quoted(table) + ")")) {
            const QString name = r[1].toString();
            cols.insert(name, ActualColumn{r[0].toInt(), r[2].toString(), r[3].toInt() != 0,
                                           r[4].isNull() ? QString() : r[4].toString(),
                                           r[5].toInt() != 0});
            if (order)
                order->append(name);
        }
        return cols;
    }

    static inline std::unique_ptr<SchemaDb> db_;
    static inline QStringList buildFailures_;
    static inline QList<std::pair<QString, QList<ExpectedColumn>>> expected_;
};

TEST_F(SchemaConformance, BuildsAtTheLatestVersion) {
    EXPECT_TRUE(buildFailures_.isEmpty()) << report(buildFailures_).toStdString();
    // The version is written out so that raising it is a deliberate step: this line, the DBVERSION
    // row in SettingsHoldTheNineParameters and the fixture have to follow the schema.
    EXPECT_EQ(latestSchemaVersion(), 44);
    EXPECT_EQ(db_->value("SELECT VALUE FROM SETTINGS WHERE PARAMETER='DBVERSION'").toString(),
              QString::number(latestSchemaVersion()));
}

TEST_F(SchemaConformance, HasExactlyTheFiftyThreeTables) {
    // Checked first, because a fixture with a table missing or listed twice would make the
    // differences below misleading.
    ASSERT_EQ(expected_.size(), 53) << "the fixture itself lists a wrong number of tables";
    QSet<QString> expected;
    for (const auto& t : expected_)
        expected.insert(t.first);
    QSet<QString> actual;
    // The underscore is a wildcard in LIKE, so it is escaped to leave out only names that begin
    // with "sqlite_". One such table is sqlite_sequence, which SQLite creates itself for
    // AUTOINCREMENT.
    for (const QVariantList& r : db_->rows("SELECT name FROM sqlite_master WHERE type='table' AND "
                                           "name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))
        actual.insert(r[0].toString());

    QStringList differences;
    for (const QString& t : expected - actual)
        differences << t + ": table missing";
    for (const QString& t : actual - expected)
        differences << t + ": table not expected";
    // A QSet has no fixed order, so sorting keeps the report the same from run to run.
    differences.sort();
    EXPECT_TRUE(differences.isEmpty()) << report(differences).toStdString();
    EXPECT_EQ(actual.size(), 53);
}

TEST_F(SchemaConformance, ColumnsHaveTheirNamesTypesOrderAndDefaults) {
    QStringList differences;
    for (const auto& [table, expectedCols] : expected_) {
        QStringList actualOrder;
        const QMap<QString, ActualColumn> actual = columnsOf(table, &actualOrder);
        if (actual.isEmpty())
            continue; // reported as a missing table
        QSet<QString> expectedNames;
        QStringList expectedFixed;
        for (const ExpectedColumn& e : expectedCols) {
            const QString where = table + '.' + e.name;
            expectedNames.insert(e.name);
            if (!actual.contains(e.name)) {
                differences << where + ": column missing";
                continue;
            }
            const ActualColumn& a = actual[e.name];
            const QStringList allowed = typesOf(e.type);
            if (!allowed.contains(a.type.toUpper()))
                differences << where + ": expected type " + allowed.join('|') + ", got '" + a.type +
                                   "'";
            // The primary key is left out because table_info reports an INTEGER PRIMARY KEY as
            // nullable unless NOT NULL is written out as well.
            if (e.unique != "pk" && e.notNull != a.notNull)
                differences << where + ": expected " + (e.notNull ? "NOT NULL" : "nullable") +
                                   ", got " + (a.notNull ? "NOT NULL" : "nullable");
            const QString wantDefault = e.dflt == "-" ? QString() : e.dflt;
            // The comparison uses the stripped default, but the message shows the declared text,
            // so the reader finds it in the schema as written. A default of '' strips down to
            // empty text and counts as none.
            const QString gotDefault = normalDefault(a.dflt);
            if (wantDefault != gotDefault)
                differences << where + ": expected default " +
                                   (wantDefault.isEmpty() ? "none" : wantDefault) + ", got " +
                                   (a.dflt.isEmpty() ? "none" : a.dflt);
            if ((e.unique == "pk") != a.pk)
                differences << where + (a.pk
                                            ? ": is unexpectedly part of the primary key"
                                            : ": expected the primary key, got an ordinary column");
            // Both bounds are included: "5-8" accepts cid 5, 6, 7 and 8. For a column with a
            // single number, that number is not compared; only its order among the other fixed
            // columns is, so ranged columns in between do no harm.
            if (e.isRange()) {
                const QStringList r = e.position.split('-');
                if (a.cid < r[0].toInt() || a.cid > r[1].toInt())
                    differences << where + ": expected position " + e.position + ", got " +
                                       QString::number(a.cid);
            } else {
                expectedFixed << e.name;
            }
        }
        for (const QString& name : actualOrder)
            if (!expectedNames.contains(name))
                differences << table + '.' + name + ": column not expected (type '" +
                                   actual[name].type + "')";

        // Columns with a fixed place keep the listed order among themselves.
        QStringList actualFixed;
        for (const QString& name : actualOrder)
            if (expectedFixed.contains(name))
                actualFixed << name;
        // Leaving out the missing columns gives this list the same names as actualFixed, so both
        // have the same length and the loop below can index them together.
        QStringList wanted;
        for (const QString& name : expectedFixed)
            if (actual.contains(name))
                wanted << name;
        for (int i = 0; i < wanted.size(); ++i) {
            if (wanted[i] != actualFixed[i]) {
                differences << table + ": column order: expected " + wanted[i] +
                                   (i > 0 ? " after " + wanted[i - 1] : QString(" first")) +
                                   ", got " + actualFixed[i] + " at position " +
                                   QString::number(actual[actualFixed[i]].cid);
                // One misplaced column shifts those after it, so only the first mismatch is
                // reported. With A, B, C wanted and A, C, B found, the line says that B was
                // expected after A and C was found.
                break;
            }
        }
    }
    EXPECT_TRUE(differences.isEmpty()) << report(differences).toStdString();
}

TEST_F(SchemaConformance, LinksRenameAlongAndRefuseDeletion) {
    QStringList differences;
    for (const auto& [table, expectedCols] : expected_) {
        struct Link {
            QString parent, onUpdate, onDelete;
        };
        // Keyed by the child column, so each listed column can look up its own link.
        QMap<QString, Link> links;
        for (const QVariantList& r : db_->rows("pragma foreign_key_list(" + quoted(table) + ")")) {
            // id, seq, table, from, to, on_update, on_delete, match
            const QString from = r[3].toString();
            if (r[1].toInt() > 0) {
                differences << table + '.' + from + ": part of a link over several columns";
                continue;
            }
            // The parent column is NULL when the REFERENCES clause names only the table. The
            // placeholder then differs from any TABLE.COLUMN in the fixture, so such a link is
            // reported.
            links.insert(from, Link{r[2].toString() + '.' +
                                        (r[4].isNull() ? "<primary key>" : r[4].toString()),
                                    r[5].toString(), r[6].toString()});
        }
        QSet<QString> known;
        for (const ExpectedColumn& e : expectedCols) {
            known.insert(e.name);
            const QString where = table + '.' + e.name;
            const bool has = links.contains(e.name);
            if (e.parent == "-") {
                if (has)
                    differences << where + ": expected no link, got a link to " +
                                       links[e.name].parent;
                continue;
            }
            // A missing link is a difference only if the fixture demands it. One marked optional
            // that does exist goes on to the same checks as the others.
            if (!has) {
                if (!e.linkOptional())
                    differences << where + ": expected a link to " + e.parentKey() + ", got none";
                continue;
            }
            const Link& l = links[e.name];
            // SQLite ignores case in table and column names, so a REFERENCES clause written in
            // other capitals is still the same link.
            if (l.parent.compare(e.parentKey(), Qt::CaseInsensitive) != 0)
                differences << where + ": expected a link to " + e.parentKey() + ", got " +
                                   l.parent;
            if (l.onUpdate != "CASCADE")
                differences << where + ": expected ON UPDATE CASCADE, got " + l.onUpdate;
            if (l.onDelete != "RESTRICT")
                differences << where + ": expected ON DELETE RESTRICT, got " + l.onDelete;
        }
        // The loop above looks only at listed columns; this one catches links that start from a
        // column the fixture does not know.
        for (auto it = links.cbegin(); it != links.cend(); ++it)
            if (!known.contains(it.key()))
                differences << table + '.' + it.key() + ": link to " + it->parent +
                                   " from a column not expected";
    }
    EXPECT_TRUE(differences.isEmpty()) << report(differences).toStdString();
}

TEST_F(SchemaConformance, UniqueColumnsAreExactlyTheKeys) {
    QStringList differences;
    for (const auto& [table, expectedCols] : expected_) {
        QSet<QString> actual;
        for (const QVariantList& r : db_->rows("pragma index_list(" + quoted(table) + ")")) {
            // seq, name, unique, origin, partial
            if (r[2].toInt() == 0)
                continue;
            // The fixture marks single columns as unique, so an index over several columns, or a
            // partial one that covers only some rows, is reported and does not make its columns
            // count as unique.
            QStringList cols;
            for (const QVariantList& c :
                 db_->rows("pragma index_info(" + quoted(r[1].toString()) + ")"))
                cols << c[2].toString();
            if (cols.size() != 1 || r[4].toInt() != 0)
                differences << table + ": unexpected unique index " + r[1].toString() + " over (" +
                                   cols.join(", ") + ")" + (r[4].toInt() ? " (partial)" : "");
            else
                actual.insert(cols.first());
        }
        for (const ExpectedColumn& e : expectedCols) {
            // "pk" counts as not wanted here. An INTEGER PRIMARY KEY is the row id itself and has
            // no index of its own, so index_list does not show it.
            const bool want = e.unique == "1";
            if (want != actual.contains(e.name))
                differences << table + '.' + e.name +
                                   (want ? ": expected unique, got not unique"
                                         : ": expected not unique, got unique");
        }
    }
    EXPECT_TRUE(differences.isEmpty()) << report(differences).toStdString();
}

TEST_F(SchemaConformance, EveryTableButSettingsStartsWithAnAutoincrementId) {
    // No column of table_info tells of AUTOINCREMENT, so it is looked for in the stored CREATE
    // TABLE text. What must come before ID is the start, a blank, a comma or a bracket, which
    // keeps VEHICLEID INTEGER from matching; quotes of any style around ID are allowed.
    static const QRegularExpression idColumn(
        R"((^|[\s,(])["\[`]?ID["\]`]?\s+INTEGER\s+PRIMARY\s+KEY\s+AUTOINCREMENT\b)",
        QRegularExpression::CaseInsensitiveOption);
    QStringList differences;
    for (const auto& entry : expected_) {
        const QString& table = entry.first;
        const QVariantList first = db_->rows("pragma table_info(" + quoted(table) + ")").value(0);
        const QString sql =
            db_->value("SELECT sql FROM sqlite_master WHERE type='table' AND name=?", {table})
                .toString();
        if (first.isEmpty())
            continue; // reported as a missing table
        if (table == "SETTINGS") {
            if (first[1].toString() == "ID")
                differences << table + ": expected no ID column";
            continue;
        }
        if (first[1].toString() != "ID" || first[2].toString().toUpper() != "INTEGER" ||
            first[5].toInt() != 1)
            differences << table + ": expected ID INTEGER PRIMARY KEY as column 0, got " +
                               first[1].toString() + ' ' + first[2].toString();
        else if (!idColumn.match(sql).hasMatch())
            differences << table + ": ID is not declared INTEGER PRIMARY KEY AUTOINCREMENT";
    }
    EXPECT_TRUE(differences.isEmpty()) << report(differences).toStdString();
}

TEST_F(SchemaConformance, SeedRowsBreakNoLink) {
    QStringList differences;
    // foreign_key_check examines the rows already stored, whether or not links were enforced when
    // they were inserted. Its fields are the child table, the row id, the parent table and the
    // number of the link.
    for (const QVariantList& r : db_->rows("pragma foreign_key_check"))
        differences << r[0].toString() + " row " + r[1].toString() + " refers to a missing " +
                           r[2].toString();
    EXPECT_TRUE(db_->lastError().isEmpty()) << db_->lastError().toStdString();
    EXPECT_TRUE(differences.isEmpty()) << report(differences).toStdString();
}

TEST_F(SchemaConformance, SettingsHoldTheNineParameters) {
    // The value of WEBUSERID is one space, not empty text. The comparison below also wants the
    // type to be text, so a 0 stored as a number is a difference.
    const QMap<QString, QString> expected = {
        {"DBVERSION", "44"},   {"APPVERSION", "0"},   {"RECORDID", "0"},
        {"AUTOSTART", "0"},    {"HIDEDBPATH", "0"},   {"USERLOG", "0"},
        {"CLOSEDFROZEN", "0"}, {"HIDELOGPANEL", "0"}, {"WEBUSERID", " "},
    };
    QStringList differences;
    QMap<QString, int> seen;
    for (const QVariantList& r : db_->rows("SELECT PARAMETER, VALUE FROM SETTINGS")) {
        const QString p = r[0].toString();
        ++seen[p];
        if (!expected.contains(p))
            differences << "SETTINGS '" + p + "': row not expected";
        else if (r[1].typeId() != QMetaType::QString || r[1].toString() != expected[p])
            differences << "SETTINGS '" + p + "': expected text '" + expected[p] + "', got " +
                               (r[1].isNull() ? QString("NULL") : "'" + r[1].toString() + "'");
    }
    // Rows were counted by parameter above, and value() gives 0 for one never seen, so this finds
    // both missing and repeated parameters.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (seen.value(it.key()) != 1)
            differences << "SETTINGS '" + it.key() + "': expected one row, got " +
                               QString::number(seen.value(it.key()));
    EXPECT_TRUE(differences.isEmpty()) << report(differences).toStdString();
}

TEST_F(SchemaConformance, ModulesRunFromOneToThirtySeven) {
    const QList<QVariantList> rows =
        db_->rows("SELECT ID, DESCRIPTION, SOURCE FROM MODULEID ORDER BY ID");
    ASSERT_EQ(rows.size(), 37);
    const QMap<int, std::pair<QString, QString>> added = {
        {34, {"PART", "part"}},
        {35, {"PART STOCK", "part stock"}},
        {36, {"PARTS USED", "parts used"}},
        {37, {"ONLINE DATE", "online data"}},
    };
    for (int i = 0; i < rows.size(); ++i) {
        const int id = rows[i][0].toInt();
        const QString description = rows[i][1].toString();
        const QString source = rows[i][2].toString();
        SCOPED_TRACE(QString("MODULEID %1").arg(id).toStdString());
        // With exactly 37 rows sorted by ID, equality with i + 1 for each row rules out gaps as
        // well as ids outside 1 to 37.
        EXPECT_EQ(id, i + 1);
        EXPECT_FALSE(description.isEmpty());
        EXPECT_EQ(description, description.toUpper()) << "the module name is in capitals";
        EXPECT_FALSE(source.isEmpty());
        EXPECT_EQ(source, source.toLower()) << "the source name is in small letters";
        if (added.contains(id)) {
            EXPECT_EQ(description, added[id].first);
            EXPECT_EQ(source, added[id].second);
        }
    }
}

TEST_F(SchemaConformance, DepreciationModelsCarryTheirSixtyRates) {
    // Rates per year 1..20 of the models Low_5.3, Medium_5.3 and High_5.3.
    const double rates[20][3] = {
        {0.1, 0.15, 0.22},  {0.1, 0.15, 0.22},  {0.1, 0.16, 0.22},  {0.08, 0.06, 0.04},
        {0.09, 0.06, 0.04}, {0.08, 0.07, 0.04}, {0.06, 0.04, 0.03}, {0.06, 0.05, 0.03},
        {0.05, 0.04, 0.03}, {0.05, 0.04, 0.02}, {0.04, 0.03, 0.02}, {0.04, 0.03, 0.02},
        {0.03, 0.03, 0.01}, {0.04, 0.02, 0.02}, {0.03, 0.03, 0.02}, {0.01, 0.01, 0.02},
        {0.01, 0.01, 0.01}, {0.01, 0.01, 0.01}, {0.01, 0.01, 0.01}, {0.01, 0.01, 0.01},
    };
    // The order must match the columns of `rates`, because the index of a model in this list
    // selects its column.
    const QStringList models = {"Low_5.3", "Medium_5.3", "High_5.3"};

    QStringList listed;
    // The query has no filter, so the three model names must be all that LIST holds in a new
    // database. They come back sorted by name, which is why the expected list below differs in
    // order from `models`.
    for (const QVariantList& r : db_->rows("SELECT VALUE, TYPE, ACTIVE FROM LIST ORDER BY VALUE")) {
        listed << r[0].toString();
        EXPECT_EQ(r[1].typeId(), QMetaType::QString) << "LIST.TYPE is stored as text";
        EXPECT_EQ(r[1].toString(), "29") << r[0].toString().toStdString();
        EXPECT_EQ(r[2].toInt(), 1) << r[0].toString().toStdString() << " is active";
    }
    EXPECT_EQ(listed, QStringList({"High_5.3", "Low_5.3", "Medium_5.3"}));

    QStringList differences;
    QMap<std::pair<QString, int>, int> seen;
    for (const QVariantList& r :
         db_->rows("SELECT MODELID, YEAR, DEPRATE, NOTE, CREATEDBY, CREATEDON, MODIFIEDBY, "
                   "MODIFIEDON FROM DEPRECIATION")) {
        const QString model = r[0].toString();
        const int year = r[1].toInt();
        const QString where = QString("DEPRECIATION %1 year %2").arg(model, r[1].toString());
        ++seen[{model, year}];
        const int m = models.indexOf(model);
        // An unknown model gives index -1. This check also guards the array access below, where
        // the year must be 1 to 20.
        if (m < 0 || year < 1 || year > 20) {
            differences << where + ": row not expected";
            continue;
        }
        // The comparison is exact, without tolerance. Year 4 of Low_5.3 reads rates[3][0] and must
        // be stored as the same double as 0.08.
        if (r[2].toDouble() != rates[year - 1][m])
            differences << where + ": expected rate " + QString::number(rates[year - 1][m]) +
                               ", got " + r[2].toString();
        if (!r[3].isNull() && !r[3].toString().isEmpty())
            differences << where + ": expected an empty NOTE";
        // Columns 4 to 7 are the created and modified stamps. They must be NULL, whereas NOTE may
        // also be empty text.
        for (int c = 4; c < 8; ++c)
            if (!r[c].isNull())
                differences << where + ": expected empty stamps";
    }
    // Three models of twenty years make sixty pairs, each wanted once. A missing pair counts 0 and
    // a repeated one 2 or more, even if its rates are right.
    for (const QString& model : models)
        for (int year = 1; year <= 20; ++year)
            if (seen.value({model, year}) != 1)
                differences << QString("DEPRECIATION %1 year %2: expected one row, got %3")
                                   .arg(model)
                                   .arg(year)
                                   .arg(seen.value({model, year}));
    EXPECT_TRUE(differences.isEmpty()) << report(differences).toStdString();
}

TEST_F(SchemaConformance, BuiltInUsersComeWithoutUsablePasswords) {
    const QList<QVariantList> rows =
        db_->rows("SELECT USERNAME, ADMINISTRATOR, PASSWORD FROM USERS ORDER BY USERNAME");
    // The checks below index both rows, so a different count has to stop the test here. Sorting by
    // name puts admin before auto-admin.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), "admin");
    EXPECT_EQ(rows[0][1].toInt(), 1) << "admin is an administrator";
    EXPECT_EQ(rows[1][0].toString(), "auto-admin");
    for (const QVariantList& r : rows)
        EXPECT_TRUE(r[2].isNull() || r[2].toString().isEmpty())
            << r[0].toString().toStdString() << " has a password in the seed";
}

TEST_F(SchemaConformance, EveryOtherTableStartsEmpty) {
    // A table that gains seed rows must be added here, and its contents then need a test of their
    // own like the ones above.
    const QSet<QString> seeded = {"SETTINGS", "USERS", "MODULEID", "LIST", "DEPRECIATION"};
    QStringList differences;
    for (const auto& entry : expected_) {
        if (seeded.contains(entry.first))
            continue;
        const QVariant count = db_->value("SELECT COUNT(*) FROM " + quoted(entry.first));
        // COUNT(*) itself is never NULL, so a null value means the query gave no result, as for a
        // missing table, which HasExactlyTheFiftyThreeTables reports.
        if (!count.isNull() && count.toInt() != 0)
            differences << entry.first + ": expected no rows, got " + count.toString();
    }
    EXPECT_TRUE(differences.isEmpty()) << report(differences).toStdString();
}

} // namespace
