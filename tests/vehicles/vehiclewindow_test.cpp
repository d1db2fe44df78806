// The Vehicle and Odometer pages as the user meets them: logged in, opened
// through the ribbon, in the real main window.
#include "app/workarea.h"
#include "support/windowtest.h"

#include <QRadioButton>
#include <QTabWidget>

namespace {

class VehicleWindowTest : public WindowTest {
protected:
    // Two vehicles; VAN-1 has a row of each kind of its records, CAR-2 one
    // insurance policy and a reading of its own.
    void writeVehicles() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1);"
             "INSERT INTO VEHICLE (IDNAME, FUELTYPE1, ACTIVE) VALUES ('VAN-1', 'Diesel', 1), "
             "('CAR-2', 'Diesel', 1);"
             "INSERT INTO INSURANCE (VEHICLEID, COMPANY, REFERENCE) VALUES "
             "('VAN-1', 'Acme', 'P-1'), ('CAR-2', 'Other', 'P-2');"
             "INSERT INTO LICENCE (VEHICLEID, NAME) VALUES ('VAN-1', 'Road tax');"
             "INSERT INTO WARRANTY (VEHICLEID, NAME) VALUES ('VAN-1', 'Engine'), "
             "('VAN-1', 'Body');"
             "INSERT INTO SPECIFICATION (VEHICLEID, DESCRIPTION, VALUE) VALUES "
             "('VAN-1', 'Seats', '3');"
             "INSERT INTO EMISSION (VEHICLEID, CERTNO) VALUES ('VAN-1', 'E-1');"
             "INSERT INTO PICTURE (VEHICLEID, NAME) VALUES ('VAN-1', 'Front');"
             "INSERT INTO ACCESSORY (VEHICLEID, ACCESSORY, ACTIVE) VALUES ('VAN-1', 'Hook', 1);"
             "INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID, CLOSED) SELECT IDNAME, "
             "'Purchase price', 5000, 1, ID, 1 FROM VEHICLE WHERE IDNAME = 'VAN-1';"
             "INSERT INTO EXPENSE (VEHICLEID, NAME, TOTAL, MID, SID, CLOSED) SELECT IDNAME, "
             "'Leasing', 100, 2, ID, 1 FROM VEHICLE WHERE IDNAME = 'VAN-1';"
             "INSERT INTO ODOREADING (VEHICLEID, ODOMETER, DATE, SOURCE) VALUES "
             "('VAN-1', 1000, '2026-01-01', 'Fuel'), ('VAN-1', 1500, '2026-02-01', 'Trip'), "
             "('CAR-2', 700, '2026-01-05', 'Fuel')");
    }
    // Brings the Vehicle page's tab of that title to the front, at any depth.
    void showTab(const QString& title) {
        QWidget* vehiclePage = currentPage();
        for (QTabWidget* tabs : vehiclePage->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == title) {
                    tabs->setCurrentIndex(i);
                    settle();
                    return;
                }
        FAIL() << "no tab " << title.toStdString();
    }
};

TEST_F(VehicleWindowTest, TheClickedVehiclesRecordsAreDrawnOnEachTab) {
    writeVehicles();
    start(QSize(1280, 768));
    login();
    clickRibbon("mbtn30");
    ASSERT_EQ(page(), QStringLiteral("tab1"));
    ASSERT_EQ(rowsDrawn("DBGrid3"), 2);

    const struct {
        const char *tab, *grid;
        int van, car; // rows drawn for VAN-1, then for CAR-2
    } tabs[] = {
        // The policies are looked at before the payments: a policy only
        // shown leaves the purchase payments in view.
        {"Insurance", "DBGrid56", 1, 1},     {"Payment", "DBGrid22", 1, 0},
        {"License", "DBGrid48", 1, 0},       {"Warranties", "DBGrid51", 2, 0},
        {"Specification", "DBGrid62", 1, 0}, {"Accessories", "DBGrid25", 1, 0},
        {"Pictures", "DBGrid47", 1, 0},
    };
    for (const char* vehicle : {"VAN-1", "CAR-2"}) {
        const bool van = QLatin1String(vehicle) == QLatin1String("VAN-1");
        clickRow("DBGrid3", rowOf("DBGrid3", QString::fromLatin1(vehicle)));
        EXPECT_EQ(editText("dbvehiclename"), QString::fromLatin1(vehicle));
        for (const auto& t : tabs) {
            showTab(QString::fromLatin1(t.tab));
            EXPECT_EQ(rowsDrawn(t.grid), van ? t.van : t.car) << vehicle << " " << t.tab;
        }
        showTab(QStringLiteral("Technical Data"));
        showTab(QStringLiteral("Emission"));
        showTab(QStringLiteral("History"));
        EXPECT_EQ(rowsDrawn("DBGrid61"), van ? 1 : 0) << vehicle;
    }

    // The payment list follows the kind chosen: the leasing row of VAN-1.
    clickRow("DBGrid3", rowOf("DBGrid3", QStringLiteral("VAN-1")));
    showTab(QStringLiteral("Payment"));
    ASSERT_EQ(rowsDrawn("DBGrid22"), 1);
    EXPECT_EQ(cell("DBGrid22", 0, 2), QStringLiteral("Purchase price"));
    EXPECT_TRUE(named<QRadioButton>("paymentpurchase")->isChecked());
    named<QRadioButton>("paymentleasing")->click();
    settle();
    ASSERT_EQ(rowsDrawn("DBGrid22"), 1);
    EXPECT_EQ(cell("DBGrid22", 0, 2), QStringLiteral("Leasing"));
    EXPECT_EQ(editText("vehicletransactionname"), QStringLiteral("Leasing"));
}

TEST_F(VehicleWindowTest, TheOdometerPageDrawsTheReadingsOfTheMainPagesVehicleOnly) {
    writeVehicles();
    start(QSize(1280, 768));
    login();
    const QString vehicle = editText("vehicle");
    ASSERT_FALSE(vehicle.isEmpty());
    clickRibbon("mbtn43");
    ASSERT_EQ(page(), QStringLiteral("tab14"));
    const int readings = vehicle == QLatin1String("VAN-1") ? 2 : 1;
    ASSERT_EQ(rowsDrawn("DBGrid14"), readings);

    // A reading typed by hand joins the list and the Main page's box.
    dialogs.expectInput(QStringLiteral("9000"));
    click("btnAddOdometer");
    EXPECT_EQ(rowsDrawn("DBGrid14"), readings + 1);
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID || '|' || CAST(ODOMETER AS INTEGER) || '|' "
                                   "|| SOURCE FROM ODOREADING WHERE ODOMETER = 9000")),
              vehicle + QStringLiteral("|9000|User input"));
    EXPECT_EQ(editText("odometer"), QStringLiteral("9000"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A fill-up's reading, registered while the Odometer page is out of sight,
// reads nothing then (not the whole register the start-up left unread); the
// page lists it once it is opened.
TEST_F(VehicleWindowTest, ReadingsSavedWhileTheOdometerPageIsHiddenAreListedWhenItOpens) {
    writeVehicles();
    exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('17', 'Shell', 1), ('20', 'V-Power', 1)");
    start(QSize(1280, 768));
    login();
    const QString vehicle = editText("vehicle");
    const int readings = vehicle == QLatin1String("VAN-1") ? 2 : 1;
    const auto saveFillUp = [this](const QString& odometer) {
        clickRibbon("mbtn31");
        typeFillUp(odometer, QStringLiteral("30"), QStringLiteral("45"));
        click("btnSaveFuel");
        click("btnHome2");
    };
    saveFillUp(QStringLiteral("5000"));
    EXPECT_FALSE(context->db.dataset(u"tblOdo").rowsRead());
    clickRibbon("mbtn43");
    ASSERT_EQ(page(), QStringLiteral("tab14"));
    EXPECT_EQ(rowsDrawn("DBGrid14"), readings + 1);
    click("btnHome11");

    saveFillUp(QStringLiteral("6000"));
    EXPECT_EQ(context->db.dataset(u"tblOdo").recordCount(), readings + 1);
    clickRibbon("mbtn43");
    EXPECT_EQ(rowsDrawn("DBGrid14"), readings + 2);
    EXPECT_EQ(cell("DBGrid14", readings + 1, 2), QStringLiteral("6000"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
