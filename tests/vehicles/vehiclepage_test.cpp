#include "vehicles/vehiclepage.h"

#include "base/settingskeys.h"
#include "data/dataset.h"
#include "support/fakeshell.h"
#include "support/pagetest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <vector>

namespace {

// Two vehicles: "Van 1" (Diesel) with a fill-up, a service, a reading of 1500,
// an accessory and a wheel configuration; "Car 2" (Diesel) with nothing of
// its own but a wheel configuration.
class VehiclePageTest : public PageTest {
protected:
    VehiclePageTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Diesel', 1)");
        exec("INSERT INTO VEHICLE (IDNAME, FUELTYPE1, ACTIVE) VALUES ('Van 1', 'Diesel', 1), "
             "('Car 2', 'Diesel', 1)");
        exec("INSERT INTO FUEL (VEHICLEID, ODOMETER) VALUES ('Van 1', 1500)");
        exec("INSERT INTO SERVICE (VEHICLEID, ODOMETER) VALUES ('Van 1', 1400)");
        exec("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, SOURCE) VALUES ('Van 1', 1500, "
             "'Fuel')");
        exec("INSERT INTO ACCESSORY (VEHICLEID, ACCESSORY) VALUES ('Van 1', 'Roof rack')");
        exec("INSERT INTO TIRECONFIG (VEHICLEID) VALUES ('Van 1'), ('Car 2')");
        openProgram({"tblVehicle", "qryVehicle", "tblActiveVehicle"});
        page = std::make_unique<VehiclePage>(*context, shell);
    }

    QPushButton* button(const char* name) const { return page->button(QString::fromLatin1(name)); }
    void clickVehicle(const QString& name) {
        const Dataset& ds = context->db.dataset(u"tblVehicle");
        for (int r = 0; r < ds.recordCount(); ++r) {
            if (ds.row(r).value(u"IDNAME").toString() == name)
                return clickGridRow(*page->DBGrid3, r);
        }
        FAIL() << "no row of " << name.toStdString();
    }
    QString count(const char* sql) { return query(QString::fromUtf8(sql)); }

    FakeShell shell;
    std::unique_ptr<VehiclePage> page;
};

} // namespace

// The checks run in their order and each stops the save of a new vehicle
// before anything is written: the name, then the fuel type (which shows the
// Unit tab), then the quotes in the name.
TEST_F(VehiclePageTest, SaveRefusesInOrderAndWritesNothing) {
    const struct {
        const char* name;
        const char* fuelType;
        const char* caption;
        const char* text;
        Dialogs::Kind kind;
        int tab; // the tab shown afterwards
    } cases[] = {
        {"", "", "Error", "Missing data!\nPlease fill in: \"Vehicle Unique ID\"",
         Dialogs::Kind::Warning, 1},
        {"", "Diesel", "Error", "Missing data!\nPlease fill in: \"Vehicle Unique ID\"",
         Dialogs::Kind::Warning, 1},
        {"Van'3", "", "Application",
         "Fuel type is missing for this vehicle! Please specify that, because it is necessary "
         "for the fuel module!",
         Dialogs::Kind::Warning, 4},
        {"Van'3", "Diesel", "Error", "Vehicle Unique ID contains any illegal character!",
         Dialogs::Kind::Error, 1},
        {"Van\"3", "Diesel", "Error", "Vehicle Unique ID contains any illegal character!",
         Dialogs::Kind::Error, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.fuelType);
        button("btnNewVehicle")->click();
        ASSERT_TRUE(page->creating());
        EXPECT_EQ(page->vehiclepage->currentIndex(), 1);
        EXPECT_FALSE(page->findChild<QRadioButton*>(QStringLiteral("vehicleactive"))->isEnabled());
        typeText(*page, "dbvehiclename", QString::fromUtf8(c.name));
        if (*c.fuelType)
            pickValue(*page, "dbvehiclefueltype1", QString::fromLatin1(c.fuelType));
        dialogs.expectMessage(QString::fromLatin1(c.caption), QString::fromLatin1(c.text));
        button("btnSaveVehicle")->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(dialogs.shown().back().kind, c.kind);
        EXPECT_TRUE(page->creating());
        EXPECT_EQ(page->vehiclepage->currentIndex(), c.tab);
        EXPECT_EQ(count("SELECT COUNT(*) FROM VEHICLE"), QStringLiteral("2"));
        button("btnCancelVehicle")->click();
    }

    // Corrected, the vehicle is stored; the lookups left empty are NULL and
    // the site is the Main page's.
    exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('Depot', 1)");
    working().site = QStringLiteral("Depot");
    button("btnNewVehicle")->click();
    typeText(*page, "dbvehiclename", QStringLiteral("Van 3"));
    pickValue(*page, "dbvehiclefueltype1", QStringLiteral("Diesel"));
    button("btnSaveVehicle")->click();
    EXPECT_EQ(dialogs.shown().size(), std::size(cases));
    EXPECT_FALSE(page->creating());
    EXPECT_EQ(count("SELECT FUELTYPE1 || '/' || SITE || '/' || typeof(TYPE) || typeof(DRIVER) || "
                    "typeof(FUELTYPE2) || '/' || CREATEDBY FROM VEHICLE WHERE IDNAME='Van 3'"),
              QStringLiteral("Diesel/Depot/nullnullnull/admin"));
    EXPECT_TRUE(page->findChild<QRadioButton*>(QStringLiteral("vehicleactive"))->isEnabled());
}

// IDNAME is the key every record stores: renaming the vehicle renames it in
// its fill-ups, services and readings, and the vehicle's own lists follow.
TEST_F(VehiclePageTest, RenameCarriesToTheVehiclesRecords) {
    clickVehicle(QStringLiteral("Van 1"));
    EXPECT_EQ(context->db.dataset(u"tblAccessory").recordCount(), 1);
    typeText(*page, "dbvehiclename", QStringLiteral("Van One"));
    button("btnSaveVehicle")->click();
    EXPECT_EQ(dialogs.shown().size(), 0u);
    for (const char* table : {"FUEL", "SERVICE", "ODOREADING", "ACCESSORY", "TIRECONFIG"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(query(QStringLiteral("SELECT group_concat(DISTINCT VEHICLEID) FROM %1 WHERE "
                                       "VEHICLEID LIKE 'Van%'")
                            .arg(QLatin1String(table))),
                  QStringLiteral("Van One"));
    }
    const Dataset& accessories = context->db.dataset(u"tblAccessory");
    ASSERT_EQ(accessories.recordCount(), 1);
    EXPECT_EQ(accessories.value(u"VEHICLEID").toString(), QStringLiteral("Van One"));
    EXPECT_EQ(context->db.dataset(u"tblVehicle").value(u"IDNAME").toString(),
              QStringLiteral("Van One"));
}

// The purchase odometer is measured against the saved vehicle's own highest
// reading, 0 while it has none; the Main page's odometer, which belongs to
// another vehicle, has no say.
TEST_F(VehiclePageTest, PurchaseOdometerIsComparedWithTheVehiclesOwnReadings) {
    const struct {
        const char* what;
        const char* highest; // the vehicle's highest reading; empty: none
        bool readAll;
        const char* mainOdometer;
        bool registered;
    } cases[] = {
        {"below the readings", "1500", false, "100", false},
        {"below the readings, all read", "1500", true, "100", true},
        {"above the readings", "800", false, "99999", true},
        {"no readings", "", false, "99999", true},
        {"no readings, main odometer empty", "", false, "", true},
        {"no readings, all read", "", true, "100", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM ODOREADING");
        if (*c.highest)
            exec(QStringLiteral("INSERT INTO ODOREADING (VEHICLEID, ODOMETER, SOURCE) VALUES "
                                "('Car 2', %1, 'Fuel'), ('Car 2', 10, 'Fuel')")
                     .arg(QLatin1String(c.highest))
                     .toUtf8()
                     .constData());
        context->ini.set(keys::OdometerReadAll, c.readAll);
        working().box.odometer = QString::fromLatin1(c.mainOdometer);
        forgetReadings();
        clickVehicle(QStringLiteral("Car 2"));
        typeText(*page, "dbvehiclepurchaseodometer", QStringLiteral("1000"));
        button("btnSaveVehicle")->click();
        EXPECT_EQ(dialogs.shown().size(), 0u);
        EXPECT_EQ(query(QStringLiteral("SELECT PURCHASEODOMETER FROM VEHICLE WHERE "
                                       "IDNAME='Car 2'")),
                  QStringLiteral("1000"));
        EXPECT_EQ(newReadings(),
                  c.registered ? QStringList{QStringLiteral("Car 2/1000/Vehicle")} : QStringList{});
    }
}

// A new vehicle has no readings yet: its purchase odometer is its first.
TEST_F(VehiclePageTest, NewVehicleRegistersItsPurchaseOdometer) {
    working().box.odometer = QStringLiteral("1500"); // the Main page shows Van 1
    button("btnNewVehicle")->click();
    typeText(*page, "dbvehiclename", QStringLiteral("Van 3"));
    pickValue(*page, "dbvehiclefueltype1", QStringLiteral("Diesel"));
    typeText(*page, "dbvehiclepurchaseodometer", QStringLiteral("420"));
    button("btnSaveVehicle")->click();
    EXPECT_EQ(dialogs.shown().size(), 0u);
    EXPECT_EQ(newReadings(), QStringList{QStringLiteral("Van 3/420/Vehicle")});
}

// A vehicle goes with its wheel configuration in one step; a vehicle with
// other records stays, and so does its wheel configuration.
TEST_F(VehiclePageTest, DeleteTakesTheWheelConfigurationAlong) {
    clickVehicle(QStringLiteral("Car 2"));
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::Yes);
    button("btnDeleteVehicle")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM VEHICLE WHERE IDNAME='Car 2'"), QStringLiteral("0"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TIRECONFIG WHERE VEHICLEID='Car 2'"),
              QStringLiteral("0"));
    EXPECT_EQ(context->db.dataset(u"tblVehicle").recordCount(), 1);
    EXPECT_EQ(context->db.dataset(u"tblActiveVehicle").recordCount(), 1);

    clickVehicle(QStringLiteral("Van 1"));
    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::Yes);
    dialogs.expectMessage(QStringLiteral("Data Management"), {});
    button("btnDeleteVehicle")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(dialogs.shown().back().text.contains(QLatin1String("can not be deleted")))
        << dialogs.shown().back().text.toStdString();
    EXPECT_EQ(context->report.CalledBy(), QString());
    EXPECT_EQ(count("SELECT COUNT(*) FROM VEHICLE WHERE IDNAME='Van 1'"), QStringLiteral("1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TIRECONFIG WHERE VEHICLEID='Van 1'"),
              QStringLiteral("1"));

    // Without the right nothing is asked.
    context->session.UserRights = QStringLiteral(",N,S,");
    context->session.UserIsAdmin = false;
    dialogs.expectMessage(QStringLiteral("Permission checking"),
                          QStringLiteral("You have no right to delete!"));
    button("btnDeleteVehicle")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A vehicle the Active filter hides after its save is shown again: the filter
// goes to All.
TEST_F(VehiclePageTest, SavedVehicleHiddenByTheFilterLiftsIt) {
    auto* active = page->findChild<QRadioButton*>(QStringLiteral("vehicleactive"));
    active->setChecked(true);
    ASSERT_EQ(page->DBGrid3->model()->rowCount(), 2);
    clickVehicle(QStringLiteral("Car 2"));
    page->findChild<QCheckBox*>(QStringLiteral("dbvehicleactive"))->click();
    dialogs.expectMessage(QStringLiteral("Application"),
                          QStringLiteral("Record visibility changed, so filtering has been "
                                         "disabled!"));
    button("btnSaveVehicle")->click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(page->findChild<QRadioButton*>(QStringLiteral("vehicleall"))->isChecked());
    EXPECT_EQ(page->DBGrid3->model()->rowCount(), 2);
    EXPECT_EQ(context->db.dataset(u"tblVehicle").value(u"IDNAME").toString(),
              QStringLiteral("Car 2"));
    EXPECT_EQ(context->db.dataset(u"tblActiveVehicle").recordCount(), 1);
}

// A clicked vehicle's own records fill the tabs that are pages of their own.
TEST_F(VehiclePageTest, ClickedVehicleOpensItsRecordTabs) {
    exec("INSERT INTO LICENCE (VEHICLEID) VALUES ('Car 2')");
    exec("INSERT INTO ACCESSORY (VEHICLEID, ACCESSORY) VALUES ('Car 2', 'Tow bar'), "
         "('Car 2', 'Winch')");
    const struct {
        const char* vehicle;
        int accessories;
        int licences;
    } cases[] = {{"Van 1", 1, 0}, {"Car 2", 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vehicle);
        clickVehicle(QString::fromLatin1(c.vehicle));
        EXPECT_EQ(context->db.dataset(u"tblAccessory").recordCount(), c.accessories);
        EXPECT_EQ(context->db.dataset(u"tblLicense").recordCount(), c.licences);
        EXPECT_TRUE(context->db.dataset(u"tblReminder").isOpen());
        EXPECT_TRUE(context->db.dataset(u"qryPayVehicle").isOpen());
    }
}

// Leaving an edited vehicle for another drops its edits, with a warning once
// start-up has finished.
TEST_F(VehiclePageTest, LeavingAnEditedVehicleDropsItsChanges) {
    const struct {
        bool startupDone;
        bool warned;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startupDone);
        context->session.StartupDone = c.startupDone;
        button("btnRefreshVehicle")->setEnabled(true);
        context->db.dataset(u"tblVehicle").cancelUpdates();
        clickVehicle(QStringLiteral("Van 1"));
        typeText(*page, "dbvehiclemaker", QStringLiteral("Volvo"));
        ASSERT_TRUE(button("btnSaveVehicle")->isEnabled());
        if (c.warned)
            dialogs.expectMessage(QStringLiteral("Database"),
                                  QStringLiteral("You are about to leave a record WITHOUT SAVING! "
                                                 "Please note, that all unsaved modifications of "
                                                 "the given record will be CANCELLED!"));
        clickVehicle(QStringLiteral("Car 2"));
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(context->db.dataset(u"tblVehicle").changeCount(), 0);
        EXPECT_EQ(query(QStringLiteral("SELECT MAKER FROM VEHICLE WHERE IDNAME='Van 1'")),
                  QStringLiteral("<null>"));
    }
}

// Each insurance policy clicked prepares its own payment, and saving a
// vehicle's record keeps it under its vehicle whichever vehicle row is
// current.
TEST_F(VehiclePageTest, InsuranceClicksPreparePaymentsAndRecordsKeepTheirVehicle) {
    exec("INSERT INTO INSURANCE (VEHICLEID, COMPANY, REFERENCE, PAYMENT) VALUES "
         "('Van 1', 'Acme', 'P-1', 100), ('Van 1', 'Best', 'P-2', 250)");
    clickVehicle(QStringLiteral("Van 1"));
    auto* policies = page->findChild<QTableView*>(QStringLiteral("DBGrid56"));
    ASSERT_NE(policies, nullptr);
    auto* amount = page->findChild<QLineEdit*>(QStringLiteral("vehiclepaymentamount"));
    auto* reference = page->findChild<QLineEdit*>(QStringLiteral("vehiclereference"));
    clickGridRow(*policies, 0);
    EXPECT_EQ(reference->text(), QStringLiteral("P-1"));
    clickGridRow(*policies, 1);
    EXPECT_EQ(reference->text(), QStringLiteral("P-2"));
    EXPECT_EQ(amount->text(), QStringLiteral("250"));

    // The vehicle row moves (the Active filter) while the policy is edited.
    typeText(*page, "dbvehicleinsurancereference", QStringLiteral("P-2b"));
    Dataset& vehicles = context->db.dataset(u"tblVehicle");
    ASSERT_TRUE(vehicles.locate(u"IDNAME", Value(QStringLiteral("Car 2"))));
    button("btnSaveInsurance")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT VEHICLEID FROM INSURANCE WHERE REFERENCE='P-2b'")),
              QStringLiteral("Van 1"));
}
