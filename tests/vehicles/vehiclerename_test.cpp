// A vehicle renamed on the Vehicle page takes its fleet bookings along, in
// the same commit as the vehicle: a booking that cannot follow keeps the
// vehicle's old name as well.
#include "data/dataset.h"
#include "support/fakeshell.h"
#include "support/pagetest.h"
#include "vehicles/vehiclepage.h"

#include <QPushButton>
#include <QTableView>

#include <memory>

namespace {

// The constructor fills the tables before open() builds the page, so the page reads them on its
// first load. Bookings 1 and 3 belong to VAN-1 and booking 2 to VAN-2, so a rename that misses a
// row or takes another vehicle's row shows up.
class VehicleRenameTest : public PageTest {
protected:
    VehicleRenameTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1);"
             "INSERT INTO VEHICLE (IDNAME, FUELTYPE1, ACTIVE) VALUES ('VAN-1', 'Diesel', 1), "
             "('VAN-2', 'Diesel', 1);"
             "INSERT INTO PEOPLE (FULLNAME, ACTIVE) VALUES ('Ann Lee', 1);"
             "INSERT INTO FLEET (ID, VEHICLEID, NAME, BOOKEDBY) VALUES "
             "(1, 'VAN-1', 'Fair', 'Ann Lee'), (2, 'VAN-2', 'Other', 'Ann Lee'), "
             "(3, 'VAN-1', 'Show', 'Ann Lee');"
             "INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES ('VAN-1', 1500)");
    }
    void open() {
        openProgram({"tblVehicle", "qryVehicle", "tblActiveVehicle"});
        page = std::make_unique<VehiclePage>(*context, shell);
    }
    // Looks the vehicle up in the dataset and clicks the same row number in the grid, so both must
    // list the vehicles in the same order. FAIL only leaves this helper; the calling test goes on.
    void rename(const char* from, const char* to) {
        const Dataset& ds = context->db.dataset(u"tblVehicle");
        for (int r = 0; r < ds.recordCount(); ++r) {
            if (ds.row(r).value(u"IDNAME").toString() == QLatin1String(from)) {
                clickGridRow(*page->DBGrid3, r);
                typeText(*page, "dbvehiclename", QString::fromLatin1(to));
                page->button(QStringLiteral("btnSaveVehicle"))->click();
                return;
            }
        }
        FAIL() << "no vehicle " << from;
    }
    // The inner SELECT fixes the order by ID before the names are joined, so the seeded FLEET
    // reads "VAN-1,VAN-2,VAN-1".
    QString names(const char* table) {
        return query(QStringLiteral("SELECT GROUP_CONCAT(VEHICLEID, ',') FROM (SELECT VEHICLEID "
                                    "FROM %1 ORDER BY ID)")
                         .arg(QLatin1String(table)));
    }

    // Declared before page so that it is destroyed after the page built on it.
    FakeShell shell;
    std::unique_ptr<VehiclePage> page;
};

TEST_F(VehicleRenameTest, TheBookingsFollowTheNewName) {
    open();
    rename("VAN-1", "VAN-9");
    EXPECT_EQ(dialogs.shown().size(), 0u);
    EXPECT_EQ(names("FLEET"), QStringLiteral("VAN-9,VAN-2,VAN-9"));
    EXPECT_EQ(names("FUEL"), QStringLiteral("VAN-9"));
}

TEST_F(VehicleRenameTest, ABookingThatCannotFollowKeepsTheVehicleUnrenamed) {
    // Only the booking update is refused. The vehicle's own UPDATE would succeed, so its old name
    // survives only if both are undone together.
    exec("CREATE TRIGGER keepbooking BEFORE UPDATE OF VEHICLEID ON FLEET "
         "BEGIN SELECT RAISE(ABORT, 'booking locked'); END;");
    open();
    dialogs.expectMessage(QString(), QString()); // the error report
    rename("VAN-1", "VAN-9");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(query(QStringLiteral("SELECT GROUP_CONCAT(IDNAME, ',') FROM VEHICLE")),
              QStringLiteral("VAN-1,VAN-2"));
    EXPECT_EQ(names("FLEET"), QStringLiteral("VAN-1,VAN-2,VAN-1"));
    EXPECT_EQ(names("FUEL"), QStringLiteral("VAN-1"));
    // The rename stays on the page, pending, for another Save.
    EXPECT_EQ(context->db.dataset(u"tblVehicle").value(u"IDNAME").toString(),
              QStringLiteral("VAN-9"));

    // With the trigger gone, a second Save must do the whole rename from the pending edit, with
    // nothing typed again.
    exec("DROP TRIGGER keepbooking");
    page->button(QStringLiteral("btnSaveVehicle"))->click();
    EXPECT_EQ(names("FLEET"), QStringLiteral("VAN-9,VAN-2,VAN-9"));
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM VEHICLE WHERE IDNAME='VAN-9'")),
              QStringLiteral("1"));
}

} // namespace
