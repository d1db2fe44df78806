/*
 * Checks the choice of stock, prices, recurring parts, consumed items and labor lines for a
 * service. The database tests share a fixture with vehicles and sites and insert the rows they
 * need themselves. The list functions take a Dataset from the caller and fill it, and `column`
 * then reads one field of all its rows for comparison. The prices are plain functions on optional
 * numbers, where an empty value means unknown and differs from 0. Times are passed in, so periods
 * and stamps do not depend on the clock.
 */
#include "services/servicelabor.h"
#include "services/serviceparts.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/newdatabase.h"
#include "data/statement.h"
#include "support/tempfolder.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace serviceparts;

class ServicePartsDb : public ::testing::Test {
protected:
    // The third vehicle has apostrophes in its name, doubled here as SQL requires, to show that a
    // name with quotes passes through the queries.
    ServicePartsDb() {
        const QString file = folder.file(QStringLiteral("parts.db3"));
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
        db.exec(
            QStringLiteral("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('VAN-2', 1),"
                           " ('O''Brien''s van', 1);"
                           "INSERT INTO SITE (NAME, ACTIVE) VALUES ('North', 1), ('South', 1);"));
    }
    // Gives the field's text of each row in dataset order. The lists are compared with their
    // order, so a changed sort order fails a test as well.
    QStringList column(Dataset& ds, const char* field) {
        QStringList values;
        for (int i = 0; i < ds.recordCount(); ++i)
            values << ds.row(i).value(QString::fromLatin1(field)).toString();
        return values;
    }

    // The folder must outlive the connection to the file inside it, hence this order of
    // declaration.
    TempFolder folder;
    Connection db;
};

// Which batches a service of a vehicle may take, by kind and site.
TEST_F(ServicePartsDb, AvailableStockIsTheVehiclesOrEveryVehiclesOfTheSiteOrNone) {
    // Each batch is named after the one trait that lets it in or keeps it out: a USEUP of '*'
    // serves every vehicle, 'empty' has no stock left, and the fuel batches must never be offered,
    // neither as a part nor as a kit.
    db.exec(QStringLiteral(
        "INSERT INTO PART (PARTNUMBER, ACTIVE) VALUES ('P', 1);"
        "INSERT INTO PARTINVENTORY (NAME, PARTNUMBER, INSTOCK, USEUP, SITE, FUEL, PARTKIT) VALUES"
        " ('all-nosite', 'P', 5, '*', NULL, 0, 0),"
        " ('van1-north', 'P', 5, 'VAN-1', 'North', 0, 0),"
        " ('all-south', 'P', 5, '*', 'South', 0, 0),"
        " ('van2', 'P', 5, 'VAN-2', NULL, 0, 0),"
        " ('empty', 'P', 0, '*', NULL, 0, 0),"
        " ('fuel', 'P', 5, '*', NULL, 1, 0),"
        " ('kit-all', 'P', 2, '*', NULL, 0, 1),"
        " ('kit-fuel', 'P', 2, '*', NULL, 1, 1),"
        " ('kit-south', 'P', 2, 'VAN-1', 'South', 0, 1),"
        " ('quoted', 'P', 1, 'O''Brien''s van', NULL, 0, 0)"));
    struct Case {
        StockKind kind;
        const char* vehicle;
        const char* site;
        QStringList names;
    };
    // Under a named site, batches without a site remain on offer; only those of a different site
    // drop out. So VAN-1 at North gets 'all-nosite' and 'van1-north' but not 'all-south'.
    const Case cases[] = {
        {StockKind::Parts, "VAN-1", "", {"all-nosite", "van1-north", "all-south"}},
        {StockKind::Parts, "VAN-1", "North", {"all-nosite", "van1-north"}},
        {StockKind::Parts, "VAN-1", "South", {"all-nosite", "all-south"}},
        {StockKind::Parts, "VAN-2", "North", {"all-nosite", "van2"}},
        {StockKind::Parts, "O'Brien's van", "", {"all-nosite", "all-south", "quoted"}},
        {StockKind::Kits, "VAN-1", "", {"kit-all", "kit-south"}},
        {StockKind::Kits, "VAN-1", "North", {"kit-all"}},
        {StockKind::Kits, "VAN-2", "", {"kit-all"}},
    };
    // One dataset serves all cases, so each opening has to replace the rows of the previous one.
    Dataset list(QStringLiteral("qryAdHoc"), QString());
    for (const Case& c : cases) {
        openAvailableStock(list, db, c.kind, QString::fromUtf8(c.vehicle),
                           QString::fromLatin1(c.site));
        EXPECT_EQ(column(list, "NAME"), c.names) << c.vehicle << " / " << c.site;
    }
}

TEST(ServicePartPrices, SellingPriceAndLineTotal) {
    using O = std::optional<double>;
    struct Selling {
        bool taxable;
        O price, percent, expected;
    };
    // A taxable price of 100 at 27 % sells for 127. If the percentage is missing the result is
    // empty and does not fall back to 100, whereas a percentage of 0 is a known value and leaves
    // 80 as it is. For an untaxed part the percentage is ignored.
    const Selling selling[] = {
        {true, 100.0, 27.0, 127.0},
        {true, 100.0, std::nullopt, std::nullopt},
        {true, std::nullopt, 27.0, std::nullopt},
        {false, 100.0, 27.0, 100.0},
        {false, std::nullopt, 27.0, std::nullopt},
        {true, 80.0, 0.0, 80.0},
    };
    for (const Selling& s : selling)
        EXPECT_EQ(sellingPrice(s.taxable, s.price, s.percent), s.expected);

    struct Total {
        bool inWarranty;
        double quantity;
        O selling, price, expected;
    };
    // The selling price goes first, 2 * 127 = 254, and the plain price stands in when it is
    // missing, 2 * 100 = 200. With neither, the total is unknown. Warranty comes before all of
    // this and gives 0 even when no price is known.
    const Total totals[] = {
        {false, 2, 127.0, 100.0, 254.0},
        {false, 2, std::nullopt, 100.0, 200.0},
        {false, 2, std::nullopt, std::nullopt, std::nullopt},
        {true, 2, 127.0, 100.0, 0.0},
        {true, 2, std::nullopt, std::nullopt, 0.0},
        {false, 0.5, 10.0, std::nullopt, 5.0},
    };
    for (const Total& t : totals)
        EXPECT_EQ(lineTotal(t.inWarranty, t.quantity, t.selling, t.price), t.expected);
}

// Six fittings of one part within the period on VAN-1, five of another,
// and lines that must not count: fuel, another vehicle, too old, a
// service that is gone.
TEST_F(ServicePartsDb, RecurringPartsCountWithinTheBoundPeriodAboveTheThreshold) {
    db.exec(
        QStringLiteral("INSERT INTO PART (PARTNUMBER, NAME, PART, MATERIAL, FLUID, ACTIVE) VALUES"
                       " ('FILTER', 'Filter', 1, 0, 0, 1), ('OIL', 'Oil', 0, 1, 1, 1),"
                       " ('BULB', 'Bulb', 1, 0, 0, 1);"
                       "INSERT INTO SERVICE (ID, VEHICLEID, NAME, DATE) VALUES"
                       " (1, 'VAN-1', 'a', '2026-01-10'), (2, 'VAN-1', 'b', '2026-02-10'),"
                       " (3, 'VAN-1', 'old', '2024-01-10'), (4, 'VAN-2', 'c', '2026-02-11');"));
    // The filters alternate between services 1 and 2, three fittings each, so that a shorter
    // period can later cut the count in half. The five oil lines all belong to service 1.
    for (int i = 0; i < 6; ++i) {
        db.exec(QStringLiteral("INSERT INTO PARTUSED (SID, VEHICLEID, PARTNUMBER, NAME, FUEL) "
                               "VALUES (%1, 'VAN-1', 'FILTER', 'Filter', 0)")
                    .arg(i % 2 + 1));
        if (i < 5)
            db.exec(QStringLiteral("INSERT INTO PARTUSED (SID, VEHICLEID, PARTNUMBER, NAME, "
                                   "FUEL) VALUES (1, 'VAN-1', 'OIL', 'Oil', 0)"));
    }
    // The four extra oil lines are each excluded for a different reason on VAN-1. If one slipped
    // in, the oil would reach six and appear in the first result.
    db.exec(QStringLiteral("INSERT INTO PARTUSED (SID, VEHICLEID, PARTNUMBER, NAME, FUEL) VALUES"
                           " (1, 'VAN-1', 'OIL', 'Oil', 1), (3, 'VAN-1', 'OIL', 'Oil', 0),"
                           " (99, 'VAN-1', 'OIL', 'Oil', 0), (4, 'VAN-2', 'OIL', 'Oil', 0);"
                           "INSERT INTO PARTUSED (SID, VEHICLEID, PARTNUMBER, NAME, FUEL) VALUES"
                           " (1, 'VAN-1', 'BULB', 'Bulb', 0), (2, 'VAN-1', 'BULB', 'Bulb', 0)"));
    // Counting back 365 days from here takes in both services of 2026 and leaves out the one of
    // January 2024.
    const QDateTime now(QDate(2026, 3, 5), QTime(7, 8, 9));
    Dataset result(QStringLiteral("qryAdHocNoConn"), QString());

    openRecurringParts(result, db, 365, 5, QStringLiteral("VAN-1"), now);
    // The threshold must be exceeded: with 5, the six filters are listed and the five oil lines
    // are not.
    EXPECT_EQ(column(result, "PARTNUMBER"), QStringList{QStringLiteral("FILTER")});
    EXPECT_EQ(column(result, "RECURRENCE"), QStringList{QStringLiteral("6")});

    // All vehicles: VAN-2's oil makes six as well.
    openRecurringParts(result, db, 365, 5, std::nullopt, now);
    // Both parts now have a count of six, so the test sorts them and does not rely on the order of
    // equal counts. The oil gets there by 5 + 1, which means the lines are counted for each part
    // across vehicles.
    QStringList both = column(result, "PARTNUMBER");
    both.sort();
    EXPECT_EQ(both, (QStringList{"FILTER", "OIL"}));
    // A period that leaves out service 1 (dated 2026-01-10).
    openRecurringParts(result, db, 30, 2, QStringLiteral("VAN-1"), now);
    // Thirty days before 2026-03-05 is 2026-02-03, so only service 2 of 2026-02-10 counts. Its
    // three filters exceed the threshold of 2, its single bulb does not.
    EXPECT_EQ(column(result, "PARTNUMBER"), QStringList{QStringLiteral("FILTER")});
    EXPECT_EQ(column(result, "RECURRENCE"), QStringList{QStringLiteral("3")});

    // The kind filter, over a threshold that lists all three.
    openRecurringParts(result, db, 365, 1, QStringLiteral("VAN-1"), now);
    // The counts are 6, 5 and 2, and the rows come in falling order. This is an ASSERT because the
    // filter cases below make sense only on the full list.
    ASSERT_EQ(column(result, "PARTNUMBER"), (QStringList{"FILTER", "OIL", "BULB"}));
    struct Kinds {
        bool parts, material, fluid;
        QStringList shown;
    };
    // The oil is marked as both material and fluid, and switching off either hides it. A part is
    // shown only while every kind it belongs to is switched on.
    const Kinds kinds[] = {
        {false, true, true, {"OIL"}},
        {true, false, true, {"FILTER", "BULB"}},
        {true, true, false, {"FILTER", "BULB"}},
        {false, false, false, {}},
        {true, true, true, {"FILTER", "OIL", "BULB"}},
    };
    for (const Kinds& k : kinds) {
        // The filter works on the opened result without a new query. The last case brings all
        // three rows back, so rows are hidden and not removed.
        filterRecurringKinds(result, k.parts, k.material, k.fluid);
        EXPECT_EQ(column(result, "PARTNUMBER"), k.shown) << k.parts << k.material << k.fluid;
    }
}

TEST_F(ServicePartsDb, ConsumedItemsAreTheVehiclesActiveOnesOfTheKindWithEachColumnOnce) {
    // 'OLD' was used on VAN-1 but is inactive, and VAN-2 used the same filter under service 8.
    // Both must stay out of VAN-1's list, which is why the only SID expected below is 7.
    db.exec(QStringLiteral(
        "INSERT INTO PARTNER (NAME, ACTIVE) VALUES ('Maker', 1);"
        "INSERT INTO PART (PARTNUMBER, NAME, PART, MATERIAL, FLUID, ACTIVE, MANUFACTURER, USEUP)"
        " VALUES ('FILTER', 'Filter', 1, 0, 0, 1, 'Maker', '*'),"
        " ('OIL', 'Oil', 0, 1, 1, 1, NULL, '*'), ('OLD', 'Old', 1, 0, 0, 0, NULL, '*');"
        "INSERT INTO PARTUSED (SID, VEHICLEID, PARTNUMBER, NAME, QUANTITY) VALUES"
        " (7, 'VAN-1', 'FILTER', 'Filter', 2), (7, 'VAN-1', 'OIL', 'Oil', 4),"
        " (7, 'VAN-1', 'OLD', 'Old', 1), (8, 'VAN-2', 'FILTER', 'Filter', 1)"));
    Dataset list(QStringLiteral("qryAdHoc"), QString());
    openConsumed(list, db, ItemKind::Part, QStringLiteral("VAN-1"));
    EXPECT_EQ(column(list, "NAME"), QStringList{QStringLiteral("Filter")});
    EXPECT_EQ(column(list, "MANUFACTURER"), QStringList{QStringLiteral("Maker")});
    EXPECT_EQ(column(list, "SID"), QStringList{QStringLiteral("7")});
    QStringList names;
    for (const auto& c : list.columns())
        names << c.name;
    // The size is compared first, because removeDuplicates changes the list; it returns how many
    // names it took out. Fields are read by name, so a column appearing twice would make such a
    // read ambiguous.
    EXPECT_EQ(names.size(), 11);
    EXPECT_EQ(names.removeDuplicates(), 0);
    // The oil carries both marks and therefore appears under either kind.
    for (ItemKind kind : {ItemKind::Material, ItemKind::Fluid}) {
        openConsumed(list, db, kind, QStringLiteral("VAN-1"));
        EXPECT_EQ(column(list, "NAME"), QStringList{QStringLiteral("Oil")});
    }
}

TEST_F(ServicePartsDb, ALaborTaskBecomesALineWithTheValuesItHas) {
    // Tasks 3 and 4 each miss one condition of the task list: one has a different TASKTYPE, the
    // other is not active. Task 2 has no values beyond its code and name.
    db.exec(QStringLiteral(
        "INSERT INTO SERVICE (ID, VEHICLEID, NAME) VALUES (5, 'VAN-1', 'Oil');"
        "INSERT INTO SERVICEITEM (ID, CODE, NAME, SUBJECT, CATEGORY, STDHOUR, STDLABRPRICE,"
        " TOTALLABPRICE, TASKTYPE, ACTIVE) VALUES"
        " (1, 'SI_1', 'Change oil', 'Engine', NULL, 2.5, 40, 100, 3, 1),"
        " (2, 'SI_2', 'Look', NULL, NULL, NULL, NULL, NULL, 3, 1),"
        " (3, 'SI_3', 'Part task', NULL, NULL, 1, 1, 1, 1, 1),"
        " (4, 'SI_4', 'Retired', NULL, NULL, 1, 1, 1, 3, 0)"));
    Dataset tasks(QStringLiteral("qryAdHoc2"), servicelabor::laborTasksSql());
    tasks.open(db);
    EXPECT_EQ(column(tasks, "CODE"), (QStringList{"SI_1", "SI_2"}));

    const QDateTime now(QDate(2026, 3, 5), QTime(7, 8, 9));
    // The call returns the id of the new LABORUSED line, which `line` below uses to read it back.
    const std::int64_t full =
        servicelabor::addLaborTask(db, 5, 1, QStringLiteral("VAN-1"), QStringLiteral("admin"), now);
    const std::int64_t bare =
        servicelabor::addLaborTask(db, 5, 2, QStringLiteral("VAN-1"), QStringLiteral("admin"), now);
    // Columns that may be empty show as '-', since a single NULL would make the whole joined text
    // NULL. The bare task must give four of them: missing hours and prices are copied as missing
    // and not as 0.
    const auto line = [&](std::int64_t id) {
        Statement st = db.prepare(QStringLiteral(
            "SELECT SID || '|' || PIID || '|' || CODE || '|' || NAME || '|' || "
            "COALESCE(SUBJECT, '-') || '|' || COALESCE(STDHOUR, '-') || '|' || "
            "COALESCE(STDLABRPRICE, '-') || '|' || COALESCE(TOTALLABPRICE, '-') || '|' || "
            "VEHICLEID || '|' || CREATEDBY || '|' || CREATEDON FROM LABORUSED WHERE ID = ?"));
        st.bind(1, Value(id));
        return st.step() ? st.value(0).toString() : QString();
    };
    EXPECT_EQ(line(full), QStringLiteral("5|1|SI_1|Change oil|Engine|2.5|40.0|100.0|VAN-1|admin|"
                                         "2026-03-05 07:08:09"));
    EXPECT_EQ(line(bare), QStringLiteral("5|2|SI_2|Look|-|-|-|-|VAN-1|admin|2026-03-05 07:08:09"));
    // An unknown task id raises an error and does not add an empty line.
    EXPECT_THROW(servicelabor::addLaborTask(db, 5, 99, QStringLiteral("VAN-1"),
                                            QStringLiteral("admin"), now),
                 EDatabaseError);
}

TEST_F(ServicePartsDb, DoneByNamesAndRates) {
    using namespace servicelabor;
    // Each table has one row that fails the special mark, 'Dealer' and 'Ann', and 'Closed garage'
    // has the mark but is inactive. Their rates are filled in, so only the conditions can keep
    // them out of the names.
    db.exec(
        QStringLiteral("INSERT INTO PARTNER (NAME, ACTIVE, GARAGE, LABORRATE) VALUES"
                       " ('Garage B', 1, 1, 55), ('Dealer', 1, 0, 10), ('Garage A', 1, 1, NULL),"
                       " ('Closed garage', 0, 1, 70);"
                       "INSERT INTO PEOPLE (FULLNAME, ACTIVE, TECHNICIAN, LABORRATE) VALUES"
                       " ('Tom', 1, 1, 30), ('Ann', 1, 0, 20), ('Bob', 1, 1, NULL)"));
    // The code "1" leads to garages among the partners and "2" to technicians among the people.
    // The names are expected in the order they were inserted, not alphabetically.
    EXPECT_EQ(doneByNames(db, doneBy(QStringLiteral("1"))), (QStringList{"Garage B", "Garage A"}));
    EXPECT_EQ(doneByNames(db, doneBy(QStringLiteral("2"))), (QStringList{"Tom", "Bob"}));
    // An empty code means nobody, which gives an empty list.
    EXPECT_TRUE(doneByNames(db, doneBy(QString())).isEmpty());
    EXPECT_EQ(laborRate(db, DoneBy::Partner, QStringLiteral("Garage B")), 55.0);
    // A rate stored as NULL comes back empty, so the caller can tell an unknown rate from a free
    // one.
    EXPECT_EQ(laborRate(db, DoneBy::Partner, QStringLiteral("Garage A")), std::nullopt);
    EXPECT_EQ(laborRate(db, DoneBy::Employee, QStringLiteral("Tom")), 30.0);
    // The kind decides which table is searched: 'Garage B' has a rate as a partner but is unknown
    // as an employee.
    EXPECT_EQ(laborRate(db, DoneBy::Employee, QStringLiteral("Garage B")), std::nullopt);
    EXPECT_EQ(laborRate(db, DoneBy::Nobody, QStringLiteral("Tom")), std::nullopt);

    using O = std::optional<double>;
    struct Case {
        O rate, units;
        bool warranty;
        O total;
    };
    // 40 * 2.5 gives 100. If either factor is missing the total is unknown, except under warranty,
    // where it is 0 without looking at them.
    const Case cases[] = {{40.0, 2.5, false, 100.0},
                          {40.0, 2.5, true, 0.0},
                          {std::nullopt, 2.5, false, std::nullopt},
                          {40.0, std::nullopt, false, std::nullopt},
                          {std::nullopt, std::nullopt, true, 0.0}};
    // Both namespaces are open here and each has a lineTotal; the three arguments select the one
    // for labor, as the one for parts takes four.
    for (const Case& c : cases)
        EXPECT_EQ(lineTotal(c.rate, c.units, c.warranty), c.total);
}

} // namespace
