/*
 * Checks the 49 numbered lookup lists from two sides: their captions, taken from a TextTable, and
 * their rows in the LIST table. The caption tests need no database; the query tests use a fixture
 * that builds one, and then read it through activeValues, containsValue or a Dataset with a type
 * filter. List numbers start at 1 and are stored as text, so the caption of list n is at index n -
 * 1 and TYPE "01" is not list 1.
 */
#include "base/lookuplists.h"

#include "base/texttable.h"
#include "core/exceptions.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/newdatabase.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

TEST(LookupListNames, FortyNineCaptionsInListOrder) {
    TextTable texts;
    const QStringList names = lookuplists::captions(texts);
    ASSERT_EQ(names.size(), 49);
    const struct {
        int type;
        const char* caption;
    } cases[] = {{1, "Vehicle Type"}, {4, "Fuel Type"}, {29, "Depreciation Model"},
                 {43, "State/Prov."}, {44, "Account"},  {49, "Consumption equipment"}};
    for (const auto& c : cases) {
        EXPECT_EQ(names.at(c.type - 1), QString::fromUtf8(c.caption)) << c.type;
        EXPECT_EQ(lookuplists::caption(texts, c.type), QString::fromUtf8(c.caption));
    }
    // removeDuplicates returns how many entries it removed, so 0 means that no two lists share a
    // caption.
    QStringList unique = names;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

TEST(LookupListNames, FollowTheTextsInForceWhenAsked) {
    TextTable texts;
    // The text of list 44 alone is replaced, at index 43; list 1 keeps its built-in caption.
    texts.replace({{TextTable::fullName("list_44"), QStringLiteral("Konto")}});
    EXPECT_EQ(lookuplists::captions(texts).at(43), QStringLiteral("Konto"));
    EXPECT_EQ(lookuplists::caption(texts, 1), QStringLiteral("Vehicle Type"));
}

TEST(LookupListNames, TypeTextIsTheBareNumberAndOnlyForTheFortyNineLists) {
    EXPECT_EQ(lookuplists::typeText(1), QStringLiteral("1"));
    EXPECT_EQ(lookuplists::typeText(49), QStringLiteral("49"));
    EXPECT_THROW(lookuplists::typeText(0), ERangeError);
    EXPECT_THROW(lookuplists::typeText(50), ERangeError);
}

// A fresh database with a few values: list 1 and list 10 hold rows whose
// ACTIVE is true, false and NULL, and TYPE "01" is no list at all.
class LookupListQueries : public ::testing::Test {
protected:
    LookupListQueries() {
        createDatabase(folder.file(QStringLiteral("lists.db3")), QStringLiteral("pw"), 1000);
        db.open(folder.file(QStringLiteral("lists.db3")));
        Statement st =
            db.prepare(QStringLiteral("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES (?, ?, ?)"));
        // List 10 sits between rows of list 1, so a comparison by prefix would be caught, and the
        // order of insertion is what the tests below expect back.
        const struct {
            const char* type;
            const char* value;
            Value active;
        } rows[] = {{"1", "Truck", 1},      {"1", "Old bus", 0}, {"10", "Agent", 1},
                    {"1", "O'Neil van", 1}, {"1", "Unsure", {}}, {"01", "Padded", 1}};
        for (const auto& r : rows) {
            st.bind(1, Value(r.type));
            st.bind(2, Value(r.value));
            st.bind(3, r.active);
            st.step();
            st.reset();
        }
    }

    TempFolder folder;
    Connection db;
};

TEST_F(LookupListQueries, ActiveValuesOfOneListInStoredOrder) {
    EXPECT_EQ(lookuplists::activeValues(db, 1),
              (QStringList{QStringLiteral("Truck"), QStringLiteral("O'Neil van")}));
    EXPECT_EQ(lookuplists::activeValues(db, 10), QStringList{QStringLiteral("Agent")});
    EXPECT_EQ(lookuplists::activeValues(db, 29).size(), 3); // the seeded depreciation models
    EXPECT_TRUE(lookuplists::activeValues(db, 44).isEmpty());
}

// Inactive values count as present, so Old bus is found here although activeValues leaves it out.
// A value of another list does not count, nor does one under the padded TYPE.
TEST_F(LookupListQueries, ContainsLooksAtOneListActiveOrNot) {
    EXPECT_TRUE(lookuplists::containsValue(db, 1, QStringLiteral("Old bus")));
    EXPECT_TRUE(lookuplists::containsValue(db, 1, QStringLiteral("O'Neil van")));
    EXPECT_FALSE(lookuplists::containsValue(db, 10, QStringLiteral("Truck")));
    EXPECT_FALSE(lookuplists::containsValue(db, 1, QStringLiteral("Padded")));
    EXPECT_FALSE(lookuplists::containsValue(db, 1, QStringLiteral("' OR '1'='1")));
}

TEST_F(LookupListQueries, TypeFilterComparesTheTypeAsText) {
    Dataset list(QStringLiteral("tblList"), QStringLiteral("SELECT * FROM LIST"),
                 QStringLiteral("LIST"));
    list.open(db);
    // The filter is set on a dataset whose SQL selects the whole table, so it is the filter that
    // chooses the rows. It looks at TYPE alone: Old bus and Unsure stay in although they are not
    // active.
    const lookuplists::TypeFilter f = lookuplists::typeFilter(1);
    EXPECT_EQ(f.description, QStringLiteral("TYPE='1'"));
    list.setFilter(f.filter, f.description);
    QStringList shown;
    for (int i = 0; i < list.recordCount(); ++i)
        shown << list.row(i).value(u"VALUE").toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Truck"), QStringLiteral("Old bus"),
                                  QStringLiteral("O'Neil van"), QStringLiteral("Unsure")}));
}

} // namespace
