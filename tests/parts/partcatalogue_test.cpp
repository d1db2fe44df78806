/*
 * Tests the parts catalogue at two levels: the tax, unit price and scope rules as plain functions,
 * then the stock sums and kit membership against a database. The fixture inserts parts and two
 * kits with fixed IDs, and its helpers add a part to a kit and read back that part's PARTKITITEM
 * flag. The kit tests follow one chain: adding writes a PARTKITITEM row and sets the flag on the
 * part, removing works the flag out again from the rows left, and StockLedger refuses or accepts
 * the part by the result. Failing calls are followed by a count of the rows, to show that they
 * left nothing behind.
 */
#include "parts/partcatalogue.h"

#include "base/stockledger.h"
#include "data/statement.h"
#include "support/databasetest.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using namespace partcatalogue;

// The unit price is net plus tax minus discount plus freight, with an absent value counting as 0:
// 100 + 27 - 5 + 10 = 132, and without a net price 0 + 0 - 5 + 10 = 5. The tax given to
// partUnitPrice is the one partTax has just returned, so the two are tested as a chain.
TEST(PartPrice, TaxAndUnitPriceFromTheBuildUp) {
    const std::optional<double> none;
    const struct {
        std::optional<double> net, percent, discount, freight;
        std::optional<double> tax;
        double unitPrice;
    } cases[] = {
        {100, 27, 5, 10, 27, 132},
        {100, 27, none, 10, 27, 137},  // an empty discount counts as nothing
        {100, none, 5, 10, none, 105}, // no tax without a percent
        {none, 27, 5, 10, none, 5},    // nor without a net price
        {none, none, none, none, none, 0},
        {19.99, 20, 0, 0, 3.998, 23.988},
    };
    for (const auto& c : cases) {
        const std::optional<double> tax = partTax(c.net, c.percent);
        // This has to be an ASSERT: if only one side held a value, the comparison below would
        // dereference an empty optional.
        ASSERT_EQ(tax.has_value(), c.tax.has_value());
        if (tax) {
            EXPECT_DOUBLE_EQ(*tax, *c.tax);
        }
        EXPECT_DOUBLE_EQ(partUnitPrice(c.net, tax, c.discount, c.freight), c.unitPrice);
    }
}

// The first row is the one where the two inputs disagree: the part names VAN-1 but is global, and
// global wins. A null vehicleId goes with useUp "*", and a vehicle's own name stands in both
// fields otherwise.
TEST(PartScope, AGlobalPartOrOneWithoutVehicleIsForEveryVehicle) {
    const struct {
        bool global;
        const char* vehicle;
        bool vehicleNull;
        const char* useUp;
    } cases[] = {
        {true, "VAN-1", true, "*"},
        {true, "", true, "*"},
        {false, "", true, "*"},
        {false, "VAN-1", false, "VAN-1"},
    };
    for (const auto& c : cases) {
        const Scope s = partScope(c.global, QString::fromLatin1(c.vehicle));
        EXPECT_EQ(s.vehicleId.isNull(), c.vehicleNull) << c.vehicle;
        if (!c.vehicleNull) {
            EXPECT_EQ(s.vehicleId.toString(), QString::fromLatin1(c.vehicle));
        }
        EXPECT_EQ(s.useUp, QString::fromLatin1(c.useUp)) << c.global << c.vehicle;
    }
}

// Parts A, B (kit items to be), a part whose number holds a quote, and two
// kits K1, K2.
class PartCatalogue : public DatabaseTest {
protected:
    // PARTKITITEM is left out of the inserts, so the parts start with the column's default, which
    // the tests read as 0. The IDs are fixed because the ledger is asked for part B by its ID, 2.
    PartCatalogue() {
        db.exec(QStringLiteral(
            "INSERT INTO SITE (NAME, ACTIVE) VALUES ('North', 1), ('South', 1);"
            "INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('14', 'pcs', 1);"
            "INSERT INTO PART (ID, PARTNUMBER, NAME, MEASURE, ACTIVE, UNITPRICE) VALUES "
            "(1, 'A', 'Filter', 'pcs', 1, 10), (2, 'B', 'Gasket', NULL, 1, 2), "
            "(3, 'O''Brien 1', 'Clamp', NULL, 1, 1);"
            "INSERT INTO PART (ID, PARTNUMBER, NAME, ACTIVE, PARTKIT) VALUES "
            "(10, 'K1', 'Service kit', 1, 1), (11, 'K2', 'Brake kit', 1, 1);"));
    }

    QString flagOf(const char* part) {
        Statement st =
            db.prepare(QStringLiteral("SELECT PARTKITITEM FROM PART WHERE PARTNUMBER=?"));
        st.bind(1, Value(QString::fromLatin1(part)));
        st.step();
        return st.value(0).toString();
    }
    // User and time are constants so that a test can compare the CREATEDBY and CREATEDON texts
    // exactly. The result is the ID of the new PARTKITITEM row, which removeKitItem takes.
    std::int64_t add(const char* kit, const char* part, double quantity) {
        return addToKit(db, {QString::fromLatin1(kit), QString::fromLatin1(part), quantity},
                        QStringLiteral("admin"), QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    }
};

TEST_F(PartCatalogue, SumsRunOverEveryBatchAndSiteOfThePartOnly) {
    // A has batches at two sites, 3 + 2.5 = 5.5, while B's batch has no site and must still count.
    // B's two order rows give 4 + 0.5 = 4.5.
    db.exec(QStringLiteral(
        "INSERT INTO PARTINVENTORY (PARTNUMBER, INSTOCK, SITE) VALUES ('A', 3, 'North'), "
        "('A', 2.5, 'South'), ('B', 7, NULL), ('O''Brien 1', 1, NULL);"
        "INSERT INTO POITEMS (PARTNUMBER, OPENORDER) VALUES ('B', 4), ('B', 0.5);"));
    // The last three parts test the lookup itself. The quote in O'Brien 1 would end a string
    // pasted into the SQL, K1 has no rows and must give 0 rather than null, and the last text
    // would match every row if it were not passed as a plain value.
    const struct {
        const char* part;
        double inStock, onOrder;
    } cases[] = {
        {"A", 5.5, 0}, {"B", 7, 4.5}, {"O'Brien 1", 1, 0}, {"K1", 0, 0}, {"' OR 1=1 --", 0, 0},
    };
    for (const auto& c : cases) {
        const StockSums s = stockSums(db, QString::fromUtf8(c.part));
        EXPECT_DOUBLE_EQ(s.inStock, c.inStock) << c.part;
        EXPECT_DOUBLE_EQ(s.onOrder, c.onOrder) << c.part;
    }
}

TEST_F(PartCatalogue, AddingToAKitWritesTheItemAndMarksThePart) {
    const std::int64_t first = add("K1", "A", 2);
    EXPECT_GT(first, 0);
    // In SQL a null operand makes the whole || chain null, so this one comparison also shows that
    // none of the columns was left empty. The name and the measure were not passed to addToKit;
    // they come from the PART row.
    EXPECT_EQ(one("SELECT PARTKIT || '|' || PARTNUMBER || '|' || PARTNAME || '|' || QUANTITY || "
                  "'|' || MEASURE || '|' || CREATEDBY || '|' || MODIFIEDBY || '|' || CREATEDON "
                  "FROM PARTKITITEM"),
              QStringLiteral("K1|A|Filter|2.0|pcs|admin|admin|2026-03-05 10:00:00"));
    EXPECT_EQ(flagOf("A"), QStringLiteral("1"));
    EXPECT_EQ(flagOf("B"), QStringLiteral("0"));
    // The same part again is a second row; the part stays marked.
    add("K1", "A", 1);
    EXPECT_EQ(one("SELECT COUNT(*) || '|' || SUM(QUANTITY) FROM PARTKITITEM WHERE "
                  "PARTNUMBER='A'"),
              QStringLiteral("2|3.0"));
    EXPECT_EQ(flagOf("A"), QStringLiteral("1"));
}

TEST_F(PartCatalogue, AddingAnUnknownPartWritesNothing) {
    EXPECT_ANY_THROW(add("K1", "nope", 1));
    EXPECT_EQ(one("SELECT COUNT(*) FROM PARTKITITEM"), QStringLiteral("0"));
}

// A part taken out of its last kit is no kit item any more: it can be put
// into stock on its own again.
TEST_F(PartCatalogue, RemovingAnItemKeepsThePartMarkedOnlyWhileAnotherKitHoldsIt) {
    const std::int64_t inK1 = add("K1", "B", 1);
    const std::int64_t inK2 = add("K2", "B", 2);
    const std::int64_t otherPart = add("K1", "A", 1);
    StockContext context;
    context.user = QStringLiteral("admin");
    context.now = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    context.decimalPattern = QStringLiteral("0.00");
    StockLedger ledger(db, context);
    // The first argument is B's part ID, not a kit item ID. The refusal here gives the later
    // success a baseline, as the same ledger object is used throughout and must see the flag
    // change in the database.
    EXPECT_THROW(ledger.putIn(2, 1), StockRefused);

    removeKitItem(db, inK1);
    EXPECT_EQ(flagOf("B"), QStringLiteral("1")); // K2 still holds it
    EXPECT_THROW(ledger.putIn(2, 1), StockRefused);

    removeKitItem(db, inK2);
    EXPECT_EQ(flagOf("B"), QStringLiteral("0"));
    EXPECT_EQ(flagOf("A"), QStringLiteral("1"));
    EXPECT_GT(ledger.putIn(2, 4), 0);
    EXPECT_EQ(one("SELECT COUNT(*) FROM PARTKITITEM"), QStringLiteral("1"));
    // The row left is A's in K1, so removing B's rows did not touch another part of the same kit.
    EXPECT_EQ(one("SELECT ID FROM PARTKITITEM"), QString::number(otherPart));
}

TEST_F(PartCatalogue, RemovingAnItemThatIsGoneChangesNothing) {
    add("K1", "A", 1);
    // No row has the ID 999, so the call must throw, and both A's row and A's flag must come
    // through unchanged.
    EXPECT_ANY_THROW(removeKitItem(db, 999));
    EXPECT_EQ(one("SELECT COUNT(*) FROM PARTKITITEM"), QStringLiteral("1"));
    EXPECT_EQ(flagOf("A"), QStringLiteral("1"));
}

// A flag set by hand, or left by an older version, is put right.
TEST_F(PartCatalogue, TheFlagIsRecomputedFromTheKits) {
    // Both flags are set without any kit row behind them. Only A then gets a row, so the
    // recomputation has to keep A at 1 and bring B back to 0.
    db.exec(QStringLiteral("UPDATE PART SET PARTKITITEM=1 WHERE PARTNUMBER IN ('A', 'B')"));
    add("K2", "A", 1);
    recomputeKitItemFlag(db, QStringLiteral("A"));
    recomputeKitItemFlag(db, QStringLiteral("B"));
    EXPECT_EQ(flagOf("A"), QStringLiteral("1"));
    EXPECT_EQ(flagOf("B"), QStringLiteral("0"));
}

} // namespace
