/*
 * Exercises the tireops functions directly against a test database and checks the rows they leave
 * in TIRES, which holds a tire's present state, and TIRETRACK, which logs each operation. The
 * fixture stores the vehicles, tires and trips, and its helpers fill a Panel with texts as a form
 * would, call the operation and read the state back as one string. Refusals are compared by their
 * text id, and the row count shows whether anything was logged. The order of calls matters within
 * a test, because a dismount or logged work needs an earlier mount.
 */
#include "tires/tireoperations.h"

#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/statement.h"
#include "support/databasetest.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

using tireops::Kind;
using tireops::Panel;
using tireops::TireRefused;

// VAN-1 and BUS-2, tires 1 (T1), 2 (T2) and 3 (T3, inactive) in stock, trip
// 5 of VAN-1 and trip 6 of BUS-2.
class TireOperations : public DatabaseTest {
protected:
    TireOperations() {
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('BUS-2', 1);"
            "INSERT INTO TIRES (ID, TIREID, PURDATE, INACTIVE) VALUES "
            "(1, 'T1', '2026-01-01', 0), (2, 'T2', '2026-01-01', 0), (3, 'T3', '2026-01-01', 1);"
            "INSERT INTO TRIP (ID, VEHICLEID, NAME) VALUES (5, 'VAN-1', 'Tour'), "
            "(6, 'BUS-2', 'Other');"));
    }

    tireops::Context context() {
        return {db, QStringLiteral("admin"), QDateTime(QDate(2026, 3, 1), QTime(10, 0)), fs};
    }
    // The panel holds texts, so an empty string stands for a field left blank. The default cost of
    // "10" keeps the missing-data refusal out of tests that are about something else.
    static Panel at(const char* odometer, const char* cost = "10") {
        Panel p;
        p.date = QDate(2026, 3, 1);
        p.odometer = QString::fromLatin1(odometer);
        p.cost = QString::fromLatin1(cost);
        return p;
    }
    void mount(std::int64_t tire, const char* vehicle, int position, const char* odometer) {
        tireops::mount(context(), tire, QString::fromLatin1(vehicle), position, at(odometer),
                       QStringLiteral("Mount"));
    }
    std::optional<double> dismount(std::int64_t tire, const char* vehicle, const char* odometer) {
        return tireops::dismount(context(), tire, QString::fromLatin1(vehicle), at(odometer),
                                 QStringLiteral("Dismount"));
    }
    // MOUNTED, VEHICLE, POSITION of a tire.
    QString state(int tire) {
        // In SQL, || gives NULL as soon as one operand is NULL, so the columns a tire in stock
        // leaves empty need IFNULL. T1 reads "0/-/-" in stock and "1/VAN-1/4" once mounted at
        // position 4.
        return one(QStringLiteral("SELECT MOUNTED || '/' || IFNULL(VEHICLE, '-') || '/' || "
                                  "IFNULL(POSITION, '-') FROM TIRES WHERE ID=%1")
                       .arg(tire));
    }
    int trackRows() { return one(QStringLiteral("SELECT COUNT(*) FROM TIRETRACK")).toInt(); }
    // Only TireRefused is turned into a text; any other exception passes through and fails the
    // test. The return value "<stored>" matches no text id, so an operation that wrongly succeeds
    // cannot pass for a refusal.
    template <typename F> QString refusal(F f) {
        try {
            f();
        } catch (const TireRefused& e) {
            return e.textId();
        }
        return QStringLiteral("<stored>");
    }

    FormatSettings fs;
};

TEST_F(TireOperations, MountPutsTheTireOnTheVehicleAndLogsIt) {
    mount(1, "VAN-1", 4, "20000");
    EXPECT_EQ(state(1), QStringLiteral("1/VAN-1/4"));
    // Without a WHERE this relies on the log holding a single row. In "10Mount" the digits are
    // MOUNT 1 and DISMOUNT 0, and the closing "--" shows that MILEAGE and MID are both NULL.
    EXPECT_EQ(one(QStringLiteral("SELECT TIREID || '/' || VEHICLE || '/' || POSITION || '/' || "
                                 "MOUNT || DISMOUNT || OPERATION || '/' || ODOMETER || '/' || "
                                 "IFNULL(MILEAGE, '-') || IFNULL(MID, '-') FROM TIRETRACK")),
              QStringLiteral("T1/VAN-1/4/10Mount/20000.0/--"));
    EXPECT_EQ(tireops::takenPositions(db, QStringLiteral("VAN-1")), std::set<int>{4});
    EXPECT_TRUE(tireops::takenPositions(db, QStringLiteral("BUS-2")).empty());
}

TEST_F(TireOperations, AMountThatCannotBeStoredStoresNothing) {
    // T2 at position 1 sets up two cases at once: a position already taken and a tire already
    // mounted.
    mount(2, "VAN-1", 1, "100");
    const int rows = trackRows();
    struct Case {
        const char* name;
        std::int64_t tire;
        int position;
        Panel panel;
        const char* refusedWith; // nullptr: another error
    };
    Panel badTread = at("100");
    badTread.tread = QStringLiteral("deep");
    // TIRES is written before the log row fails, so finding T1 still at "0/-/-" afterwards proves
    // that both writes are undone together.
    Panel unknownTechnician = at("100"); // the TIRETRACK row is refused by its link
    unknownTechnician.technician = QStringLiteral("Nobody");
    const Case cases[] = {
        {"no position", 1, 0, at("100"), "msg_37"},
        {"no odometer", 1, 4, at(""), "msg_37"},
        {"no cost", 1, 4, at("100", ""), "msg_37"},
        {"position taken on this vehicle", 1, 1, at("100"), "tire_1"},
        {"tire already mounted", 2, 4, at("100"), "tire_1"},
        {"inactive tire", 3, 4, at("100"), "tire_1"},
        {"tread no number", 1, 4, badTread, nullptr},
        {"the second write fails", 1, 4, unknownTechnician, nullptr},
    };
    for (const Case& c : cases) {
        const auto run = [&] {
            tireops::mount(context(), c.tire, QStringLiteral("VAN-1"), c.position, c.panel,
                           QStringLiteral("Mount"));
        };
        if (c.refusedWith)
            EXPECT_EQ(refusal(run), QString::fromLatin1(c.refusedWith)) << c.name;
        else
            EXPECT_ANY_THROW(run()) << c.name;
        EXPECT_EQ(state(1), QStringLiteral("0/-/-")) << c.name;
        // Some cases use tire 2 or 3, whose state is not read here; for them the unchanged row
        // count is what shows that nothing was logged.
        EXPECT_EQ(trackRows(), rows) << c.name;
    }
    // The same position on another vehicle is free.
    mount(1, "BUS-2", 1, "5");
    EXPECT_EQ(state(1), QStringLiteral("1/BUS-2/1"));
}

TEST_F(TireOperations, DismountMeasuresFromTheLatestMount) {
    mount(1, "VAN-1", 1, "20000");
    // One below the mounting odometer of 20000 is refused, and the tire stays mounted with only
    // its mount logged.
    EXPECT_EQ(refusal([&] { dismount(1, "VAN-1", "19999"); }), QStringLiteral("msg_183"));
    EXPECT_EQ(state(1), QStringLiteral("1/VAN-1/1"));
    EXPECT_EQ(trackRows(), 1);

    // 26000 - 20000 = 6000. The result is an optional, and an empty one would not equal 6000.0
    // either.
    EXPECT_EQ(dismount(1, "VAN-1", "26000"), 6000.0);
    EXPECT_EQ(state(1), QStringLiteral("0/-/-"));
    // "6000.0/11Dismount" reads as mileage, position 1, DISMOUNT 1 and the name: the log keeps the
    // position that the tire itself has just lost.
    EXPECT_EQ(one(QStringLiteral("SELECT MILEAGE || '/' || POSITION || DISMOUNT || OPERATION "
                                 "FROM TIRETRACK WHERE DISMOUNT=1")),
              QStringLiteral("6000.0/11Dismount"));

    mount(1, "VAN-1", 1, "30000");
    // Measured from the second mount at 30000, not the first at 20000, so 3000; the completed
    // periods then add up to 6000 + 3000 = 9000.
    EXPECT_EQ(dismount(1, "VAN-1", "33000"), 3000.0);
    EXPECT_EQ(tireops::completedMileage(db, QStringLiteral("T1")), 9000.0);

    // Moved to a vehicle whose odometer is lower: its own mount counts.
    mount(1, "BUS-2", 4, "500");
    // An odometer equal to the mounting one is accepted and gives 0, which leaves the sum at 9000.
    EXPECT_EQ(dismount(1, "BUS-2", "500"), 0.0);
    EXPECT_EQ(tireops::completedMileage(db, QStringLiteral("T1")), 9000.0);
}

TEST_F(TireOperations, DismountRefusesATireThatIsNotOnTheVehicle) {
    mount(1, "VAN-1", 1, "100");
    // T1 stands on another vehicle and T2 on none; both get the same refusal.
    EXPECT_EQ(refusal([&] { dismount(1, "BUS-2", "200"); }), QStringLiteral("tire_1"));
    EXPECT_EQ(refusal([&] { dismount(2, "VAN-1", "200"); }), QStringLiteral("tire_1"));
    EXPECT_EQ(refusal([&] { dismount(1, "VAN-1", ""); }), QStringLiteral("msg_37"));
    EXPECT_EQ(state(1), QStringLiteral("1/VAN-1/1"));
    EXPECT_EQ(trackRows(), 1);
}

TEST_F(TireOperations, WorkOnAMountedTireIsLoggedWithTheTripItNames) {
    mount(1, "VAN-1", 5, "100");
    Panel p = at("150", "25");
    p.tread = QStringLiteral("6.5");
    tireops::recordWork(context(), Kind::Inspection, 1, QStringLiteral("VAN-1"), p,
                        QStringLiteral("Inspection"), 5);
    tireops::recordWork(context(), Kind::Repair, 1, QStringLiteral("VAN-1"), at("160"),
                        QStringLiteral("Repair"), std::nullopt);
    // Position 5 is not passed to recordWork; it comes from the mounted tire. In "10" and "01" the
    // digits are INSPECTION and REPAIR. A trip fills MID and SID, here 9/5, while no trip leaves
    // both NULL.
    EXPECT_EQ(one(QStringLiteral("SELECT GROUP_CONCAT(OPERATION || ':' || POSITION || ':' || "
                                 "INSPECTION || REPAIR || ':' || IFNULL(MID, '-') || '/' || "
                                 "IFNULL(SID, '-') || ':' || IFNULL(TREAD, '-'), ' ') FROM "
                                 "TIRETRACK WHERE MOUNT=0")),
              QStringLiteral("Inspection:5:10:9/5:6.5 Repair:5:01:-/-:-"));

    const auto work = [&](Kind kind, const char* name, std::optional<std::int64_t> trip) {
        return refusal([&] {
            tireops::recordWork(context(), kind, 1, QStringLiteral("VAN-1"), at("170"),
                                QString::fromLatin1(name), trip);
        });
    };
    // A name of blanks alone counts as missing.
    EXPECT_EQ(work(Kind::Other, "  ", std::nullopt), QStringLiteral("msg_37"));
    // A trip no longer stored is refused; another vehicle's trip is linked.
    EXPECT_EQ(work(Kind::Inspection, "Inspection", 99), QStringLiteral("tire_1"));
    EXPECT_EQ(work(Kind::Inspection, "Inspection", 6), QStringLiteral("<stored>"));
    EXPECT_EQ(one(QStringLiteral("SELECT VEHICLE || ':' || MID || '/' || SID FROM TIRETRACK "
                                 "WHERE ID=(SELECT MAX(ID) FROM TIRETRACK)")),
              QStringLiteral("VAN-1:9/6"));
    EXPECT_EQ(work(Kind::Other, "Balancing", std::nullopt), QStringLiteral("<stored>"));
    // The mount, two inspections, the repair and the balancing make five; the two refused calls
    // added no row.
    EXPECT_EQ(trackRows(), 5);
}

// The trips a tire operation may be linked to are those of every vehicle;
// only the open ones when asked, where a trip whose CLOSED holds nothing
// (NULL, an empty text) or 0 is open.
TEST_F(TireOperations, TheTripsToLinkAreEveryVehiclesOpenUnlessClosedIsSet) {
    // Trips 5 to 8 cover 0, NULL, an empty text and '0', which count as open; 9 and 10 are closed.
    // In SQL, NULL = 0 is not true, so a bare CLOSED=0 would lose trip 6.
    db.exec(QStringLiteral("UPDATE TRIP SET CLOSED=0 WHERE ID=5;"
                           "UPDATE TRIP SET CLOSED=NULL WHERE ID=6;"
                           "INSERT INTO TRIP (ID, VEHICLEID, NAME, CLOSED) VALUES "
                           "(7, 'BUS-2', 'Empty', ''), (8, 'VAN-1', 'Zero text', '0'), "
                           "(9, 'BUS-2', 'Done', 1), (10, 'VAN-1', 'Done too', '1')"));
    const auto offered = [&](bool onlyOpen) {
        // The statement is wrapped as a subquery, so it must yield an ID column and its own row
        // order does not affect the result.
        Statement st = db.prepare(QStringLiteral("SELECT ID FROM (%1) ORDER BY ID")
                                      .arg(tireops::tripsToLinkSql(onlyOpen)));
        QStringList ids;
        while (st.step())
            ids << st.value(0).toString();
        return ids.join(QLatin1Char(' '));
    };
    EXPECT_EQ(offered(false), QStringLiteral("5 6 7 8 9 10"));
    EXPECT_EQ(offered(true), QStringLiteral("5 6 7 8"));
}

TEST_F(TireOperations, SaveKeepsARunningMileageOfAMountedTire) {
    struct Case {
        std::optional<double> completed;
        Value stored;
        bool mounted;
        Value expected;
    };
    // In the first case the stored 33500 is 3500 ahead of the completed 30000, and a mounted tire
    // keeps that lead. A stored 20000 lies below the sum, so the sum replaces it.
    const Case cases[] = {
        {30000.0, Value(33500.0), true, Value(30000.0 + 3500)}, // the running period stays
        {30000.0, Value(33500.0), false, Value(30000.0)},       // in stock: the sum counts
        {30000.0, Value(), true, Value(30000.0)},
        {30000.0, Value(20000.0), true, Value(30000.0)},
        {std::nullopt, Value(1234.0), false, Value(1234.0)}, // no sum: kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(tireops::savedMileage(c.completed, c.stored, c.mounted).toString(),
                  c.expected.toString());
}

TEST_F(TireOperations, TheLatestMountStartsTheRunningPeriod) {
    EXPECT_FALSE(tireops::latestMount(db, QStringLiteral("T1")));
    mount(1, "VAN-1", 1, "80000");
    dismount(1, "VAN-1", "90000");
    // This mount is later but has the lower odometer, 20000 against 80000, so picking the highest
    // reading would return the wrong vehicle.
    mount(1, "BUS-2", 1, "20000");
    const auto start = tireops::latestMount(db, QStringLiteral("T1"));
    // ASSERT ends the test here if there is no mount, before the empty optional would be
    // dereferenced.
    ASSERT_TRUE(start);
    EXPECT_EQ(start->odometer, 20000.0);
    EXPECT_EQ(start->vehicle, QStringLiteral("BUS-2"));
}

} // namespace
