/*
 * Checks the booking rules in two ways. The first three tests pass plain values to the rule
 * functions and need no database; the FleetWrites tests run createTrip and carryVehicleRename
 * against real tables and read the outcome back with SQL. BookingState is filled in the order
 * stored, decided, closed, tripDone, which is not the column order of the case tables. A refusal
 * names one reason even where several apply, while approvalOpen and createTripOpen tell only
 * whether the controls are offered.
 */
#include "fleet/fleetbooking.h"

#include "support/databasetest.h"

#include <gtest/gtest.h>

namespace {

using fleetbooking::BookingState;
using fleetbooking::Refusal;

// The rows also fix which reason wins: a user who is no approver gets NotApprover even on a
// decided booking, and a decided booking that is closed and frozen gets Decided. Closed alone
// refuses nothing; it takes closed and frozen together.
TEST(FleetApproval, OnlyAnApproverWithTheSaveRightDecidesAnUndecidedBooking) {
    const struct {
        bool stored, approver, saveRight, decided, closed, frozen;
        Refusal refusal;
        bool open; // the approval controls
    } cases[] = {
        {true, true, true, false, false, false, Refusal::None, true},
        {true, false, true, false, false, false, Refusal::NotApprover, false},
        {true, true, false, false, false, false, Refusal::NoRight, true},
        {true, true, true, true, false, false, Refusal::Decided, false},
        {true, false, true, true, false, false, Refusal::NotApprover, false},
        {true, true, true, false, true, false, Refusal::None, true},
        {true, true, true, false, true, true, Refusal::Closed, true},
        {true, true, true, true, true, true, Refusal::Decided, false},
        {false, true, true, false, false, false, Refusal::NotStored, false},
    };
    for (const auto& c : cases) {
        const BookingState booking{c.stored, c.decided, c.closed, false};
        EXPECT_EQ(fleetbooking::decisionRefusal(booking, c.approver, c.saveRight, c.frozen),
                  c.refusal)
            << c.approver << c.saveRight << c.decided << c.closed << c.frozen;
        // approvalOpen is given neither the save right nor the frozen setting, so the NoRight and
        // Closed rows still expect open controls although the decision itself is refused.
        EXPECT_EQ(fleetbooking::approvalOpen(booking, c.approver), c.open)
            << c.approver << c.decided;
    }
}

TEST(FleetApproval, ABookingIsDecidedByEitherName) {
    EXPECT_FALSE(fleetbooking::decided(Value(), Value()));
    // A Value holding a null string counts as no name, just like an SQL NULL.
    EXPECT_FALSE(fleetbooking::decided(Value(QString()), Value()));
    EXPECT_TRUE(fleetbooking::decided(Value("admin"), Value()));
    EXPECT_TRUE(fleetbooking::decided(Value(), Value("admin")));
}

TEST(FleetTrip, AnOpenBookingWithoutItsTripMakesOneForAUserWhoMayCreate) {
    const struct {
        bool stored, closed, tripDone, newRight, decided;
        Refusal refusal;
    } cases[] = {
        {true, false, false, true, false, Refusal::None},
        {true, false, false, true, true, Refusal::None}, // approved or rejected alike
        {true, true, false, true, false, Refusal::Closed},
        {true, false, true, true, false, Refusal::TripDone},
        {true, false, false, false, false, Refusal::NoRight},
        {false, false, false, true, false, Refusal::NotStored},
    };
    for (const auto& c : cases) {
        const BookingState booking{c.stored, c.decided, c.closed, c.tripDone};
        EXPECT_EQ(fleetbooking::createTripRefusal(booking, c.newRight), c.refusal)
            << c.stored << c.closed << c.tripDone << c.newRight;
        // Derived from the row instead of listed, because the right plays no part: the NoRight row
        // is refused, yet its control stays open.
        EXPECT_EQ(fleetbooking::createTripOpen(booking), c.stored && !c.closed && !c.tripDone);
    }
}

class FleetWrites : public DatabaseTest {
protected:
    FleetWrites() {
        db.exec(QStringLiteral(
            "INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('VAN-2', 1);"
            "INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('Ann Lee', 1);"
            "INSERT INTO FLEET (ID, VEHICLEID, NAME, BOOKEDBY, BOOKFROM, BOOKUNTIL, "
            "BOOKINGNOTE, CREATEDBY) VALUES "
            "(1, 'VAN-1', 'Fair', 'Ann Lee', '2026-04-01 08:00:00', '2026-04-02 18:00:00', "
            "'two days', 'admin'), (2, 'VAN-2', 'Other', 'Ann Lee', NULL, NULL, NULL, NULL)"));
    }
    // A fixed time for createTrip. The dates compared below come from the booking, not from this
    // value.
    const QDateTime now{QDate(2026, 3, 5), QTime(9, 30)};
};

TEST_F(FleetWrites, ATripIsMadeOfTheBookingAndTheBookingMarkedTogether) {
    const std::int64_t trip =
        fleetbooking::createTrip(db, 1, QStringLiteral("VAN-1"), QStringLiteral("admin"), now);
    ASSERT_GT(trip, 0);
    // In SQL a NULL operand makes the whole || chain NULL, so one column left unfilled fails the
    // comparison. TRIPID is expected to be NULL and is therefore wrapped in IFNULL. The scheduled
    // departure repeats BOOKFROM.
    EXPECT_EQ(one("SELECT NAME || '|' || DRIVER || '|' || DATEFROM || '|' || DATETO || '|' || "
                  "NOTE || '|' || SCHEDDEPARTURE || '|' || VEHICLEID || '|' || CREATEDBY || "
                  "'|' || IFNULL(TRIPID, 'none') FROM TRIP"),
              QStringLiteral("Fair|Ann Lee|2026-04-01 08:00:00|2026-04-02 18:00:00|two days|"
                             "2026-04-01 08:00:00|VAN-1|admin|none"));
    EXPECT_EQ(one("SELECT TRIPDONE || '|' || CREATEDBY FROM FLEET WHERE ID = 1"),
              QStringLiteral("1|admin"));
    // An unknown booking gives 0 instead of an exception, and the trip count stays at 1.
    EXPECT_EQ(
        fleetbooking::createTrip(db, 99, QStringLiteral("VAN-1"), QStringLiteral("admin"), now), 0);
    EXPECT_EQ(one("SELECT COUNT(*) FROM TRIP"), QStringLiteral("1"));
}

TEST_F(FleetWrites, AFailedTripLeavesTheBookingUnmarked) {
    // A driver who is no person: the trip's reference refuses it.
    db.exec(QStringLiteral("PRAGMA foreign_keys = 0; UPDATE FLEET SET BOOKEDBY = 'Nobody' "
                           "WHERE ID = 2; PRAGMA foreign_keys = 1;"));
    // The reference check was off only while the booking took its unknown name; it is on again
    // here, so the trip's insert fails.
    EXPECT_ANY_THROW(
        fleetbooking::createTrip(db, 2, QStringLiteral("VAN-2"), QStringLiteral("admin"), now));
    EXPECT_EQ(one("SELECT COUNT(*) FROM TRIP"), QStringLiteral("0"));
    // NULL and 0 both count as unmarked.
    EXPECT_EQ(one("SELECT IFNULL(TRIPDONE, 0) FROM FLEET WHERE ID = 2"), QStringLiteral("0"));
}

TEST_F(FleetWrites, ARenamedVehicleTakesItsBookingsAlong) {
    fleetbooking::carryVehicleRename(db, QStringLiteral("VAN-1"), QStringLiteral("VAN-9"));
    // The inner select puts the bookings in ID order before they are joined. VAN-2 in second place
    // shows that other vehicles' bookings are left alone.
    EXPECT_EQ(one("SELECT GROUP_CONCAT(VEHICLEID, ',') FROM (SELECT VEHICLEID FROM FLEET "
                  "ORDER BY ID)"),
              QStringLiteral("VAN-9,VAN-2"));
}

} // namespace
