/*
 * Checks the sums over the part and labor lines of a service, the question whether a service has
 * lines, and the storing of a sum in the service record. The fixture writes all lines straight
 * into the tables, so the functions are tested on known rows. `sums` and `hasLines` only read;
 * `storeSummedCost` writes one cost column, and the caller passes it the amount, which it does not
 * work out itself.
 */
#include "services/servicelines.h"

#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/statement.h"
#include "support/tempfolder.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using namespace servicelines;

// Two services of VAN-1 (1, 2), one of VAN-2 (3); service 1 has two part
// lines, a fill-up row and a row whose FUEL flag is NULL, and labor; the
// fill-up 1 has a stock row with SID 1 as well.
class ServiceLines : public ::testing::Test {
protected:
    // Quarter and half amounts are exact in binary, which lets the sums be compared with plain
    // equality.
    ServiceLines() {
        const QString file = folder.file(QStringLiteral("lines.db3"));
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('VAN-2', 1);"
            "INSERT INTO SERVICE (ID, VEHICLEID, NAME, PARTCOST) VALUES (1, 'VAN-1', 'Oil', 100),"
            " (2, 'VAN-1', 'Tires', NULL), (3, 'VAN-2', 'Brakes', NULL);"
            "INSERT INTO PARTUSED (SID, VEHICLEID, TOTALPRICE, FUEL) VALUES (1, 'VAN-1', 100.25, "
            "0),"
            " (1, 'VAN-1', 50.25, 0), (1, 'VAN-1', 70, 1), (1, 'VAN-1', 1000, NULL),"
            " (3, 'VAN-2', 9, 0);"
            "INSERT INTO LABORUSED (SID, VEHICLEID, CODE, NAME, TOTALLABPRICE) VALUES"
            " (1, 'VAN-1', 'L1', 'Change oil', 30), (1, 'VAN-1', 'L2', 'Check', 12.5);"));
    }

    // Declared before the connection, so that the database is closed before the folder is removed.
    TempFolder folder;
    Connection db;
};

TEST_F(ServiceLines, SumsCountTheServicesOwnPartAndLaborLinesOnly) {
    // For service 1 the parts are 100.25 + 50.25 + 1000 = 1150.5, without the 70 of the fill-up,
    // and the labor is 30 + 12.5 = 42.5. Where no line matches, the sum is empty and not 0.
    // Service and vehicle must both match, as the last case shows.
    const struct {
        std::int64_t service;
        const char* vehicle;
        std::optional<double> parts, labor;
    } cases[] = {
        {1, "VAN-1", 1150.5, 42.5}, // the fill-up row left out, the NULL flag counted
        {2, "VAN-1", std::nullopt, std::nullopt},
        {3, "VAN-2", 9, std::nullopt},
        {3, "VAN-1", std::nullopt, std::nullopt}, // lines of another vehicle
    };
    for (const auto& c : cases) {
        const LineSums s = sums(db, c.service, QString::fromLatin1(c.vehicle));
        EXPECT_EQ(s.parts, c.parts) << c.service << c.vehicle;
        EXPECT_EQ(s.labor, c.labor) << c.service << c.vehicle;
    }
}

TEST_F(ServiceLines, AServiceWithOnlyAFillUpRowHasNoLines) {
    // Service 2 had no part or labor rows before, so this one row decides its answer.
    db.exec(QStringLiteral("INSERT INTO PARTUSED (SID, VEHICLEID, TOTALPRICE, FUEL) VALUES "
                           "(2, 'VAN-1', 60, 1)"));
    EXPECT_TRUE(hasLines(db, 1));
    EXPECT_FALSE(hasLines(db, 2));
    EXPECT_TRUE(hasLines(db, 3));
    // An unknown service gives false and no error.
    EXPECT_FALSE(hasLines(db, 99));
}

TEST_F(ServiceLines, TheSummedCostReplacesOnlyItsColumnAndTheModifierStamps) {
    const QDateTime now(QDate(2026, 5, 4), QTime(10, 30, 0));
    // Two calls, one for each column: the second must leave the 150.5 of the first in place, which
    // itself replaced the 100 from the fixture.
    ASSERT_TRUE(storeSummedCost(db, 1, CostColumn::Parts, 150.5, QStringLiteral("admin"), now));
    ASSERT_TRUE(storeSummedCost(db, 1, CostColumn::Labor, 42.5, QStringLiteral("admin"), now));
    Statement st = db.prepare(QStringLiteral(
        "SELECT PARTCOST, LABORCOST, TOTALCOST, MODIFIEDBY, MODIFIEDON, CREATEDBY FROM SERVICE "
        "WHERE ID = 1"));
    ASSERT_TRUE(st.step());
    EXPECT_DOUBLE_EQ(st.value(0).toDouble(0), 150.5);
    EXPECT_DOUBLE_EQ(st.value(1).toDouble(0), 42.5);
    // TOTALCOST is not recalculated here, so whoever stores a sum has to see to the total
    // separately.
    EXPECT_TRUE(st.value(2).isNull());
    EXPECT_EQ(st.value(3).toString(), QStringLiteral("admin"));
    EXPECT_EQ(st.value(4).toString(), QStringLiteral("2026-05-04 10:30:00"));
    EXPECT_TRUE(st.value(5).isNull());
    // There is no service 42; the return value is the only sign that nothing was updated.
    EXPECT_FALSE(storeSummedCost(db, 42, CostColumn::Parts, 1, QStringLiteral("admin"), now));
}

} // namespace
