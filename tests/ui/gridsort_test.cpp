/*
 * Checks that a click on a grid title reads the grid's dataset again in the order of the clicked
 * column. The fixture creates a database file, registers the pages' datasets, connects and inserts
 * rows out of order; the tests then pass titleClick a rule found by grid name and compare the rows
 * the dataset shows. They also cover the limit to the current vehicle, a sort that outlives
 * refreshes and filters, and the refusal of fields that are not columns of the table.
 */
#include "ui/gridsort.h"

#include "app/pages.h"
#include "core/exceptions.h"
#include "data/dbmodule.h"
#include "data/newdatabase.h"
#include "data/tables/tabledef.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Every sort rule: those the pages declare.
std::vector<const GridSortRule*> allSortRules() {
    std::vector<const GridSortRule*> rules;
    for (const PageRegistration& r : pageRegistrations())
        rules.insert(rules.end(), r.gridSorts.begin(), r.gridSorts.end());
    return rules;
}

const GridSortRule* sortRuleOf(const char* grid) {
    for (const GridSortRule* rule : allSortRules()) {
        if (QLatin1String(rule->grid) == QLatin1String(grid))
            return rule;
    }
    ADD_FAILURE() << "no sort rule for " << grid;
    return nullptr;
}

// GoogleTest builds a new fixture for each test, so every one starts with its own database file
// and these rows.
class GridSortTest : public ::testing::Test {
protected:
    // The file has to be created before it is connected to.
    GridSortTest() {
        createDatabase(file, QStringLiteral("pw"), 1000);
        addPageDatasets(dm);
        dm.connect(file);
        // The quote in the second name would break a statement that pasted the vehicle name into
        // its text.
        for (const char* vehicle : {"V1", "V'2"})
            insert("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES (?, 1)", {vehicle});
        // The readings are chosen so that number and text order differ: as text, 10000 would come
        // before 1200.5 and 900 last.
        insert("INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES (?, ?)", {"V1", 10000});
        insert("INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES (?, ?)", {"V1", 900});
        insert("INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES (?, ?)", {"V'2", 50});
        insert("INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES (?, ?)", {"V1", 1200.5});
        // Belongs to no vehicle, so a click without a current vehicle must not pick it up.
        insert("INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES (?, ?)", {nullptr, 1});
        // The names mix upper and lower case, and carl alone is inactive, for the filter test.
        for (const char* name : {"bob", "Alice", "carl", "Bob", "alice"})
            insert("INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES (?, ?)", {name, name[0] != 'c'});
    }

    void insert(const char* sql, const std::vector<Value>& values) {
        Statement statement = dm.connection().prepare(QString::fromLatin1(sql));
        // Parameters are bound by position counting from 1, hence the offset.
        for (std::size_t i = 0; i < values.size(); ++i)
            statement.bind(static_cast<int>(i) + 1, values[i]);
        statement.step();
    }

    // The column's values in the order the dataset shows its rows.
    static QStringList shown(const Dataset& ds, const char* column) {
        QStringList values;
        for (int i = 0; i < ds.recordCount(); ++i)
            values << ds.row(i).value(QString::fromLatin1(column)).toString();
        return values;
    }

    static const GridSortRule& rule(const char* grid) { return *sortRuleOf(grid); }

    // The order matters: the path is built from the folder, and the module is destroyed before the
    // folder that holds its file.
    TempFolder folder;
    QString file = folder.file(QStringLiteral("Rodavo.db3"));
    Tdbmodule dm;
};

} // namespace

TEST(GridSortRules, EachGridSortsItsOwnDatasetsTable) {
    std::set<std::string> grids;
    for (const GridSortRule* rule : allSortRules()) {
        const GridSortRule& r = *rule;
        SCOPED_TRACE(r.grid);
        EXPECT_TRUE(grids.insert(r.grid).second);
        ASSERT_NE(r.dataset, nullptr);
        const TableDef* table = findTable(QString::fromLatin1(r.dataset->table));
        ASSERT_NE(table, nullptr);
        // Such a rule limits the rows by vehicle, so its table needs the column to compare.
        if (r.currentVehicleOnly) {
            EXPECT_NE(table->findColumn(u"VEHICLEID"), nullptr);
        }
    }
    // A sort rule added or dropped on any page changes this number.
    EXPECT_EQ(grids.size(), 21u);
    EXPECT_EQ(grids.count("DBGrid4"), 0u);
}

// The vehicle is applied only where the rule asks for it: DBGrid2 shows one vehicle's fuel rows,
// DBGrid3 lists both vehicles. There V'2 precedes V1 because the apostrophe sorts before the digit
// 1.
TEST_F(GridSortTest, TitleClickReadsTheRowsAgainAscendingWithoutRegardToCase) {
    struct Case {
        const char* what;
        const char* grid;
        const char* field;
        const char* vehicle;
        const char* shownColumn;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"numbers by value, current vehicle only",
         "DBGrid2",
         "ODOMETER",
         "V1",
         "ODOMETER",
         {"900", "1200.5", "10000"}},
        {"field name in any case",
         "DBGrid2",
         "odometer",
         "V1",
         "ODOMETER",
         {"900", "1200.5", "10000"}},
        {"a vehicle name with a quote", "DBGrid2", "ODOMETER", "V'2", "ODOMETER", {"50"}},
        {"no vehicle: empty list", "DBGrid2", "ODOMETER", "", "ODOMETER", {}},
        {"lists of all rows ignore the vehicle",
         "DBGrid3",
         "IDNAME",
         "V1",
         "IDNAME",
         {"V'2", "V1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        titleClick(dm, rule(c.grid), QString::fromLatin1(c.field), QString::fromLatin1(c.vehicle));
        const Dataset& ds = dm.dataset(*rule(c.grid).dataset);
        ASSERT_TRUE(ds.isOpen());
        EXPECT_EQ(shown(ds, c.shownColumn), c.expected);
    }

    // Texts that differ only in case stand together, and a second click sorts
    // the same way again.
    const Dataset& people = dm.dataset(u"tblPeople");
    for (int click = 0; click < 2; ++click) {
        titleClick(dm, rule("DBGrid12"), u"FULLNAME", QString());
        // The order within a pair such as bob and Bob is left open, so the names are compared in
        // lower case.
        EXPECT_EQ(shown(people, "FULLNAME").join(QLatin1Char(' ')).toLower(),
                  QStringLiteral("alice alice bob bob carl"));
    }
}

TEST_F(GridSortTest, SortStaysThroughRefreshAndKeepsTheFilter) {
    Dataset& people = dm.dataset(u"tblPeople");
    people.open(dm.connection());
    people.setFilter([](const Row& row) { return row.value(u"ACTIVE").toInt64(0) != 0; },
                     QStringLiteral("ACTIVE"));
    // An order kept in memory would hide the statement's.
    people.setSort({{people.columnIndex(u"FULLNAME"), true}});

    // The filter must survive the click: carl is inactive and stays hidden, leaving four names.
    titleClick(dm, rule("DBGrid12"), u"FULLNAME", QString());
    const QString expected = QStringLiteral("alice alice bob bob");
    EXPECT_TRUE(people.isFiltered());
    EXPECT_EQ(shown(people, "FULLNAME").join(QLatin1Char(' ')).toLower(), expected);

    people.refresh();
    EXPECT_EQ(shown(people, "FULLNAME").join(QLatin1Char(' ')).toLower(), expected);
    dm.RefreshAll();
    EXPECT_EQ(shown(people, "FULLNAME").join(QLatin1Char(' ')).toLower(), expected);
}

// The vehicle name travels as a bound value, unchanged and outside the SQL text. A field name
// cannot be bound, so it has to match a column of the table, and even a real column name in quotes
// is refused.
TEST_F(GridSortTest, OnlyColumnsOfTheTableReachTheStatement) {
    const SortStatement statement = sortStatement(rule("DBGrid2"), u"ODOMETER", "V1' OR '1'='1");
    EXPECT_FALSE(statement.sql.contains(QLatin1String("OR '1'")));
    ASSERT_EQ(statement.params.size(), 1u);
    EXPECT_EQ(statement.params[0].second, Value("V1' OR '1'='1"));

    Dataset& fuel = dm.dataset(u"tblFuel");
    for (const char* field : {"", "NOSUCH", "ODOMETER; DROP TABLE FUEL", "\"ODOMETER\""}) {
        SCOPED_TRACE(field);
        // Opened anew in each round, so that finding it closed afterwards is the work of the
        // refused click.
        fuel.open(dm.connection());
        EXPECT_THROW(titleClick(dm, rule("DBGrid2"), QString::fromLatin1(field), "V1"),
                     EDatabaseError);
        EXPECT_FALSE(fuel.isOpen());
    }
    fuel.open(dm.connection());
    // All five fuel rows are still there, and the refused clicks left no vehicle limit on the
    // dataset.
    EXPECT_EQ(fuel.recordCount(), 5);
}
