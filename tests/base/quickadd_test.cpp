#include "base/quickadd.h"

#include "base/listloaders.h"
#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/refusal.h"
#include "support/databasetest.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Buttons as page forms write them: what each adds is the source of the
// combo box it stands beside, or (the Fleet page's) a narrower one.
QuickAddButton button(const char* name) {
    using namespace offers;
    const std::map<std::string, QuickAddButton> buttons = {
        {"btnadd", {"btnadd", "dbfuelbrand", list(17)}},
        {"btnadd1", {"btnadd1", "dbvehicletype", list(1)}},
        {"btnadd7", {"btnadd7", "dbvehiclefueltype1", list(4)}},
        {"btnadd12", {"btnadd12", "dbexpensetype", list(9)}},
        {"btnadd88", {"btnadd88", "dbvehicleaccount", list(44)}},
        {"btnadd31", {"btnadd31", "dbvehicledriver", people(Driver)}},
        {"btnadd53", {"btnadd53", "dblicenseresponsible", people(Technician | Driver | Employee)}},
        {"btnadd54", {"btnadd54", "dbfueldealer", partners(PetrolStation)}},
        {"btnadd55", {"btnadd55", "dbfueldriver", people(Driver)}},
        {"btnadd62", {"btnadd62", "dbpeoplepartner", partners()}},
        {"btnadd76", {"btnadd76", "dbnotereportedby", people()}},
        {"btnadd77", {"btnadd77", "dbpopurchaser", people(Purchaser)}},
        {"btnadd79", {"btnadd79", "dbtrnssitefrom", sites}},
        {"btnadd110", {"btnadd110", "dbfleetbookedby", people(Driver)}},
        {"btnadd111", {"btnadd111", "dbfleethandoverby", people(Driver), "btnadd110Click"}},
    };
    return buttons.at(name);
}

TEST(QuickAddButtons, HandlerNamesAndWhatCanBeAdded) {
    EXPECT_EQ(quickAddHandler(button("btnadd")), u"btnaddClick");
    EXPECT_EQ(quickAddHandler(button("btnadd31")), u"btnadd31Click");
    // The Fleet page's buttons share one handler.
    for (const char* fleet : {"btnadd110", "btnadd111"})
        EXPECT_EQ(quickAddHandler(button(fleet)), u"btnadd110Click") << fleet;

    const struct {
        listloaders::Source source;
        bool addable;
    } cases[] = {
        {offers::list(4), true},    {offers::people(), true},  {offers::partners(), true},
        {offers::sites, true},      {offers::vehicles, false}, {offers::openTrips, false},
        {offers::fuelTypes, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addable(c.source), c.addable) << int(c.source.kind);
}

class QuickAdd : public DatabaseTest {
protected:
    int count(const char* table) {
        return one(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    // What a combo box beside the button offers.
    QStringList offered(const listloaders::Source& source) {
        const listloaders::Offer offer{source};
        return listloaders::readOffers(db, {&offer, 1}, {}).front();
    }

    const QuickAddStamp stamp{QStringLiteral("admin"),
                              QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))};
    TextTable texts;
};

TEST_F(QuickAdd, ListValueIsStoredAsTypedAndOfferedByItsList) {
    for (const QString& value :
         {QStringLiteral("Diesel"), QStringLiteral("  "), QStringLiteral(" LPG ")}) {
        const std::int64_t id = quickAdd(db, button("btnadd7"), value, stamp, texts);
        EXPECT_EQ(one(QStringLiteral("SELECT VALUE FROM LIST WHERE ID=%1").arg(id)), value);
        EXPECT_EQ(one(QStringLiteral("SELECT TYPE || '/' || ACTIVE FROM LIST WHERE ID=%1").arg(id)),
                  u"4/1");
        EXPECT_TRUE(offered(offers::list(4)).contains(value));
    }
}

// VALUE is unique over all lists: a value of any list is refused, and the
// refusal leaves nothing behind.
TEST_F(QuickAdd, ValueStandingInAnyListIsRefusedWithoutARow) {
    quickAdd(db, button("btnadd88"), QStringLiteral("4711"), stamp, texts); // an account
    const int before = count("LIST");
    // The refusal names the value and the list that holds it.
    try {
        quickAdd(db, button("btnadd1"), QStringLiteral("4711"), stamp, texts);
        ADD_FAILURE() << "not refused";
    } catch (const ERefused& e) {
        EXPECT_STREQ(e.textId(), "db_16");
        EXPECT_EQ(e.args(), QStringList({QStringLiteral("4711"), QStringLiteral("Account")}));
    }
    EXPECT_EQ(count("LIST"), before);
    EXPECT_FALSE(db.inTransaction());
    // The connection goes on writing.
    quickAdd(db, button("btnadd1"), QStringLiteral("Van"), stamp, texts);
    EXPECT_EQ(count("LIST"), before + 1);
}

// A value kept but not active is offered by no combo box: the refusal says
// so, naming the value (and its list), and leaves nothing behind. An empty
// flag is not active either; an active value keeps the refusal it had.
TEST_F(QuickAdd, ValueKeptButNotActiveIsToldSoWithoutARow) {
    exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('9', 'Tolls', 0), ('44', 'Old account', "
         "0), ('9', 'Unset', NULL), ('9', 'Parking', 1);"
         "INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('Kim', 0), ('Lou', 1);"
         "INSERT INTO PARTNER (NAME, ACTIVE) VALUES ('Fix It', 0);"
         "INSERT INTO SITE (NAME, ACTIVE) VALUES ('Depot', 0)");
    const struct {
        const char* button;
        const char* value;
        const char* captionId;
        const char* textId;
        QStringList args;
    } cases[] = {
        // The Expense page's type box; the Vehicle page's, with an account.
        {"btnadd12", "Tolls", "msg_67", "db_31", {"Tolls", "Expense Type"}},
        {"btnadd1", "Old account", "msg_67", "db_31", {"Old account", "Account"}},
        {"btnadd12", "Unset", "msg_67", "db_31", {"Unset", "Expense Type"}},
        {"btnadd12", "Parking", "msg_67", "db_16", {"Parking", "Expense Type"}},
        {"btnadd31", "Kim", "msg_24", "db_33", {"Kim"}},
        {"btnadd54", "Fix It", "msg_24", "db_33", {"Fix It"}},
        {"btnadd79", "Depot", "msg_24", "db_33", {"Depot"}},
    };
    const QString rows = QStringLiteral("SELECT (SELECT COUNT(*) FROM LIST) || '/' || (SELECT "
                                        "COUNT(*) FROM PEOPLE) || '/' || (SELECT COUNT(*) FROM "
                                        "PARTNER) || '/' || (SELECT COUNT(*) FROM SITE)");
    const QString before = one(rows);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.value);
        try {
            quickAdd(db, button(c.button), QString::fromUtf8(c.value), stamp, texts);
            ADD_FAILURE() << "not refused";
        } catch (const ERefused& e) {
            EXPECT_STREQ(e.captionId(), c.captionId);
            EXPECT_STREQ(e.textId(), c.textId);
            EXPECT_EQ(e.args(), c.args);
        }
        EXPECT_EQ(one(rows), before);
        EXPECT_FALSE(db.inTransaction());
    }
    // An active person of that name keeps the database's refusal.
    EXPECT_THROW(quickAdd(db, button("btnadd31"), QStringLiteral("Lou"), stamp, texts),
                 ESQLDatabaseError);
    EXPECT_EQ(one(rows), before);
}

TEST_F(QuickAdd, PeopleAndPartnersGetNameFlagsAndStampsOnly) {
    struct Case {
        const char* button;
        const char* table;
        const char* flagsSet; // the role flags that read 1, in this order
    } const cases[] = {
        {"btnadd53", "PEOPLE", "DRIVER,TECHNICIAN,EMPLOYEE"},
        {"btnadd77", "PEOPLE", "PURCHASER"},
        {"btnadd76", "PEOPLE", ""},
        {"btnadd54", "PARTNER", "PETROLSTATION"},
        {"btnadd62", "PARTNER", ""},
        // The Fleet page's people combo boxes offer everyone; their buttons add a driver.
        {"btnadd111", "PEOPLE", "DRIVER"},
    };
    const std::map<QString, QStringList> allFlags = {
        {QStringLiteral("PEOPLE"), {"DRIVER", "TECHNICIAN", "EMPLOYEE", "PURCHASER"}},
        {QStringLiteral("PARTNER"),
         {"PETROLSTATION", "GARAGE", "DEALER", "MANUFACTURER", "CUSTOMER", "TRIP"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const QString table = QString::fromLatin1(c.table);
        const QString name = QStringLiteral(" Name %1").arg(++n);
        const std::int64_t id = quickAdd(db, button(c.button), name, stamp, texts);
        const QString row = QStringLiteral(" FROM %1 WHERE ID=%2").arg(table).arg(id);
        const QString nameColumn =
            table == u"PEOPLE" ? QStringLiteral("FULLNAME") : QStringLiteral("NAME");
        EXPECT_EQ(one(QStringLiteral("SELECT ") + nameColumn + row), name);
        QStringList set;
        for (const QString& flag : allFlags.at(table)) {
            if (one(QStringLiteral("SELECT COALESCE(%1, 0)").arg(flag) + row) == u"1")
                set << flag;
        }
        EXPECT_EQ(set.join(u','), QLatin1String(c.flagsSet));
        EXPECT_EQ(one(QStringLiteral("SELECT ACTIVE") + row), u"1");
        EXPECT_EQ(one(QStringLiteral("SELECT CREATEDBY || '|' || MODIFIEDBY") + row),
                  u"admin|admin");
        EXPECT_EQ(one(QStringLiteral("SELECT CREATEDON = MODIFIEDON") + row), u"1");
        EXPECT_TRUE(one(QStringLiteral("SELECT CREATEDON") + row).startsWith(u"2026-03-04"));
    }
}

// People and partners are separate tables: one text may be both, but not
// twice in one table.
TEST_F(QuickAdd, SameNameAsPersonAndPartnerButNotTwiceAsPerson) {
    quickAdd(db, button("btnadd55"), QStringLiteral("Kim"), stamp, texts);
    quickAdd(db, button("btnadd54"), QStringLiteral("Kim"), stamp, texts);
    const int people = count("PEOPLE");
    EXPECT_THROW(quickAdd(db, button("btnadd31"), QStringLiteral("Kim"), stamp, texts),
                 ESQLDatabaseError);
    EXPECT_EQ(count("PEOPLE"), people);
    EXPECT_TRUE(offered(offers::people(offers::Driver)).contains(u"Kim"));
    EXPECT_TRUE(offered(offers::partners(offers::PetrolStation)).contains(u"Kim"));
}

// The Movement page's site combo boxes offer sites: their buttons add one.
TEST_F(QuickAdd, SiteButtonsAddASiteTheMovementCombosOffer) {
    quickAdd(db, button("btnadd79"), QStringLiteral("Depot"), stamp, texts);
    EXPECT_TRUE(offered(offers::sites).contains(u"Depot"));
    EXPECT_EQ(count("PARTNER"), 0);
}

} // namespace
