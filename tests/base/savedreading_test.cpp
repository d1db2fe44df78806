// The odometer reading a save registers, and what it leaves as the working
// vehicle's odometer.
#include "base/appcontext.h"
#include "base/consumption.h"
#include "base/odometer.h"
#include "base/workingvehicle.h"
#include "core/exceptions.h"
#include "data/connection.h"
#include "support/odometerfleet.h"
#include "support/scriptedprogram.h"

#include <gtest/gtest.h>

using odoregister::BoxTexts;

namespace {

// The odometer fleet: CAR1 bought at 1000 with the readings 1000 "Vehicle"
// and 3000 "Trip" of earlier days and 3500 "Fuel" of today, CAR2 without
// readings; the working vehicle's box shows CAR1's summary.
class SavedReadingTest : public ::testing::Test, protected ScriptedProgram {
protected:
    SavedReadingTest() {
        app->formats = FormatSettings{};
        app->session.StatusUser = QStringLiteral("admin");
        app->db.connect(odometerfleet::create(folder));
        Connection& db = app->db.connection();
        odometerfleet::setPurchaseOdometer(db, 1000);
        odometerfleet::storeReadings(db, {{"CAR1", 1000, "Vehicle", "2026-03-01"},
                                          {"CAR1", 3000, "Trip", "2026-03-02"},
                                          {"CAR1", 3500, "Fuel", "2026-03-05"}});
        app->session.working.box = kShown;
        app->session.working.boxChanged = [this] { ++shown; };
    }

    QString stored() {
        Statement st = app->db.connection().prepare(QStringLiteral(
            "SELECT GROUP_CONCAT(VEHICLEID || ' ' || ODOMETER || ' ' || SOURCE || ' ' || DATE "
            "|| ' ' || IFNULL(CREATEDBY, '-'), ', ') FROM ODOREADING WHERE ID > 3"));
        return st.step() && !st.value(0).isNull() ? st.value(0).toString() : QStringLiteral("-");
    }

    const BoxTexts kShown{"2500", "1000", "source:  Vehicle", "3500", "source:  Fuel"};

    int shown = 0; // how often the box was told to show again
};

TEST_F(SavedReadingTest, AStoredReadingIsTheWorkingVehiclesLastOdometer) {
    const struct {
        const char* what;
        const char* working; // the working vehicle
        const char* vehicle;
        double value;
        const char* source;
        const char* stored; // the new row; "-": none
        const char* odometer;
        const char* odometerSource;
        int shown;
    } cases[] = {
        {"above the last", "CAR1", "CAR1", 4200.5, "Fuel", "CAR1 4200.5 Fuel 2026-03-05 admin",
         "4200.5", "Fuel", 1},
        {"below the last", "CAR1", "CAR1", 2000, "Note", "CAR1 2000.0 Note 2026-03-05 admin",
         "2000", "Note", 1},
        {"equal to the last, from another source", "CAR1", "CAR1", 3500, "Service",
         "CAR1 3500.0 Service 2026-03-05 admin", "3500", "Service", 1},
        {"the same reading again the same day", "CAR1", "CAR1", 3500, "Fuel", "-", "3500",
         "source:  Fuel", 0},
        // The box summarises the working vehicle alone: another vehicle's
        // reading, or one saved while none is picked, leaves it as it is.
        {"of another vehicle", "CAR1", "CAR2", 9000, "Vehicle",
         "CAR2 9000.0 Vehicle 2026-03-05 admin", "3500", "source:  Fuel", 0},
        {"without a working vehicle", "", "CAR2", 9000, "Vehicle",
         "CAR2 9000.0 Vehicle 2026-03-05 admin", "3500", "source:  Fuel", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app->db.connection().exec(QStringLiteral("DELETE FROM ODOREADING WHERE ID > 3"));
        app->session.working.vehicle = QString::fromLatin1(c.working);
        app->session.working.box = kShown;
        shown = 0;
        odoregister::registerSavedReading(
            *app, {QString::fromLatin1(c.vehicle), c.value, QString::fromLatin1(c.source)});
        EXPECT_EQ(stored(), QString::fromLatin1(c.stored));
        BoxTexts expected = kShown;
        expected.odometer = QString::fromLatin1(c.odometer);
        expected.actualodosource = QString::fromLatin1(c.odometerSource);
        EXPECT_EQ(app->session.working.box, expected);
        EXPECT_EQ(app->session.working.odometer(), expected.odometer);
        EXPECT_EQ(shown, c.shown);
    }
}

// Inside a save's one commit the failure is kept for the save, which then
// rolls back; the box shows what it showed.
TEST_F(SavedReadingTest, AReadingTheDatabaseRefusesIsReportedAndChangesNothing) {
    app->session.working.vehicle = QStringLiteral("CAR1");
    for (const char* vehicle : {"", "NOSUCHCAR"}) {
        SCOPED_TRACE(vehicle);
        ErrorReport::Hold held(app->report);
        EXPECT_NO_THROW(odoregister::registerSavedReading(
            *app, {QString::fromLatin1(vehicle), 5000, QStringLiteral("Fuel")}));
        // The save takes the report along, to show after its rollback.
        EXPECT_THROW(held.throwIfReported(), EKeptReport);
        EXPECT_EQ(stored(), QStringLiteral("-"));
        EXPECT_EQ(app->session.working.box, kShown);
        EXPECT_EQ(shown, 0);
    }
}

// CalcOdo: the working vehicle's box becomes the summary of its readings (no
// figures without a vehicle) and is shown again; a failure is reported under "CalcOdo" and leaves
// the box as it was.
TEST_F(SavedReadingTest, CalcOdoSummarisesTheWorkingVehicleIntoItsBox) {
    const BoxTexts planted{"-", "-", "-", "-", "-"};
    const struct {
        const char* working;
        BoxTexts expected;
    } cases[] = {
        {"CAR1", kShown},
        {"CAR2", planted},                 // no readings: the box keeps its texts
        {"", odoregister::noVehicleBox()}, // no vehicle: an empty box
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.working);
        app->session.working.vehicle = QString::fromLatin1(c.working);
        app->session.working.box = planted;
        shown = 0;
        odoregister::CalcOdo(*app);
        EXPECT_EQ(app->session.working.box, c.expected);
        EXPECT_EQ(shown, 1);
    }

    app->session.working.vehicle = QStringLiteral("CAR1");
    app->session.working.box = planted;
    shown = 0;
    app->db.connection().exec(QStringLiteral("DROP TABLE ODOREADING"));
    // Within a handler of its own the failure is the handler's.
    EXPECT_THROW(odoregister::summariseWorkingVehicle(*app), ESQLDatabaseError);
    dialogs.expectMessage(QStringLiteral("ERROR"), {});
    odoregister::CalcOdo(*app);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(app->report.CalledBy(), QStringLiteral("CalcOdo"));
    EXPECT_EQ(app->session.working.box, planted);
    EXPECT_EQ(shown, 0);
}

// A summary made in steps (the fill-ups' figures, then the readings', a
// reading stored between) under a held box is shown once, when the last hold
// goes, with the texts of its last step; the working vehicle's texts follow
// every step at once. A hold under which nothing changed shows nothing.
TEST_F(SavedReadingTest, AHeldBoxShowsTheStepsOfASummaryOnce) {
    app->session.working.vehicle = QStringLiteral("CAR1");
    const BoxTexts planted{"-", "-", "-", "-", "-"};
    app->session.working.box = planted;
    shown = 0;
    {
        const WorkingVehicle::HeldBox outer(app->session.working);
        {
            const WorkingVehicle::HeldBox inner(app->session.working);
            FuelSummary fuel;
            fuel.odometer = QStringLiteral("3400");
            fuel.odometerFromFuel = true;
            odoregister::showFillUpSummary(*app, fuel);
            EXPECT_EQ(app->session.working.odometer(), QStringLiteral("3400"));
            odoregister::registerSavedReading(
                *app, {QStringLiteral("CAR1"), 4000, QStringLiteral("Fuel")});
            odoregister::CalcOdo(*app);
        }
        EXPECT_EQ(shown, 0);
    }
    EXPECT_EQ(shown, 1);
    BoxTexts expected = kShown;
    expected.odometer = QStringLiteral("4000");
    expected.covereddistance = QStringLiteral("3000");
    EXPECT_EQ(app->session.working.box, expected);

    shown = 0;
    { const WorkingVehicle::HeldBox idle(app->session.working); }
    EXPECT_EQ(shown, 0);
    odoregister::CalcOdo(*app);
    EXPECT_EQ(shown, 1);
}

} // namespace
