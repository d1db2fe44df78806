/*
 * Checks the purchase order functions on two levels. The cost calculation is tested as plain
 * arithmetic, without a database, and the rest runs SQL against tables the fixture fills before
 * each test. Added lines are read back from POITEMS as one joined string, and the totals are then
 * asked for by the order's POID. Refused orders and a missing part are checked by counting the
 * rows left behind.
 */
#include "purchasing/purchaseorders.h"

#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/dataset.h"
#include "support/databasetest.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace purchaseorders;

TEST(PurchaseOrderCost, TaxAndTotalFromTheTickedAmounts) {
    // Rates are percentages in the order part, discount, other, freight. The amounts and the ticks
    // in CostInput follow the same order, and the tax now shown comes last.
    const TaxPercents rates{27, 27, 0, 27}; // part, discount, other, freight
    const struct {
        const char* what;
        CostInput input;
        double costs, computedTax;
        bool ask;
    } cases[] = {
        {"all four ticked, the discount's tax added like the others'",
         {1000, 100, 0, 50, true, true, true, true, 0},
         950,
         310.5,
         true},
        {"nothing ticked: no question, the tax stays",
         {1000, 100, 20, 50, false, false, false, false, 0},
         970,
         0,
         false},
        {"the shown tax is the computed one",
         {100, {}, {}, {}, true, false, false, false, 27},
         100,
         27,
         false},
        {"empty amounts count as absent",
         {{}, {}, {}, 10, false, false, false, true, 0},
         10,
         2.7,
         true},
        {"a ticked amount at a rate of 0",
         {1000, {}, 40, {}, false, false, true, false, 5},
         1040,
         0,
         true},
    };
    // Costs are part - discount + other + freight whether ticked or not: 1000 - 100 + 20 + 50 =
    // 970 in the second case. The ticks decide only which amounts are taxed, so the first case
    // gives 270 + 27 + 0 + 13.5 = 310.5. The question needs a tick and a computed tax that differs
    // from the shown one; a computed 0 against a shown 5 still asks.
    for (const auto& c : cases) {
        const CostResult r = calculateCost(c.input, rates);
        EXPECT_DOUBLE_EQ(r.costs, c.costs) << c.what;
        EXPECT_DOUBLE_EQ(r.computedTax, c.computedTax) << c.what;
        EXPECT_EQ(r.askToReplaceTax, c.ask) << c.what;
    }
    // The order of the example: Yes gives 1260.5, No keeps the tax 0.
    const CostResult example = calculateCost(cases[0].input, rates);
    // total() adds whichever tax it is handed to the costs, 950 + 310.5 here, so the answer to the
    // question stays with the caller.
    EXPECT_DOUBLE_EQ(example.total(example.computedTax), 1260.5);
    EXPECT_DOUBLE_EQ(example.total(0), 950);
}

// Parts of two vehicles and two sites, one inactive and one kit item;
// order 1 (open, with a user reference and supplier) and order 2 (closed).
class PurchaseOrderData : public DatabaseTest {
protected:
    // Runs anew for each test, so lines added by one test are not seen by another. Part 3 is the
    // inactive one and part 4 the kit item. The doubled quote in O''Neil is SQL escaping; the
    // stored name has one quote.
    PurchaseOrderData() {
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('O''Neil', 1);"
            "INSERT INTO SITE (NAME, ACTIVE) VALUES ('North', 1), ('South', 1);"
            "INSERT INTO PARTNER (NAME, DEALER, ACTIVE, OVERALLPO) VALUES "
            "('Parts Ltd', 1, 1, 'FR-9'), ('Bolt Co', 1, 1, NULL);"
            "INSERT INTO PART (ID, PARTNUMBER, NAME, ACTIVE, PARTKITITEM, USEFORALL, VEHICLEID, "
            "SITE, UNITPRICE, NET, MINORDERQTY, SUPPLIERID, MEASURE, WARRANTYDAY, PARTKIT) "
            "VALUES "
            "(1, 'GLOBAL', 'Oil', 1, 0, 1, NULL, NULL, 2.5, 2, 5, 'S-1', NULL, 365, 0),"
            "(2, 'VAN', 'Filter', 1, 0, 0, 'VAN-1', 'North', NULL, NULL, NULL, '', NULL, NULL, 1),"
            "(3, 'VANOLD', 'Old filter', 0, 0, 0, 'VAN-1', NULL, 1, 1, NULL, NULL, NULL, NULL, 0),"
            "(4, 'ITEM', 'Kit item', 1, 1, 1, NULL, NULL, 1, 1, NULL, NULL, NULL, NULL, 0),"
            "(5, 'ONEIL', 'Wiper', 1, 0, 0, 'O''Neil', 'South', 3, 3, NULL, NULL, NULL, NULL, 0),"
            "(6, 'SOUTH', 'Bulb', 1, 0, 1, NULL, 'South', 1.2, 1, NULL, NULL, NULL, NULL, 0);"
            "INSERT INTO PURCHASEORDER (ID, POID, POUSERID, SUPPLIER, CLOSED) VALUES "
            "(1, 'PO_000001', 'REF-1', 'Parts Ltd', 0), (2, 'PO_000002', '', NULL, 1);"));
    }

    // Runs the query with its parameters through a Dataset and keeps the rows in the order they
    // come, so a caller comparing the result checks the sorting as well as the selection.
    QStringList listed(const Query& q) {
        Dataset ds(QStringLiteral("qryAdHoc"), {});
        ds.setSql(q.sql, q.params);
        ds.open(db);
        QStringList numbers;
        for (int i = 0; i < ds.recordCount(); ++i)
            numbers << ds.row(i).value(u"PARTNUMBER").toString();
        return numbers;
    }

    // A fixed user and time let the tests compare CREATEDBY and MODIFIEDON as exact text. The
    // pattern sets the two decimals prices are rounded to.
    Stamp stamp() const {
        return {QStringLiteral("admin"), QDateTime(QDate(2026, 3, 4), QTime(10, 0)),
                QStringLiteral("0.00")};
    }

    FormatSettings fs;
};

TEST_F(PurchaseOrderData, AvailablePartsAreActiveNonKitItemsOfTheChoiceAndSite) {
    const struct {
        PartChoice choice;
        const char* vehicle;
        const char* site;
        const char* parts;
    } cases[] = {
        {PartChoice::All, "", "", "GLOBAL VAN ONEIL SOUTH"},
        {PartChoice::All, "", "North", "GLOBAL VAN"},
        {PartChoice::GlobalOrVehicle, "VAN-1", "", "GLOBAL VAN SOUTH"},
        {PartChoice::GlobalOrVehicle, "VAN-1", "South", "GLOBAL SOUTH"},
        {PartChoice::VehicleOnly, "VAN-1", "", "VAN"},
        {PartChoice::VehicleOnly, "", "", ""},
        // Names with quotes are values, never a part of the statement.
        {PartChoice::VehicleOnly, "O'Neil", "South", "ONEIL"},
        {PartChoice::GlobalOrVehicle, "x' OR '1'='1", "a' OR 'b'='b", "GLOBAL"},
    };
    // An empty site sets no limit, while a named site also keeps parts that have none: North lists
    // GLOBAL, whose SITE is NULL, beside VAN. VehicleOnly with no vehicle lists nothing. In the
    // last case only GLOBAL is left, being for all vehicles and without a site.
    for (const auto& c : cases) {
        const QStringList parts = listed(
            availableParts(c.choice, QString::fromUtf8(c.vehicle), QString::fromUtf8(c.site)));
        EXPECT_EQ(parts.join(u' '), QString::fromLatin1(c.parts))
            << int(c.choice) << " " << c.vehicle << " " << c.site;
    }
}

TEST_F(PurchaseOrderData, AnAddedLineCarriesThePartTheOrderAndTheRoundedPrice) {
    const std::optional<std::int64_t> line = addLine(db, 1, 1, 10, stamp(), fs);
    ASSERT_TRUE(line);
    // In SQLite a NULL operand makes the whole || result NULL, so this match also proves that none
    // of the joined columns is NULL. Columns that may be NULL are read through COALESCE below.
    EXPECT_EQ(
        one(QStringLiteral(
                "SELECT POID || '|' || POUSERID || '|' || PARTNUMBER || '|' || NAME || '|' || "
                "DEALER || '|' || QUANTITY || '|' || OPENORDER || '|' || UNITPRICE || '|' || "
                "TOTALPRICE || '|' || NET || '|' || SUPPLIERID || '|' || WARRANTYDAY || '|' || "
                "FUEL || PARTKIT || '|' || CREATEDBY || '|' || MODIFIEDON "
                "FROM POITEMS WHERE ID=%1")
                .arg(*line)),
        QStringLiteral("PO_000001|REF-1|GLOBAL|Oil|Parts Ltd|10.0|10.0|2.5|25.0|2.0|S-1|365|"
                       "00|admin|2026-03-04 10:00:00"));
    // No measure and no site are invented.
    EXPECT_EQ(one(QStringLiteral("SELECT COALESCE(MEASURE, 'null') || '|' || COALESCE(SITE, "
                                 "'null') FROM POITEMS WHERE ID=%1")
                      .arg(*line)),
              QStringLiteral("null|null"));
    EXPECT_EQ(linesTotal(db, QStringLiteral("PO_000001")), 25.0);
    EXPECT_TRUE(orderHasLines(db, 1));

    // A part without a unit price leaves the prices empty; a third of a
    // unit price is rounded to the pattern.
    const std::optional<std::int64_t> kit = addLine(db, 1, 2, 3, stamp(), fs);
    ASSERT_TRUE(kit);
    EXPECT_EQ(one(QStringLiteral("SELECT COALESCE(UNITPRICE, 'null') || '|' || "
                                 "COALESCE(TOTALPRICE, 'null') || '|' || SITE || '|' || PARTKIT || "
                                 "'|' || COALESCE(SUPPLIERID, 'null') FROM POITEMS WHERE ID=%1")
                      .arg(*kit)),
              QStringLiteral("null|null|North|1|null"));
    // Written 1.0/3 because 1/3 is integer division in SQL and would store 0. Two units cost
    // 0.666..., stored as 0.67; rounding the unit price first would have given 0.66.
    db.exec(QStringLiteral("UPDATE PART SET UNITPRICE = 1.0/3 WHERE ID = 6"));
    const std::optional<std::int64_t> third = addLine(db, 1, 6, 2, stamp(), fs);
    ASSERT_TRUE(third);
    EXPECT_EQ(one(QStringLiteral("SELECT TOTALPRICE FROM POITEMS WHERE ID=%1").arg(*third)),
              QStringLiteral("0.67"));
    // 25 + 0.67: the line without a price adds nothing and does not turn the sum into NULL.
    EXPECT_DOUBLE_EQ(linesTotal(db, QStringLiteral("PO_000001")).value_or(0), 25.67);
}

TEST_F(PurchaseOrderData, AClosedOrMissingOrderTakesNoLine) {
    // Order 2 is closed and order 99 does not exist; both come back as an empty optional, not as
    // an exception.
    EXPECT_FALSE(addLine(db, 2, 1, 1, stamp(), fs));
    EXPECT_FALSE(addLine(db, 99, 1, 1, stamp(), fs));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM POITEMS")), QStringLiteral("0"));
    EXPECT_FALSE(orderHasLines(db, 2));
    // An order without lines has no total at all, which is distinct from a total of 0.
    EXPECT_EQ(linesTotal(db, QStringLiteral("PO_000002")), std::nullopt);
    // A missing part writes nothing either.
    EXPECT_THROW(addLine(db, 1, 99, 1, stamp(), fs), EDatabaseError);
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM POITEMS")), QStringLiteral("0"));
}

TEST_F(PurchaseOrderData, OrderAndSupplierAreRead) {
    const std::optional<Order> order = readOrder(db, 1);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->poid, QStringLiteral("PO_000001"));
    EXPECT_EQ(order->supplier, QStringLiteral("Parts Ltd"));
    EXPECT_FALSE(order->closed);
    EXPECT_TRUE(readOrder(db, 2)->closed);
    EXPECT_FALSE(readOrder(db, 3));
    EXPECT_EQ(supplierOverallPo(db, QStringLiteral("Parts Ltd")), QStringLiteral("FR-9"));
    // A supplier whose OVERALLPO is NULL and an unknown supplier both read as an empty string.
    EXPECT_EQ(supplierOverallPo(db, QStringLiteral("Bolt Co")), QString());
    EXPECT_EQ(supplierOverallPo(db, QStringLiteral("Nobody")), QString());
}

} // namespace
