// The stock ledger against a small database: putting parts into stock,
// booking order lines in, taking batches for services; the rows each change
// writes, what it refuses, and that a refused or failed change leaves the
// file as it was. The plans of the statements the ledger runs are checked
// too: a booking must not read whole tables.

#include "base/stockledger.h"

#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/statement.h"
#include "support/databasetest.h"
#include "support/qtprinters.h"
#include "support/startedstatements.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>


#include <functional>
#include <optional>

namespace {

// Parts: 1 OIL (12.5, warranty 365 days / 20000), 2 the kit KIT (site S1)
// of A ×2, B ×1 and C ×0.5, 3..5 those items, 6 an inactive part, 7 a second
// kit holding A, which must not show in KIT's walk. Service 1 of VAN-1 on
// 2024-03-01 at 85000, service 2 closed.
class StockLedgerTest : public DatabaseTest {
protected:
    // KIT2's item has the id 12, between KIT's 11 and 13, so a walk that did not filter by kit
    // would bring its quantity of 7 in among the expected rows.
    StockLedgerTest() {
        db.exec(QStringLiteral(
            "INSERT INTO SITE (NAME, ACTIVE) VALUES ('S1', 1), ('S2', 1);"
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1);"
            "INSERT INTO PART (ID, PARTNUMBER, NAME, UNITPRICE, NET, WARRANTYDAY, WARRANTYODO,"
            " USEUP, SITE, ACTIVE, PARTKIT, PARTKITITEM) VALUES"
            " (1, 'OIL', 'Engine oil', 12.5, 10, 365, 20000, '*', NULL, 1, 0, 0),"
            " (2, 'KIT', 'Brake kit', 40, NULL, NULL, NULL, '*', 'S1', 1, 1, 0),"
            " (3, 'A', 'Pad', NULL, NULL, NULL, NULL, '*', NULL, 1, 0, 1),"
            " (4, 'B', 'Disc', NULL, NULL, NULL, NULL, '*', NULL, 1, 0, 1),"
            " (5, 'C', 'Grease', NULL, NULL, NULL, NULL, '*', NULL, 1, 0, 1),"
            " (6, 'OLD', 'Old filter', 3, NULL, NULL, NULL, '*', NULL, 0, 0, 0),"
            " (7, 'KIT2', 'Pad set', NULL, NULL, NULL, NULL, '*', NULL, 1, 1, 0);"
            "INSERT INTO PARTKITITEM (ID, PARTKIT, PARTNUMBER, PARTNAME, QUANTITY) VALUES"
            " (11, 'KIT', 'A', 'Pad', 2), (12, 'KIT2', 'A', 'Pad', 7),"
            " (13, 'KIT', 'B', 'Disc', 1), (14, 'KIT', 'C', 'Grease', 0.5);"
            "INSERT INTO SERVICE (ID, VEHICLEID, NAME, DATE, ODOMETER, CLOSED) VALUES"
            " (1, 'VAN-1', 'Brakes', '2024-03-01', 85000, 0),"
            " (2, 'VAN-1', 'Done', '2024-02-01', 80000, 1);"));
    }

    // An empty site stands for no site chosen and appears as NULL in the movements. The texts
    // given here come back in the FROM and TO columns of MOVEMENT, for example Partlist to Part
    // stock for putIn and Part stock to Maintenance for a service.
    StockContext context(const QString& site = {}, bool movements = true) const {
        StockContext c;
        c.user = QStringLiteral("admin");
        // Fixed, so that BOOKINGDATE can be compared exactly. It is one day after the date of
        // service 1, which shows whether a warranty is counted from the service or from the moment
        // of booking.
        c.now = QDateTime(QDate(2024, 3, 2), QTime(10, 11, 12));
        c.site = site;
        c.saveMovements = movements;
        c.partListText = QStringLiteral("Partlist");
        c.purchaseOrderText = QStringLiteral("Purchase order");
        c.partStockText = QStringLiteral("Part stock");
        c.maintenanceText = QStringLiteral("Maintenance");
        c.fuelText = QStringLiteral("Fuel");
        c.decimalPattern = QStringLiteral("0.00");
        return c;
    }

    // Each row of the statement as its columns joined by '/', NULL as "-".
    QStringList rows(const QString& sql) {
        Statement st = db.prepare(sql);
        QStringList out;
        while (st.step()) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c)
                cells << (st.value(c).isNull() ? QStringLiteral("-") : st.value(c).toString());
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }
    // SID points to a different table depending on the row: the part for putIn (MID 34), the order
    // line for bookIn (25), the batch for takeForService, and the PARTKITITEM row for a kit's
    // items (35). In a service the kit's own row has 35 too, so MID alone does not tell a kit from
    // its items; the PARTKITITEM column does.
    QStringList movements() {
        return rows(QStringLiteral(
            "SELECT MID, SID, ITEM, NAME, QUANTITY, SITEFROM, SITETO, PARTKIT, PARTKITITEM,"
            " \"FROM\", \"TO\", CLOSED FROM MOVEMENT ORDER BY ID"));
    }
    // Everything a stock change may write, to compare before and after.
    QStringList snapshot() {
        // One string per table, with its rows joined by ';', so the list keeps four entries even
        // when tables are empty. For PARTUSED and MOVEMENT the ids are enough to notice an added
        // or removed row, but not a changed one.
        QStringList all;
        for (const char* sql :
             {"SELECT ID, INSTOCK, TOTALPRICE FROM PARTINVENTORY ORDER BY ID",
              "SELECT ID, OPENORDER FROM POITEMS ORDER BY ID",
              "SELECT ID FROM PARTUSED ORDER BY ID", "SELECT ID FROM MOVEMENT ORDER BY ID"})
            all << rows(QString::fromLatin1(sql)).join(QLatin1Char(';'));
        return all;
    }
    // The ids of the message a refused change carries ("msg_77/msg_83"), or
    // "written" when it went through.
    static QString outcome(const std::function<void()>& change) {
        // Only a refusal is turned into text. Another exception, such as a database error, passes
        // through and fails the calling test, so it cannot be taken for a refusal.
        try {
            change();
            return QStringLiteral("written");
        } catch (const StockRefused& refused) {
            return refused.captionId() + QLatin1Char('/') + refused.textId();
        }
    }
};

TEST_F(StockLedgerTest, PuttingInWritesABatchFromThePartAndItsMovements) {
    // A batch's total is the quantity times the part's unit price: 4 × 12.5 = 50 and 3 × 40 = 120.
    // Kit items move in the kit's quantity times their own: three kits give 3 × 2 = 6 of A, 3 × 1
    // = 3 of B and 3 × 0.5 = 1.5 of C.
    const struct {
        const char* name;
        std::int64_t part;
        double quantity;
        const char* site;
        bool movements;
        const char* result;
        // The batch keeps the part's own site even when another is chosen: with S2 chosen, KIT's
        // batch stays at S1 and OIL's has no site.
        QStringList batch; // INSTOCK/TOTALPRICE/SITE/PARTKIT/NET/BOOKEDBY/BOOKINGDATE
        // SITEFROM is the part's site, or the chosen one when the part has none; SITETO is the
        // chosen site. With S2 chosen, KIT gives S1 to S2 and OIL gives S2 to S2. The items follow
        // their kit's site, although their own parts have none.
        QStringList moved; // the movement rows
    } cases[] = {
        {"part, no site",
         1,
         4,
         "",
         true,
         "written",
         {"4/50/-/0/10/admin/2024-03-02 10:11:12"},
         {"34/1/OIL/Engine oil/4/-/-/0/0/Partlist/Part stock/1"}},
        {"part, a site chosen",
         1,
         4,
         "S2",
         true,
         "written",
         {"4/50/-/0/10/admin/2024-03-02 10:11:12"},
         {"34/1/OIL/Engine oil/4/S2/S2/0/0/Partlist/Part stock/1"}},
        {"movements off",
         1,
         4,
         "",
         false,
         "written",
         {"4/50/-/0/10/admin/2024-03-02 10:11:12"},
         {}},
        {"kit of three items, no site",
         2,
         3,
         "",
         true,
         "written",
         {"3/120/S1/1/-/admin/2024-03-02 10:11:12"},
         {"34/2/KIT/Brake kit/3/S1/-/1/0/Partlist/Part stock/1",
          "35/11/A/Pad/6/S1/-/1/1/Partlist/Part stock/1",
          "35/13/B/Disc/3/S1/-/1/1/Partlist/Part stock/1",
          "35/14/C/Grease/1.5/S1/-/1/1/Partlist/Part stock/1"}},
        {"kit, a site chosen",
         2,
         1,
         "S2",
         true,
         "written",
         {"1/40/S1/1/-/admin/2024-03-02 10:11:12"},
         {"34/2/KIT/Brake kit/1/S1/S2/1/0/Partlist/Part stock/1",
          "35/11/A/Pad/2/S1/S2/1/1/Partlist/Part stock/1",
          "35/13/B/Disc/1/S1/S2/1/1/Partlist/Part stock/1",
          "35/14/C/Grease/0.5/S1/S2/1/1/Partlist/Part stock/1"}},
        {"zero", 1, 0, "", true, "msg_77/msg_138", {}, {}},
        {"negative", 1, -2, "", true, "msg_77/input_7", {}, {}},
        {"inactive part", 6, 1, "", true, "msg_77/msg_166", {}, {}},
        {"kit item", 3, 1, "", true, "msg_77/msg_235", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM PARTINVENTORY; DELETE FROM MOVEMENT;"));
        StockLedger ledger(db, context(QString::fromLatin1(c.site), c.movements));
        EXPECT_EQ(outcome([&] { ledger.putIn(c.part, c.quantity); }), QLatin1String(c.result));
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(rows(QStringLiteral("SELECT INSTOCK, TOTALPRICE, SITE, PARTKIT, NET, BOOKEDBY,"
                                      " BOOKINGDATE FROM PARTINVENTORY")),
                  c.batch);
        EXPECT_EQ(movements(), c.moved);
    }
}

TEST_F(StockLedgerTest, BookingInLowersTheOpenQuantityUntilNothingIsOpen) {
    db.exec(QStringLiteral(
        "INSERT INTO POITEMS (ID, POID, PARTNUMBER, NAME, QUANTITY, OPENORDER, UNITPRICE, NET,"
        " SITE, PARTKIT) VALUES (1, 'PO_1', 'OIL', 'Engine oil', 10, 10, 2.5, 2, NULL, 0),"
        " (2, 'PO_1', 'OIL', 'Engine oil', 10, 10, 2.5, 2, NULL, 0),"
        " (3, 'PO_1', 'KIT', 'Brake kit', 5, 5, NULL, NULL, NULL, 1)"));
    StockLedger ledger(db, context(QStringLiteral("S2")));
    const struct {
        std::int64_t line;
        double quantity;
        const char* result;
        const char* open; // the line's OPENORDER afterwards
    } steps[] = {
        {1, 4, "written", "6"},         {1, 6, "written", "0"},
        {1, 1, "msg_1/msg_79", "0"},    {2, 11, "msg_77/msg_80", "10"},
        {2, 0, "msg_77/msg_138", "10"}, {2, -1, "msg_77/input_7", "10"},
        {2, 10, "written", "0"},        {3, 2, "written", "3"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(QStringLiteral("line %1, %2").arg(s.line).arg(s.quantity).toStdString());
        EXPECT_EQ(outcome([&] { ledger.bookIn(s.line, s.quantity); }), QLatin1String(s.result));
        EXPECT_EQ(one(QStringLiteral("SELECT OPENORDER FROM POITEMS WHERE ID=%1").arg(s.line)),
                  QLatin1String(s.open));
    }
    // One batch per booking, priced by the line, without the price build-up.
    EXPECT_EQ(rows(QStringLiteral("SELECT POID, PARTNUMBER, INSTOCK, UNITPRICE, TOTALPRICE, NET,"
                                  " PARTKIT FROM PARTINVENTORY ORDER BY ID")),
              (QStringList{"PO_1/OIL/4/2.5/10/-/0", "PO_1/OIL/6/2.5/15/-/0",
                           "PO_1/OIL/10/2.5/25/-/0", "PO_1/KIT/2/-/-/-/1"}));
    // The refused steps leave no movement. Two kits bring 2 × 2 = 4 of A, 2 × 1 = 2 of B and 2 ×
    // 0.5 = 1 of C. The order line has no site, so the chosen S2 stands on both sides, although
    // the part KIT belongs to S1.
    EXPECT_EQ(movements(),
              (QStringList{"25/1/OIL/Engine oil/4/S2/S2/0/0/Purchase order/Part stock/1",
                           "25/1/OIL/Engine oil/6/S2/S2/0/0/Purchase order/Part stock/1",
                           "25/2/OIL/Engine oil/10/S2/S2/0/0/Purchase order/Part stock/1",
                           "25/3/KIT/Brake kit/2/S2/S2/1/0/Purchase order/Part stock/1",
                           "35/11/A/Pad/4/S2/S2/1/1/Purchase order/Part stock/1",
                           "35/13/B/Disc/2/S2/S2/1/1/Purchase order/Part stock/1",
                           "35/14/C/Grease/1/S2/S2/1/1/Purchase order/Part stock/1"}));
}

TEST_F(StockLedgerTest, AServiceTakesFromABatchWithWarrantyFromItsDateAndOdometer) {
    // The warranty runs from the service's date and odometer: 2024-03-01 plus 365 days is
    // 2025-03-01, and 85000 + 20000 = 105000. Counting from the context's time would give
    // 2025-03-02. Both 0 and NULL in the batch mean no warranty and are written as NULL.
    const struct {
        const char* name;
        double inStock;
        double quantity;
        const char* warrantyDays; // of the batch; SQL literal
        const char* warrantyOdo;
        const char* result;
        const char* left;
        QStringList line; // QUANTITY/UNITPRICE/SELLINGPRICE/TOTALPRICE/WARRANTYDAY/WARRANTYODO
    } cases[] = {
        {"2 of 5",
         5,
         2,
         "365",
         "20000",
         "written",
         "3",
         {"1/7/OIL/VAN-1/2/12.5/12.5/25/2025-03-01/105000"}},
        {"all of it",
         5,
         5,
         "365",
         "20000",
         "written",
         "0",
         {"1/7/OIL/VAN-1/5/12.5/12.5/62.5/2025-03-01/105000"}},
        {"no warranty", 5, 1, "0", "0", "written", "4", {"1/7/OIL/VAN-1/1/12.5/12.5/12.5/-/-"}},
        {"warranty unknown",
         5,
         1,
         "NULL",
         "NULL",
         "written",
         "4",
         {"1/7/OIL/VAN-1/1/12.5/12.5/12.5/-/-"}},
        {"short", 5, 6, "365", "20000", "msg_77/msg_83", "5", {}},
        {"zero", 5, 0, "365", "20000", "msg_77/msg_138", "5", {}},
        {"negative", 5, -1, "365", "20000", "msg_77/input_7", "5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The warranty values go in as SQL text, so "NULL" becomes a real NULL and not a string.
        // The two-argument arg() replaces %2 and %3 in one pass.
        db.exec(
            QStringLiteral("DELETE FROM PARTUSED; DELETE FROM PARTINVENTORY;"
                           "INSERT INTO PARTINVENTORY (ID, PARTNUMBER, NAME, INSTOCK, UNITPRICE,"
                           " WARRANTYDAY, WARRANTYODO) VALUES (7, 'OIL', 'Engine oil', %1,"
                           " 12.5, %2, %3)")
                .arg(c.inStock)
                .arg(QLatin1String(c.warrantyDays), QLatin1String(c.warrantyOdo)));
        StockLedger ledger(db, context());
        EXPECT_EQ(outcome([&] { ledger.takeForService(7, 1, c.quantity); }),
                  QLatin1String(c.result));
        EXPECT_EQ(one(QStringLiteral("SELECT INSTOCK FROM PARTINVENTORY WHERE ID=7")),
                  QLatin1String(c.left));
        EXPECT_EQ(
            rows(QStringLiteral("SELECT SID, PIID, PARTNUMBER, VEHICLEID, QUANTITY, UNITPRICE,"
                                " SELLINGPRICE, TOTALPRICE, WARRANTYDAY, WARRANTYODO"
                                " FROM PARTUSED")),
            c.line);
    }
    // A closed service takes nothing.
    StockLedger ledger(db, context());
    // The last case was refused and left 5 in batch 7, so a quantity of 1 is available and the
    // refusal comes from service 2 being closed.
    EXPECT_EQ(outcome([&] { ledger.takeForService(7, 2, 1); }), QStringLiteral("msg_61/msg_165"));
}

TEST_F(StockLedgerTest, AKitTakenByAServiceLowersOnlyItsOwnBatch) {
    // The loose batch of A is there to show that it stays at 10: the kit's items are logged as
    // moved but not taken from their own stock.
    db.exec(QStringLiteral(
        "INSERT INTO PARTINVENTORY (ID, PARTNUMBER, NAME, INSTOCK, SITE, PARTKIT) VALUES"
        " (8, 'KIT', 'Brake kit', 5, NULL, 1), (9, 'A', 'Pad', 10, NULL, 0)"));
    StockLedger ledger(db, context(QStringLiteral("S2")));
    ledger.takeForService(8, 1, 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, INSTOCK FROM PARTINVENTORY ORDER BY ID")),
              (QStringList{"8/3", "9/10"}));
    // The kit is used as one line. Its batch has no unit price, so both prices stay NULL instead
    // of becoming 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT PIID, PARTKIT, UNITPRICE, TOTALPRICE FROM PARTUSED")),
              QStringList{"8/1/-/-"});
    EXPECT_EQ(movements(), (QStringList{"35/8/KIT/Brake kit/2/S2/S2/1/0/Part stock/Maintenance/1",
                                        "35/11/A/Pad/4/S2/S2/1/1/Part stock/Maintenance/1",
                                        "35/13/B/Disc/2/S2/S2/1/1/Part stock/Maintenance/1",
                                        "35/14/C/Grease/1/S2/S2/1/1/Part stock/Maintenance/1"}));
}

// A write that fails after the guarded change (here the movement of the last
// kit item) takes the whole change back: the quantity, the new rows and the
// movements already written.
TEST_F(StockLedgerTest, AFailureInTheMiddleWritesNothing) {
    // RAISE(ABORT) undoes only the statement that fired it and leaves the transaction open, so the
    // earlier writes vanish only if the ledger rolls back. C has the highest item id of the kit
    // and comes last, after the kit, A and B have been logged.
    db.exec(QStringLiteral(
        "INSERT INTO PARTINVENTORY (ID, PARTNUMBER, NAME, INSTOCK, PARTKIT) VALUES"
        " (8, 'KIT', 'Brake kit', 5, 1);"
        "INSERT INTO POITEMS (ID, POID, PARTNUMBER, NAME, QUANTITY, OPENORDER, PARTKIT) VALUES"
        " (3, 'PO_1', 'KIT', 'Brake kit', 5, 5, 1);"
        "CREATE TRIGGER refuse BEFORE INSERT ON MOVEMENT WHEN NEW.ITEM = 'C'"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = snapshot();
    StockLedger ledger(db, context());
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"put in", [&] { ledger.putIn(2, 1); }},
        {"book in", [&] { ledger.bookIn(3, 2); }},
        {"service", [&] { ledger.takeForService(8, 1, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.change(), EDatabaseError);
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(snapshot(), before);
    }
}

// Every stock change reaches its rows through an index: its cost follows
// the rows it touches, not the size of the stock, the journal or the parts
// used.
TEST_F(StockLedgerTest, NoStatementReadsAWholeStockTable) {
    db.exec(QStringLiteral(
        "INSERT INTO PARTINVENTORY (ID, PARTNUMBER, NAME, INSTOCK, PARTKIT) VALUES"
        " (8, 'KIT', 'Brake kit', 5, 1);"
        "INSERT INTO POITEMS (ID, POID, PARTNUMBER, NAME, QUANTITY, OPENORDER, PARTKIT) VALUES"
        " (3, 'PO_1', 'KIT', 'Brake kit', 5, 5, 1);"));
    QStringList statements;
    {
        // The log ends with this block, before the plans are prepared, so the EXPLAIN statements
        // are not among those checked. A kit is used for all three changes, to bring in the walk
        // through PARTKITITEM.
        StartedStatements log(db);
        StockLedger ledger(db, context(QStringLiteral("S1")));
        ledger.putIn(2, 1);
        ledger.bookIn(3, 1);
        ledger.takeForService(8, 1, 1);
        statements = log.eachOnce();
    }
    static const QRegularExpression verb(QStringLiteral("^(SELECT|UPDATE|DELETE|INSERT)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    // SQLite writes SCAN for a pass through a whole table or index and SEARCH for a lookup that
    // narrows the rows. The closing \b keeps PART from matching as the start of another table's
    // name.
    static const QRegularExpression fullScan(
        QStringLiteral("\\bSCAN \"?(PARTINVENTORY|PARTUSED|MOVEMENT|PARTKITITEM|POITEMS|PART)\\b"));
    int checked = 0;
    for (const QString& sql : statements) {
        if (!verb.match(sql).hasMatch())
            continue;
        ++checked;
        // EXPLAIN QUERY PLAN returns the plan without running the statement, so nothing is written
        // again and the parameters need no values. Column 3 holds the readable detail.
        Statement plan = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        while (plan.step()) {
            const QString detail = plan.value(3).toString();
            EXPECT_FALSE(fullScan.match(detail).hasMatch())
                << sql.toStdString() << "\n  " << detail.toStdString();
        }
    }
    // Without this the test would also pass if the log or the verb filter let nothing through.
    EXPECT_GE(checked, 5);
}

} // namespace
