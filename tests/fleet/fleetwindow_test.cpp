// The Fleet page as the user meets it: the Fleet button after login, in the
// real main window.
#include "app/workarea.h"
#include "support/windowtest.h"

#include <QPlainTextEdit>

namespace {

// Tests write their rows and settings before start and login, since login picks the vehicle whose
// bookings the page lists. SQL run later bypasses the page, which takes notice when the Fleet
// button is clicked again.
class FleetWindowTest : public WindowTest {
protected:
    // VAN-1 (picked at login) with two bookings, CAR-2 with one; booking 1
    // was made by auto-admin, booking 2 is rejected already.
    void writeBookings() {
        // Booking 1 has a creator other than the admin who logs in, so a save that overwrote
        // CREATEDBY would show.
        exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), ('CAR-2', 1);"
             "INSERT INTO PEOPLE (FULLNAME, DRIVER, ACTIVE) VALUES ('Ann Lee', 1, 1);"
             "INSERT INTO FLEET (ID, VEHICLEID, NAME, BOOKEDBY, BOOKFROM, BOOKUNTIL, "
             "CREATEDBY, CREATEDON, REJECTEDBY, REJECTEDON) VALUES "
             "(1, 'VAN-1', 'Fair', 'Ann Lee', '2026-04-01 08:00:00', '2026-04-02 18:00:00', "
             "'auto-admin', '2026-01-01 10:00:00', NULL, NULL),"
             "(2, 'VAN-1', 'Late', 'Ann Lee', NULL, NULL, NULL, NULL, 'admin', "
             "'2026-02-01 10:00:00'),"
             "(3, 'CAR-2', 'Other', 'Ann Lee', NULL, NULL, NULL, NULL, NULL, NULL)");
    }
};

TEST_F(FleetWindowTest, TheFleetButtonFollowsFleetManagement) {
    writeBookings();
    start(QSize(1280, 768));
    login();
    // Messages are queued before the click that raises them, and pending() falls to 0 once they
    // have appeared. Here keys::FleetManagement has not been set, so the button brings a message
    // instead of the page.
    dialogs.expectMessage({}, {});
    clickRibbon("btnFleet");
    EXPECT_NE(page(), QStringLiteral("tab44"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(FleetWindowTest, AnApproverDecidesAnUndecidedBookingKeepingItsCreator) {
    writeBookings();
    ini().set(keys::FleetManagement, true);
    start(QSize(1280, 768));
    login();
    clickRibbon("btnFleet");
    ASSERT_EQ(page(), QStringLiteral("tab44"));
    ASSERT_TRUE(context->session.FleetApprover);
    // Three bookings are stored, but CAR-2's is not listed: the grid holds those of the current
    // vehicle.
    ASSERT_EQ(rowsDrawn("DBGrid76"), 2);

    clickRow("DBGrid76", 1); // rejected already
    EXPECT_FALSE(enabled("btnApprove"));
    // A rejection does not stand in the way of a trip; only a closed booking or a trip already
    // made would.
    EXPECT_TRUE(enabled("btnFleetCreateTrip"));
    clickRow("DBGrid76", 0);
    EXPECT_EQ(editText("dbfleetbookedby"), QStringLiteral("Ann Lee"));
    ASSERT_TRUE(enabled("btnApprove"));
    ASSERT_TRUE(enabled("btnReject"));
    // Typed before the click because Approve stores the note together with the decision, as
    // DECISIONNOTE below shows.
    auto* note = named<QPlainTextEdit>("dbfleetapprovalnote");
    note->setPlainText(QStringLiteral("ok for the fair"));
    click("btnApprove");
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT APPROVEDBY || '|' || IFNULL(REJECTEDBY, '-') || '|' || DECISIONNOTE || "
                  "'|' || CREATEDBY || '|' || CREATEDON || '|' || MODIFIEDBY FROM FLEET WHERE "
                  "ID = 1")),
              QStringLiteral("admin|-|ok for the fair|auto-admin|2026-01-01 10:00:00|admin"));
    // Until another row is chosen the decision can be changed: a reject
    // replaces the approval.
    ASSERT_TRUE(enabled("btnReject"));
    click("btnReject");
    // The reject must set both approval columns back to NULL, or the booking would carry two
    // decisions. The rejection date is checked only for being there.
    EXPECT_EQ(query(QStringLiteral("SELECT IFNULL(APPROVEDBY, '-') || '|' || IFNULL(APPROVEDON, "
                                   "'-') || '|' || REJECTEDBY || '|' || (REJECTEDON IS NOT NULL) "
                                   "FROM FLEET WHERE ID = 1")),
              QStringLiteral("-|-|admin|1"));
    EXPECT_TRUE(enabled("btnApprove"));
    // Chosen again, the decided booking is closed to decisions.
    clickRow("DBGrid76", 1);
    // Row 0 is the current row already, so the test moves to row 1 and back to have the booking
    // chosen anew with its stored decision.
    clickRow("DBGrid76", 0);
    EXPECT_FALSE(enabled("btnApprove"));
    EXPECT_FALSE(enabled("btnReject"));

    dialogs.expectMessage(QStringLiteral("Trip"),
                          QStringLiteral("Trip has been successfully created!"));
    // The booking now stands rejected, and the trip is made all the same.
    click("btnFleetCreateTrip");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || DRIVER || '|' || VEHICLEID FROM TRIP")),
              QStringLiteral("Fair|Ann Lee|VAN-1"));
    EXPECT_EQ(query(QStringLiteral("SELECT TRIPDONE FROM FLEET WHERE ID = 1")),
              QStringLiteral("1"));
    // The button goes off at once, without the row being chosen again, so a second click cannot
    // make a second trip.
    EXPECT_FALSE(enabled("btnFleetCreateTrip"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(FleetWindowTest, AUserWhoMayNotApproveSeesTheApprovalOffAndTheFlagGoesAtLogout) {
    writeBookings();
    exec("UPDATE USERS SET FLEETAPPROVAL = 0 WHERE USERNAME = 'admin'");
    ini().set(keys::FleetManagement, true);
    start(QSize(1280, 768));
    login();
    context->session.FleetApprover = true; // as left by an earlier login
    clickRibbon("btnFleet");
    ASSERT_EQ(page(), QStringLiteral("tab44"));
    // Entering the page reads the approval right from USERS and overwrites the true planted above.
    // Without that, one user's right would pass to the next.
    EXPECT_FALSE(context->session.FleetApprover);
    // The first row was selected with the flag already read.
    EXPECT_FALSE(enabled("btnApprove"));
    // Choosing a row works the controls out again, so the missing right has to hold here too and
    // not just on entry.
    clickRow("DBGrid76", 0);
    EXPECT_FALSE(enabled("btnApprove"));
    EXPECT_FALSE(enabled("btnReject"));

    exec("UPDATE USERS SET FLEETAPPROVAL = 1 WHERE USERNAME = 'admin'");
    // No new login is needed: the right granted in the table a moment ago counts from the next
    // entry to the page.
    clickRibbon("btnFleet");
    EXPECT_TRUE(context->session.FleetApprover);
    clickRibbon("btnLogout");
    EXPECT_FALSE(context->session.FleetApprover);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A booking begun twice is one booking; it needs its booker, stores the
// current vehicle and no empty person names. With closed records frozen a
// closed booking is neither saved nor deleted.
TEST_F(FleetWindowTest, ABookingIsKeptOnceWithItsBookerAndFrozenWhenClosed) {
    writeBookings();
    // Written before start because the session takes the setting over on the way in, which the
    // ASSERT on ClosedFrozen confirms before the test relies on it.
    exec("UPDATE SETTINGS SET VALUE = '1' WHERE PARAMETER = 'CLOSEDFROZEN';"
         "INSERT INTO FLEET (ID, VEHICLEID, NAME, BOOKEDBY, CLOSED) VALUES "
         "(4, 'VAN-1', 'Done', 'Ann Lee', 1)");
    ini().set(keys::FleetManagement, true);
    start(QSize(1280, 768));
    login();
    ASSERT_TRUE(context->session.ClosedFrozen);
    clickRibbon("btnFleet");
    ASSERT_EQ(page(), QStringLiteral("tab44"));
    ASSERT_EQ(rowsDrawn("DBGrid76"), 3);

    click("btnNewFleetBook");
    click("btnNewFleetBook");
    // Three stored bookings of VAN-1 and one new row make 4; a second click that began another
    // booking would give 5.
    EXPECT_EQ(rowsDrawn("DBGrid76"), 4);
    type("dbfleetname", QStringLiteral("Trade fair"));
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Booked by"}));
    click("btnSaveFleetBook");
    // Still the four stored bookings: the grid's new row has not reached the table, as the refused
    // save wrote nothing.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM FLEET")), QStringLiteral("4"));
    // The same unsaved booking is completed; the refusal left it open for editing.
    pick("dbfleetbookedby", QStringLiteral("Ann Lee"));
    click("btnSaveFleetBook");
    // IFNULL turns only NULL into 'null', so a person stored as an empty string would fail here.
    // The vehicle was never typed and comes from the current one.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT VEHICLEID || '|' || CREATEDBY || '|' || IFNULL(GIVENBY, 'null') || '|' "
                  "|| IFNULL(RECEIVEDBY, 'null') || '|' || IFNULL(COMPLAINTBY, 'null') || '|' || "
                  "IFNULL(APPROVEDBY, 'null') FROM FLEET WHERE NAME = 'Trade fair'")),
              QStringLiteral("VAN-1|admin|null|null|null|null"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM FLEET")), QStringLiteral("5"));

    // The closed booking: a changed note is refused, and so is the delete.
    int closedRow = -1;
    // The closed booking is looked up by its name, so the test does not depend on the grid's
    // order. The loop ends on the last row, hence the click on closedRow afterwards.
    for (int row = 0; row < rowsDrawn("DBGrid76"); ++row) {
        clickRow("DBGrid76", row);
        if (editText("dbfleetname") == QStringLiteral("Done"))
            closedRow = row;
    }
    ASSERT_GE(closedRow, 0);
    clickRow("DBGrid76", closedRow);
    // A closed booking makes no trip, whether closed records are frozen or not.
    EXPECT_FALSE(enabled("btnFleetCreateTrip"));
    type("dbfleetname", QStringLiteral("Reopened"));
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    click("btnSaveFleetBook");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME FROM FLEET WHERE ID = 4")), QStringLiteral("Done"));
    clickRow("DBGrid76", closedRow);
    dialogs.expectMessage(QStringLiteral("Data Management"),
                          QStringLiteral("Closed records can not be modified!"));
    // Frozen records refuse the delete with the same message as the save, and the row must still
    // be in the table.
    click("btnDeleteFleetBook");
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM FLEET WHERE ID = 4")),
              QStringLiteral("1"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
