#include "base/quickadd.h"

#include "base/listloaders.h"
#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/refusal.h"
#include "support/databasetest.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>

namespace {

using listloaders::SourceKind;

const QuickAddButton& button(const char* name) {
    const QuickAddButton* b = findQuickAddButton(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return *b;
}

// The source that fills `combo` in the loader `loader`, or null.
const listloaders::ComboFill* fillOf(const char* loader, const char* combo) {
    const listloaders::LoaderDef* def = listloaders::findLoader(QString::fromLatin1(loader));
    if (!def)
        return nullptr;
    for (const listloaders::ComboFill& fill : def->combos) {
        if (QLatin1String(fill.combo) == QLatin1String(combo))
            return &fill;
    }
    return nullptr;
}

// The buttons and the loaders are two tables written apart: every button
// must name a loader that fills its combo box from what the button adds to,
// or the new value would never show beside it.
TEST(QuickAddTable, EveryButtonFeedsTheComboItStandsBeside) {
    int lists = 0, peopleOrPartners = 0, sites = 0;
    QSet<QString> names;
    QSet<int> listNumbers;
    for (const QuickAddButton& b : quickAddButtons()) {
        SCOPED_TRACE(b.button);
        EXPECT_FALSE(names.contains(QLatin1String(b.button))) << "twice";
        names.insert(QLatin1String(b.button));
        EXPECT_EQ(findQuickAddButton(QString::fromLatin1(b.button)), &b);

        const listloaders::ComboFill* fill = fillOf(b.loader, b.combo);
        ASSERT_NE(fill, nullptr) << b.loader << " does not fill " << b.combo;
        switch (b.target) {
        case QuickAddTarget::List:
            ++lists;
            listNumbers.insert(b.list);
            EXPECT_EQ(fill->source.kind, SourceKind::List);
            EXPECT_EQ(fill->source.listType, b.list);
            break;
        case QuickAddTarget::People:
            ++peopleOrPartners;
            EXPECT_EQ(fill->source.kind, SourceKind::People);
            break;
        case QuickAddTarget::Partner:
            ++peopleOrPartners;
            EXPECT_EQ(fill->source.kind, SourceKind::Partners);
            break;
        case QuickAddTarget::Site:
            ++sites;
            EXPECT_EQ(fill->source.kind, SourceKind::Sites);
            break;
        }
    }
    EXPECT_EQ(lists, 70);
    EXPECT_EQ(peopleOrPartners, 43);
    EXPECT_EQ(sites, 2);
    // Every list but the depreciation models (29) has a button.
    EXPECT_EQ(listNumbers.size(), 48);
    EXPECT_FALSE(listNumbers.contains(29));
}

TEST(QuickAddTable, HandlerNames) {
    EXPECT_EQ(quickAddHandler(button("btnadd")), u"btnaddClick");
    EXPECT_EQ(quickAddHandler(button("btnadd31")), u"btnadd31Click");
    // The Fleet page's six buttons share one handler.
    for (const char* fleet : {"btnadd110", "btnadd111", "btnadd115"})
        EXPECT_EQ(quickAddHandler(button(fleet)), u"btnadd110Click") << fleet;
    EXPECT_EQ(findQuickAddButton(u"btnadd28"), nullptr);
}

class QuickAdd : public DatabaseTest {
protected:
    int count(const char* table) {
        return one(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    QStringList offered(const char* loader, const char* combo) {
        return listloaders::runLoader(db, QString::fromLatin1(loader), {})
            .value(QString::fromLatin1(combo));
    }

    const QuickAddStamp stamp{QStringLiteral("admin"),
                              QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))};
    TextTable texts;
};

TEST_F(QuickAdd, ListValueIsStoredAsTypedAndOfferedByBothFuelTypeCombos) {
    for (const QString& value :
         {QStringLiteral("Diesel"), QStringLiteral("  "), QStringLiteral(" LPG ")}) {
        const std::int64_t id = quickAdd(db, button("btnadd7"), value, stamp, texts);
        EXPECT_EQ(one(QStringLiteral("SELECT VALUE FROM LIST WHERE ID=%1").arg(id)), value);
        EXPECT_EQ(one(QStringLiteral("SELECT TYPE || '/' || ACTIVE FROM LIST WHERE ID=%1").arg(id)),
                  u"4/1");
        EXPECT_TRUE(offered("LoadVehicleLists", "dbvehiclefueltype1").contains(value));
        EXPECT_TRUE(offered("LoadVehicleLists", "dbvehiclefueltype2").contains(value));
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
    EXPECT_TRUE(offered("LoadFuelLists", "dbfueldriver").contains(u"Kim"));
    EXPECT_TRUE(offered("LoadFuelLists", "dbfueldealer").contains(u"Kim"));
}

// The Movement page's site combo boxes offer sites: their buttons add one.
TEST_F(QuickAdd, SiteButtonsAddASiteTheMovementCombosOffer) {
    quickAdd(db, button("btnadd79"), QStringLiteral("Depot"), stamp, texts);
    EXPECT_TRUE(offered("LoadTransactionLists", "dbtrnssitefrom").contains(u"Depot"));
    EXPECT_TRUE(offered("LoadTransactionLists", "dbtrnssiteto").contains(u"Depot"));
    EXPECT_EQ(count("PARTNER"), 0);
}

} // namespace
