// The Fleet page as the user meets it: the Fleet button after login, in the
// real main window.
#include "app/workarea.h"
#include "support/windowtest.h"

#include <QPlainTextEdit>

namespace {

class FleetWindowTest : public WindowTest {
protected:
    // VAN-1 (picked at login) with two bookings, CAR-2 with one; booking 1
    // was made by auto-admin, booking 2 is rejected already.
    void writeBookings() {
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
    bool enabled(const char* button) {
        auto* b = named<QPushButton>(button);
        return b && b->isEnabled();
    }
    QString page() const { return window->workarea->currentWidget()->objectName(); }
};

TEST_F(FleetWindowTest, TheFleetButtonFollowsFleetManagement) {
    writeBookings();
    start(QSize(1280, 768));
    login();
    dialogs.expectMessage({}, {});
    clickRibbon("btnFleet");
    EXPECT_NE(page(), QStringLiteral("tab44"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(FleetWindowTest, AnApproverDecidesAnUndecidedBookingKeepingItsCreator) {
    writeBookings();
    MainIni(folder.file(QStringLiteral("Rodavo.ini"))).set(keys::FleetManagement, true);
    start(QSize(1280, 768));
    login();
    clickRibbon("btnFleet");
    ASSERT_EQ(page(), QStringLiteral("tab44"));
    ASSERT_TRUE(context->session.FleetApprover);
    ASSERT_EQ(rowsDrawn("DBGrid76"), 2);

    clickRow("DBGrid76", 1); // rejected already
    EXPECT_FALSE(enabled("btnApprove"));
    EXPECT_TRUE(enabled("btnFleetCreateTrip"));
    clickRow("DBGrid76", 0);
    EXPECT_EQ(editText("dbfleetbookedby"), QStringLiteral("Ann Lee"));
    ASSERT_TRUE(enabled("btnApprove"));
    ASSERT_TRUE(enabled("btnReject"));
    auto* note = named<QPlainTextEdit>("dbfleetapprovalnote");
    note->setPlainText(QStringLiteral("ok for the fair"));
    click("btnApprove");
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT APPROVEDBY || '|' || IFNULL(REJECTEDBY, '-') || '|' || DECISIONNOTE || "
                  "'|' || CREATEDBY || '|' || CREATEDON || '|' || MODIFIEDBY FROM FLEET WHERE "
                  "ID = 1")),
              QStringLiteral("admin|-|ok for the fair|auto-admin|2026-01-01 10:00:00|admin"));
    // Decided now: the controls are off, and a reject is refused.
    EXPECT_FALSE(enabled("btnReject"));

    dialogs.expectMessage(QStringLiteral("Trip"), QStringLiteral("Trip has been successfully created!"));
    click("btnFleetCreateTrip");
    EXPECT_EQ(query(QStringLiteral("SELECT NAME || '|' || DRIVER || '|' || VEHICLEID FROM TRIP")),
              QStringLiteral("Fair|Ann Lee|VAN-1"));
    EXPECT_EQ(query(QStringLiteral("SELECT TRIPDONE FROM FLEET WHERE ID = 1")),
              QStringLiteral("1"));
    EXPECT_FALSE(enabled("btnFleetCreateTrip"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(FleetWindowTest, AUserWhoMayNotApproveSeesTheApprovalOffAndTheFlagGoesAtLogout) {
    writeBookings();
    exec("UPDATE USERS SET FLEETAPPROVAL = 0 WHERE USERNAME = 'admin'");
    MainIni(folder.file(QStringLiteral("Rodavo.ini"))).set(keys::FleetManagement, true);
    start(QSize(1280, 768));
    login();
    context->session.FleetApprover = true; // as left by an earlier login
    clickRibbon("btnFleet");
    ASSERT_EQ(page(), QStringLiteral("tab44"));
    EXPECT_FALSE(context->session.FleetApprover);
    // The first row was selected with the flag already read.
    EXPECT_FALSE(enabled("btnApprove"));
    clickRow("DBGrid76", 0);
    EXPECT_FALSE(enabled("btnApprove"));
    EXPECT_FALSE(enabled("btnReject"));

    exec("UPDATE USERS SET FLEETAPPROVAL = 1 WHERE USERNAME = 'admin'");
    clickRibbon("btnFleet");
    EXPECT_TRUE(context->session.FleetApprover);
    clickRibbon("btnLogout");
    EXPECT_FALSE(context->session.FleetApprover);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
