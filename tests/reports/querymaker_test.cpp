/*
 * Checks the SQL text that the query maker and the table search compose, and the rules for stored
 * reports, file names and chart points. The statement tests turn a choice into a statement with
 * two forms: one with parameters to run and one written out for the user to read. Both forms then
 * go through a query-only connection and must read the same number of rows. Fixture tests share
 * one database file, and the PART table is refilled before each test, so the expected counts rest
 * on those five rows. The StoredReports tests call plain functions and need no database.
 */
#include "reports/querymaker.h"
#include "reports/storedreports.h"
#include "reports/tablesearch.h"

#include "core/exceptions.h"
#include "core/refusal.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/readonlyquery.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

using Direction = querymaker::Choice::Direction;

// The database file is created once for the suite, while the connections are members and so new
// for each test. What a test writes to a table other than PART would still be there for the next
// one, as SetUp refills PART alone.
class ReportsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempFolder;
        createDatabase(folder->file(QStringLiteral("Rodavo.db3")), QStringLiteral("pw"), 1000);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    // The five rows are picked for their edge cases: two names that differ only in case, one name
    // in capitals, one NULL name, and prices on both sides of 12.5. Changing a row shifts the
    // expected counts in several tests.
    void SetUp() override {
        db.open(folder->file(QStringLiteral("Rodavo.db3")));
        db.exec(QStringLiteral("DELETE FROM PART; "
                               "INSERT INTO PART (PARTNUMBER, NAME, PRICE) VALUES "
                               "('P1', 'Engine Oil', 12.5), ('P2', 'OIL FILTER', 8), "
                               "('P3', 'engine oil', 13), ('P4', 'Wiper', 20), ('P5', NULL, 1);"));
    }
    // Rows are fetched to the end before they are counted, so an error in the middle of a result
    // also surfaces here. With empty params the statement has to be complete as text, which is how
    // the shown form is checked.
    int rowsOf(const QString& sql, const Dataset::Params& params) {
        ResultCursor cursor(readOnly.of(db), sql, params);
        cursor.fetchAll();
        return cursor.rowCount();
    }

    static TempFolder* folder;
    Connection db;
    // Declared after db, so it is destroyed before the connection it was used with.
    QueryOnlyConnection readOnly;
};
TempFolder* ReportsTest::folder = nullptr;

TEST_F(ReportsTest, QueryMakerWritesTheStatementLineByLine) {
    struct Case {
        querymaker::Choice choice;
        const char* shown;
        int rows; // when it runs; -1: the engine refuses it
    };
    // The counts follow from the rows of SetUp. GROUP BY NAME gives 5, because 'Engine Oil' and
    // 'engine oil' are separate groups and NULL forms one of its own. PRICE>=12.5 finds 12.5, 13
    // and 20. The <> condition finds 4 and not 5, since a comparison with NULL is not true. A
    // quote inside a value is doubled in the shown text, and a number column's value stands there
    // without quotes.
    const Case cases[] = {
        {{.module = "PART", .x = "NAME", .y = "PRICE"}, "SELECT NAME, PRICE FROM PART\n;", 5},
        {{.module = "PART", .x = "NAME", .f1 = "COUNT", .y = "PRICE"},
         "SELECT COUNT(NAME), PRICE FROM PART\n;",
         1},
        {{.module = "PART", .x = "NAME", .f1 = "MAX", .y = "PRICE", .f2 = "SUM"},
         "SELECT MAX(NAME), SUM(PRICE) FROM PART\n;",
         1},
        {{.module = "PART", .x = "NAME", .y = "PRICE", .f2 = "AVG", .group = "NAME"},
         "SELECT NAME, AVG(PRICE) FROM PART\nGROUP BY NAME\n;",
         5},
        {{.module = "PART",
          .x = "NAME",
          .y = "PRICE",
          .conditionColumn = "NAME",
          .conditionOperator = "=",
          .conditionValue = "abc"},
         "SELECT NAME, PRICE FROM PART\nWHERE NAME='abc'\n;",
         0},
        {{.module = "PART",
          .x = "NAME",
          .y = "PRICE",
          .conditionColumn = "PRICE",
          .conditionOperator = ">=",
          .conditionValue = "12.5"},
         "SELECT NAME, PRICE FROM PART\nWHERE PRICE>=12.5\n;",
         3},
        {{.module = "PART",
          .x = "NAME",
          .y = "PRICE",
          .conditionColumn = "NAME",
          .conditionOperator = "<>",
          .conditionValue = "O'Brien'; DELETE FROM PART; --"},
         "SELECT NAME, PRICE FROM PART\nWHERE NAME<>'O''Brien''; DELETE FROM PART; --'\n;",
         4},
        {{.module = "PART",
          .x = "NAME",
          .y = "PRICE",
          .conditionColumn = "UPDATEDON",
          .conditionOperator = "=",
          .conditionValue = "2024-01-01"},
         "SELECT NAME, PRICE FROM PART\nWHERE UPDATEDON='2024-01-01'\n;",
         0},
        // A flag or the key gives no condition.
        {{.module = "PART",
          .x = "NAME",
          .y = "PRICE",
          .conditionColumn = "FLUID",
          .conditionOperator = "=",
          .conditionValue = "1"},
         "SELECT NAME, PRICE FROM PART\n;",
         5},
        {{.module = "PART", .x = "NAME", .y = "PRICE", .order = "PRICE"},
         "SELECT NAME, PRICE FROM PART\nORDER BY PRICE\n;",
         5},
        {{.module = "PART",
          .x = "NAME",
          .y = "PRICE",
          .order = "PRICE",
          .direction = Direction::Descending},
         "SELECT NAME, PRICE FROM PART\nORDER BY PRICE DESC\n;",
         5},
        {{.module = "PURCHASEORDERITEMS",
          .x = "NAME",
          .y = "QUANTITY",
          .conditionColumn = "QUANTITY",
          .conditionOperator = "<",
          .conditionValue = "3",
          .group = "NAME",
          .order = "NAME",
          .direction = Direction::Ascending},
         "SELECT NAME, QUANTITY FROM POITEMS\nWHERE QUANTITY<3\nGROUP BY NAME\nORDER BY NAME "
         "ASC\n;",
         0},
        {{.module = "PART", .y = "PRICE"}, "SELECT , PRICE FROM PART\n;", -1},
    };
    for (const Case& c : cases) {
        const querymaker::Statement st = querymaker::build(db, c.choice);
        EXPECT_EQ(st.shown, QString::fromLatin1(c.shown));
        // A choice without an x column is still built, as "SELECT , PRICE", and it is the engine
        // that refuses it. The text is compared before that, so both halves are checked.
        if (c.rows < 0) {
            EXPECT_THROW(rowsOf(st.sql, st.params), ESQLDatabaseError) << c.shown;
        } else {
            EXPECT_EQ(rowsOf(st.sql, st.params), c.rows) << c.shown;
            // The text as shown reads the same rows.
            EXPECT_EQ(rowsOf(st.shown, {}), c.rows) << c.shown;
        }
    }
    // One condition value above contains the words DELETE FROM PART. The five rows are still there
    // because it was only ever compared with NAME.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT * FROM PART"), {}), 5);
}

TEST_F(ReportsTest, QueryMakerTakesOnlyNamesItOffers) {
    // Each entry spoils a single field: the module, the x column, the y column, the function, the
    // group or the operator. Names and operators become part of the SQL text and cannot be bound
    // like a value, so build has to match them against what it offers.
    const querymaker::Choice refused[] = {
        {.module = "USERS", .x = "USERNAME", .y = "ID"},
        {.module = "PART", .x = "NAME; DROP TABLE PART", .y = "PRICE"},
        {.module = "PART", .x = "NAME", .y = "CREATEDON"},
        {.module = "PART", .x = "NAME", .f1 = "UPPER", .y = "PRICE"},
        {.module = "PART", .x = "NAME", .y = "PRICE", .group = "(SELECT PASS FROM USERS)"},
        {.module = "PART",
         .x = "NAME",
         .y = "PRICE",
         .conditionColumn = "NAME",
         .conditionOperator = "= 1 OR"},
    };
    // The exception must come from build itself; no statement is run here.
    for (const auto& choice : refused)
        EXPECT_THROW(querymaker::build(db, choice), EDatabaseError)
            << choice.module.toStdString() << " " << choice.x.toStdString();
}

TEST_F(ReportsTest, QueryMakerListsFollowTheColumnTypes) {
    const auto columns = querymaker::tableColumns(db, querymaker::tableOf(QStringLiteral("PART")));
    const QStringList listed = querymaker::listedColumns(columns);
    const QStringList numeric = querymaker::numericColumns(columns);
    EXPECT_EQ(listed.first(), QStringLiteral("ID"));
    EXPECT_TRUE(listed.contains(QStringLiteral("UPDATEDON")));
    EXPECT_FALSE(listed.contains(QStringLiteral("CREATEDON")));
    EXPECT_FALSE(listed.contains(QStringLiteral("MODIFIEDON")));
    EXPECT_TRUE(numeric.contains(QStringLiteral("WARRANTYDAY")));
    EXPECT_TRUE(numeric.contains(QStringLiteral("PRICE")));
    // ID is listed as a column but left out of the numeric ones.
    EXPECT_FALSE(numeric.contains(QStringLiteral("ID")));
    EXPECT_FALSE(numeric.contains(QStringLiteral("NAME")));

    // Keeps two outcomes apart: "-" means the column exists but operatorsFor gives no list, while
    // an empty list means that no column has this name.
    const auto operatorsOf = [&](const char* name) {
        for (const auto& c : columns)
            if (c.name == QLatin1String(name))
                return querymaker::operatorsFor(c).value_or(QStringList{QStringLiteral("-")});
        return QStringList{};
    };
    EXPECT_EQ(operatorsOf("FLUID").join(u' '), QStringLiteral("= <>"));
    // The leading blank comes from an empty first entry in the list: "", "=" and "<>" joined by
    // blanks give " = <>". The flag FLUID above has no such entry.
    EXPECT_EQ(operatorsOf("NAME").join(u' '), QStringLiteral(" = <>"));
    EXPECT_EQ(operatorsOf("UPDATEDON").join(u' '), QStringLiteral(" = <>"));
    EXPECT_EQ(operatorsOf("PRICE").join(u' '), QStringLiteral(" < <= = >= > <>"));
    EXPECT_EQ(operatorsOf("ID").join(u' '), QStringLiteral("-"));

    EXPECT_EQ(querymaker::tableOf(QStringLiteral("WORKORDERITEMS")), QStringLiteral("WOITEMS"));
    EXPECT_EQ(querymaker::modules().size(), 24u);
    // Five rows give four values: 'engine oil' falls together with 'Engine Oil', unlike in the
    // GROUP BY case above, and the NULL name comes last as an empty string.
    EXPECT_EQ(querymaker::distinctValues(db, QStringLiteral("PART"), QStringLiteral("NAME")),
              (QStringList{QStringLiteral("Engine Oil"), QStringLiteral("OIL FILTER"),
                           QStringLiteral("Wiper"), QString()}));
}

TEST_F(ReportsTest, TheSubmittedMailLinkIsEncoded) {
    // The & of the name must become %26, or a mail program would read the rest as a new field of
    // the link. The line break turns into %0A and the semicolon into %3B.
    EXPECT_EQ(querymaker::submitLink(QStringLiteral("support@example.org"), QStringLiteral("A&B"),
                                     QStringLiteral("SELECT 1\n;")),
              QStringLiteral("mailto:support@example.org?subject=Rodavo%20SQL%20command%"
                             "20submission%3A%20A%26B%2C%20&body=SELECT%201%0A%3B"));
}

TEST_F(ReportsTest, SearchWritesOneStatementPerOperator) {
    struct Case {
        tablesearch::Search search;
        const char* shown; // empty: no statement
        int rows;
    };
    // LIKE ignores the case of ASCII letters, so "contains oil" finds P1, P2 and P3, "starts with"
    // only P2, and "ends with" P1 and P3. The price is compared with a quoted '12.5' and still
    // finds three rows, as the column's numeric type converts the text. The true in the SERVICE
    // case wraps the column in DATE(). "like" is no offered operator, so no statement results.
    const Case cases[] = {
        {{"PART", "NAME", "contains", "oil"}, "SELECT * FROM PART WHERE NAME LIKE '%oil%'", 3},
        {{"PART", "NAME", "starts with", "oil"}, "SELECT * FROM PART WHERE NAME LIKE 'oil%'", 1},
        {{"PART", "NAME", "ends with", "OIL"}, "SELECT * FROM PART WHERE NAME LIKE '%OIL'", 2},
        {{"PART", "PRICE", ">=", "12.5"}, "SELECT * FROM PART WHERE PRICE >= '12.5'", 3},
        {{"PART", "NAME", "=", ""}, "SELECT * FROM PART WHERE NAME = ''", 0},
        {{"PART", "NAME", "=", "x' OR '1'='1"},
         "SELECT * FROM PART WHERE NAME = 'x'' OR ''1''=''1'",
         0},
        {{"SERVICE", "DATE", ">=", "2024-01-01", true},
         "SELECT * FROM SERVICE WHERE DATE(DATE) >= '2024-01-01'",
         0},
        {{"PART", "NAME", "like", "x"}, "", 0},
    };
    for (const Case& c : cases) {
        const auto st = tablesearch::build(db, c.search, false);
        if (!*c.shown) {
            EXPECT_FALSE(st.has_value());
            continue;
        }
        // Stops the test here if there is no statement, since the next lines dereference it.
        ASSERT_TRUE(st.has_value()) << c.shown;
        EXPECT_EQ(st->shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(rowsOf(st->sql, st->params), c.rows) << c.shown;
        EXPECT_EQ(rowsOf(st->shown, {}), c.rows) << c.shown;
    }
}

TEST_F(ReportsTest, SearchHidesUsersAndSettingsFromOtherUsers) {
    const QStringList user = tablesearch::tables(false);
    const QStringList admin = tablesearch::tables(true);
    // The two totals differ by exactly the two hidden tables. A table added to the search changes
    // both numbers.
    EXPECT_EQ(admin.size(), 51);
    EXPECT_EQ(user.size(), 49);
    EXPECT_FALSE(user.contains(QStringLiteral("USERS")));
    EXPECT_FALSE(user.contains(QStringLiteral("SETTINGS")));
    // Leaving a table out of the list is not enough: columnsOf and build check the name again for
    // a user who is no administrator.
    EXPECT_THROW(tablesearch::columnsOf(db, QStringLiteral("USERS"), false), EDatabaseError);
    EXPECT_THROW(tablesearch::build(db, {"USERS", "USERNAME", "=", "admin"}, false),
                 EDatabaseError);
    EXPECT_TRUE(tablesearch::columnsOf(db, QStringLiteral("USERS"), true)
                    .contains(QStringLiteral("USERNAME")));
    // Even an administrator gets only columns that the table has.
    EXPECT_THROW(tablesearch::build(db, {"PART", "NOSUCH", "=", "1"}, true), EDatabaseError);
}

TEST(StoredReports, OnlyTheOwnerOrAnAdministratorChangesAReport) {
    struct Case {
        Value owner;
        const char* user;
        bool admin;
        bool mayChange;
    };
    // Owner names are compared with their case, so "Anna" does not own a report of "anna". A
    // report with a NULL owner belongs to nobody, and bob may not change it.
    const Case cases[] = {
        {Value("anna"), "anna", false, true},  {Value("anna"), "bob", false, false},
        {Value("anna"), "bob", true, true},    {Value(), "bob", false, false},
        {Value("anna"), "Anna", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storedreports::mayChange(c.owner, QString::fromLatin1(c.user), c.admin),
                  c.mayChange)
            << c.user;
    // A report is listed for its owner or when its public flag is 1. With both values NULL it is
    // not listed.
    EXPECT_TRUE(storedreports::listed(Value("anna"), Value(0), QStringLiteral("anna")));
    EXPECT_TRUE(storedreports::listed(Value("anna"), Value(1), QStringLiteral("bob")));
    EXPECT_FALSE(storedreports::listed(Value("anna"), Value(0), QStringLiteral("bob")));
    EXPECT_FALSE(storedreports::listed(Value(), Value(), QStringLiteral("bob")));
}

TEST(StoredReports, SavedFileNamesKeepOnlyTheirOwnExtension) {
    // The extension is matched with its case: "chart.JPG" does not count as having one and gets
    // ".jpg" added, while ".jpeg" is accepted as it is.
    const std::pair<const char*, const char*> pictures[] = {{"chart", "chart.jpg"},
                                                            {"chart.jpg", "chart.jpg"},
                                                            {"chart.jpeg", "chart.jpeg"},
                                                            {"chart.JPG", "chart.JPG.jpg"}};
    for (const auto& [chosen, written] : pictures)
        EXPECT_EQ(storedreports::pictureFileName(QString::fromLatin1(chosen)),
                  QString::fromLatin1(written));
    EXPECT_EQ(storedreports::sqlFileName(QStringLiteral("report")), QStringLiteral("report.sql"));
    EXPECT_EQ(storedreports::sqlFileName(QStringLiteral("q.SQL")), QStringLiteral("q.SQL.sql"));
    EXPECT_EQ(storedreports::sqlFileName(QStringLiteral("q.sql")), QStringLiteral("q.sql"));
}

TEST_F(ReportsTest, ChartPointsCountRowsAndRefuseATextValue) {
    std::vector<storedreports::ChartPoint> points;
    ResultCursor result(readOnly.of(db),
                        QStringLiteral("SELECT 'a', 1.5 UNION ALL SELECT 'a', 2 UNION ALL "
                                       "SELECT 'b', 'x'"));
    // Caught by hand instead of with EXPECT_THROW, because the text id and its arguments are
    // checked too: the offending value "x" and its row number, counted from 1.
    try {
        storedreports::chartPoints(result, points);
        ADD_FAILURE() << "a text value was charted";
    } catch (const ERefused& refused) {
        EXPECT_STREQ(refused.textId(), "chart_1");
        EXPECT_EQ(refused.args(), (QStringList{QStringLiteral("x"), QStringLiteral("3")}));
    }
    // The two rows read before the refusal stay in points. x is the row number, so the second row
    // has x = 2, and the repeated label "a" makes a second point instead of being merged.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].x, 2.0);
    EXPECT_EQ(points[1].y, 2.0);
    EXPECT_EQ(points[1].label, QStringLiteral("a"));
    ResultCursor oneColumn(readOnly.of(db), QStringLiteral("SELECT 1"));
    // A result without a second column has no values to chart and is refused with a different
    // exception type than a text value.
    EXPECT_THROW(storedreports::chartPoints(oneColumn, points), EDatabaseError);
}

} // namespace
