/*
 * Checks how expenses joined to an accident, breakdown, trip or tire are summed, listed and
 * written back to that parent, and how an expense records where it came from. An expense points to
 * its parent through two columns, MID for the module and SID for the parent's ID, and both are
 * needed because IDs repeat between modules. The fixture's rows are built around such overlaps.
 * The second half covers the origin: the word for a module, the values set on saving and those of
 * a new joined expense.
 */
#include "base/costorigin.h"
#include "base/linkedcost.h"
#include "costs/costcalc.h"

#include "core/formatsettings.h"
#include "data/statement.h"
#include "support/databasetest.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using linkedcost::Parent;

// VAN-1 and VAN-2; accident 1 of VAN-1 with two joined expenses (100, 50)
// and one of VAN-2's rows that names it; breakdown 12 of VAN-1 (30, 45) and
// an own expense whose SID happens to be 12; trip 5 of VAN-1 with none.
class LinkedCosts : public DatabaseTest {
protected:
    LinkedCosts() {
        // Accident 1 is open with a cost of 150, while breakdown 12 is closed and has no cost;
        // later tests rely on both. The own expense shares SID 12 with the breakdown's rows and
        // differs from them in MID only.
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('VAN-2', 1);"
            "INSERT INTO ACCIDENT (ID, VEHICLEID, COST, CLOSED) VALUES (1, 'VAN-1', 150, 0);"
            "INSERT INTO BREAKDOWN (ID, NAME, VEHICLEID, COST, CLOSED) VALUES "
            "(12, 'Gearbox', 'VAN-1', NULL, 1);"
            "INSERT INTO TRIP (ID, VEHICLEID, NAME) VALUES (5, 'VAN-1', 'Tour');"
            "INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID) VALUES "
            "('VAN-1', 'Tow', 100, 7, 1), ('VAN-1', 'Paint', 50, 7, 1), ('VAN-2', 'x', 9, 7, 1),"
            "('VAN-1', 'Parts', 30, 6, 12), ('VAN-1', 'Labor', 45, 6, 12),"
            "('VAN-1', 'Own', 1000, 5, 12);"));
    }

    FormatSettings fs;
};

TEST_F(LinkedCosts, SumsCountTheParentsRowsOfTheCurrentVehicleOnly) {
    // The vehicle passed in decides, not the parent's: accident 1 belongs to VAN-1, yet asking for
    // VAN-2 gives that vehicle's 9. Without matching rows the sum is empty and not 0, and only its
    // text becomes "0".
    const struct {
        Parent parent;
        std::int64_t id;
        const char* vehicle;
        std::optional<double> sum;
        const char* shown;
    } cases[] = {
        {Parent::Accident, 1, "VAN-1", 150, "150"},
        {Parent::Accident, 1, "VAN-2", 9, "9"},
        {Parent::Breakdown, 12, "VAN-1", 75, "75"}, // the own expense with SID 12 not counted
        {Parent::Trip, 5, "VAN-1", std::nullopt, "0"},
        {Parent::Tire, 1, "VAN-1", std::nullopt, "0"},
    };
    for (const auto& c : cases) {
        const auto s = linkedcost::sum(db, c.parent, c.id, QString::fromLatin1(c.vehicle));
        EXPECT_EQ(s, c.sum) << c.id << c.vehicle;
        EXPECT_EQ(linkedcost::totalText(s, fs), QString::fromLatin1(c.shown)) << c.id << c.vehicle;
    }
}

TEST_F(LinkedCosts, TheListStatementHoldsTheSameRows) {
    // The statement is the same for every parent; only the bound values differ. Column 4 is read
    // by position, so a change in the column order of listSql must be followed here.
    Statement st = db.prepare(linkedcost::listSql());
    for (const auto& [name, value] : linkedcost::listParams(Parent::Accident, 1, "VAN-1"))
        st.bind(name, value);
    QStringList names;
    while (st.step())
        names << st.value(4).toString(); // NAME
    EXPECT_EQ(names, QStringList({"Tow", "Paint"}));

    // The same SQL with values that match no row, which gives an empty list without a second
    // statement.
    Statement none = db.prepare(linkedcost::listSql());
    for (const auto& [name, value] : linkedcost::emptyListParams(Parent::Accident))
        none.bind(name, value);
    EXPECT_FALSE(none.step());
}

TEST_F(LinkedCosts, MismatchOfTheParentsCostAndTheSum) {
    const QString pattern = QStringLiteral("0.00");
    // Both amounts are compared as the pattern rounds them: 100.004 becomes 100.00 and agrees with
    // 100, 100.006 becomes 100.01 and does not. This also absorbs binary fractions, since 0.1 +
    // 0.2 is not exactly 0.3.
    const struct {
        std::optional<double> cost, sum;
        bool mismatch;
    } cases[] = {
        {150, 150, false},          {140, 150, true},
        {std::nullopt, 150, false}, // an empty cost never marks
        {0, std::nullopt, false},   // no rows: the sum counts as 0
        {5, std::nullopt, true},    {0.3, 0.1 + 0.2, false},
        {100, 100.004, false},      {100, 100.006, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linkedcost::costMismatch(c.cost, c.sum, pattern, fs), c.mismatch)
            << c.cost.value_or(-1) << " " << c.sum.value_or(-1);
}

TEST_F(LinkedCosts, TheSummedCostIsWrittenIntoTheParentWithItsModifierStamps) {
    const QDateTime now(QDate(2026, 3, 4), QTime(10, 11, 12));
    // Breakdown 12 is closed and is written all the same, so storing does not check that state; a
    // caller that cares has to ask parentClosed first.
    EXPECT_TRUE(linkedcost::storeSummedCost(db, Parent::Breakdown, 12, 75, "admin", now));
    // The cast drops a decimal part such as ".0", so the text does not depend on how the number is
    // stored.
    EXPECT_EQ(one("SELECT CAST(COST AS INTEGER) || '|' || MODIFIEDBY || '|' || MODIFIEDON "
                  "FROM BREAKDOWN"),
              QStringLiteral("75|admin|2026-03-04 10:11:12"));
    // No accident has ID 99: the call reports false and the existing accident keeps its cost.
    EXPECT_FALSE(linkedcost::storeSummedCost(db, Parent::Accident, 99, 1, "admin", now));
    EXPECT_EQ(one("SELECT CAST(COST AS INTEGER) FROM ACCIDENT WHERE ID = 1"),
              QStringLiteral("150"));
}

TEST_F(LinkedCosts, ParentClosed) {
    EXPECT_FALSE(linkedcost::parentClosed(db, Parent::Accident, 1));
    EXPECT_TRUE(linkedcost::parentClosed(db, Parent::Breakdown, 12));
    // A parent that does not exist counts as not closed.
    EXPECT_FALSE(linkedcost::parentClosed(db, Parent::Trip, 99));
}

TEST_F(LinkedCosts, MembersAndTheirEmptyLists) {
    EXPECT_EQ(linkedcost::member(Parent::Trip).mid, 9);
    EXPECT_EQ(linkedcost::member(Parent::Accident).mid, 7);
    EXPECT_EQ(linkedcost::member(Parent::Breakdown).mid, 6);
    EXPECT_EQ(linkedcost::member(Parent::Tire).mid, 4);
    // This value does not fit into 32 bits, so the field and the parameter bound from it need a
    // 64-bit type.
    EXPECT_EQ(linkedcost::member(Parent::Trip).noParentMid, 9999999999);
    EXPECT_EQ(linkedcost::member(Parent::Tire).noParentMid, 12345);
}

// ---- origin -----------------------------------------------------------------

TEST_F(LinkedCosts, ModuleSourceComesFromTheModuleTable) {
    EXPECT_EQ(costorigin::moduleSource(db, Value(7)), Value("accident"));
    EXPECT_EQ(costorigin::moduleSource(db, Value(5)), Value("expense"));
    EXPECT_EQ(costorigin::moduleSource(db, Value(37)), Value("online data"));
    // An unknown module and a null one both give no word at all, which is different from a null
    // value.
    EXPECT_EQ(costorigin::moduleSource(db, Value(99)), std::nullopt);
    EXPECT_EQ(costorigin::moduleSource(db, Value()), std::nullopt);
}

TEST_F(LinkedCosts, OriginOnSave) {
    // An own expense, module 5, points to itself: its SID becomes its ID, 40. Before it is stored
    // there is no ID, so the SID stays null until storeOwnSid can fill it. Other modules keep the
    // SID they have, and a missing word leaves the source as it was.
    const struct {
        const char* what;
        Value mid, id, source, sid;
        std::optional<Value> word;
        Value wantSource, wantSid;
    } cases[] = {
        {"own expense takes its ID", Value(5), Value(40), Value(), Value(), Value("expense"),
         Value("expense"), Value(40)},
        {"own expense not stored yet", Value(5), Value(), Value(), Value(), Value("expense"),
         Value("expense"), Value()},
        {"a joined expense keeps its parent", Value(7), Value(41), Value(), Value(3),
         Value("accident"), Value("accident"), Value(3)},
        {"an unknown module keeps the word", Value(99), Value(42), Value("old"), Value(8),
         std::nullopt, Value("old"), Value(8)},
    };
    for (const auto& c : cases) {
        const costorigin::Origin o = costorigin::originOnSave(c.mid, c.id, c.source, c.sid, c.word);
        EXPECT_EQ(o.source, c.wantSource) << c.what;
        EXPECT_EQ(o.sid, c.wantSid) << c.what;
    }
}

TEST_F(LinkedCosts, StoreOwnSidTouchesOwnExpensesOnly) {
    // The ID is given by the database, so it is looked up and not assumed. The row starts with SID
    // 12.
    const QString own = one("SELECT ID FROM EXPENSE WHERE NAME = 'Own'");
    EXPECT_TRUE(costorigin::storeOwnSid(db, own.toLongLong()));
    EXPECT_EQ(one("SELECT SID = ID FROM EXPENSE WHERE NAME = 'Own'"), QStringLiteral("1"));
    const QString tow = one("SELECT ID FROM EXPENSE WHERE NAME = 'Tow'");
    // Tow belongs to an accident. Overwriting its SID would cut it off from that parent, so the
    // call refuses and changes nothing.
    EXPECT_FALSE(costorigin::storeOwnSid(db, tow.toLongLong()));
    EXPECT_EQ(one("SELECT SID FROM EXPENSE WHERE NAME = 'Tow'"), QStringLiteral("1"));
}

TEST_F(LinkedCosts, JoinedExpenses) {
    // A parent without a name lends its module word instead, so the accident's expense is called
    // "Accident". The note always joins word and ID.
    const struct {
        costorigin::Module module;
        std::int64_t id;
        const char *parentName, *word, *name, *note;
    } cases[] = {
        {costorigin::Accident, 3, "", "Accident", "Accident", "Accident 3"},
        {costorigin::Breakdown, 12, "Gearbox", "Breakdown", "Gearbox", "Breakdown 12"},
        {costorigin::Trip, 5, "Tour", "Trip", "Tour", "Trip 5"},
    };
    for (const auto& c : cases) {
        const costorigin::JoinedExpense j = costorigin::joinedExpense(
            c.module, c.id, QString::fromLatin1(c.parentName), QString::fromLatin1(c.word));
        const auto values = costorigin::joinedValues(j, QDate(2026, 3, 4));
        // The values are checked by position, so the count is asserted before they are indexed.
        ASSERT_EQ(values.size(), 5u);
        EXPECT_EQ(values[0].second, Value(static_cast<int>(c.module)));
        EXPECT_EQ(values[1].second, Value(c.id));
        EXPECT_EQ(values[2].second, Value("2026-03-04"));
        EXPECT_EQ(values[3].second, Value(c.name));
        EXPECT_EQ(values[4].second, Value(c.note));
    }
}

} // namespace
