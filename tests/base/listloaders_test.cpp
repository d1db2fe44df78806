#include "base/listloaders.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QSet>

#include <vector>

namespace {

using listloaders::LoaderContext;
using listloaders::LoaderItems;
using listloaders::runLoader;

QStringList items(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

// The loaders every record page calls, by name.
const char* const loaderNames[] = {
    "LoadVehicleLists",       "LoadLicenseLists",       "LoadPictureLists",
    "LoadWarrantyLists",      "LoadFuelLists",          "LoadTripLists",
    "LoadTravelOrderLists",   "LoadFleetLists",         "LoadConsumptionLists",
    "LoadSiteLists",          "LoadTransactionLists",   "LoadTireLists",
    "LoadTiresLists",         "LoadPeopleLists",        "LoadTrainingLists",
    "LoadPenaltyLists",       "LoadContactLists",       "LoadDocumentLists",
    "LoadNoteLists",          "LoadExpenseLists",       "LoadIncomeLists",
    "LoadAccidentLists",      "LoadBreakdownLists",     "LoadServiceLists",
    "LoadServiceItemLists",   "LoadWorkOrderLists",     "LoadPartLists",
    "LoadPartInventoryLists", "LoadPurchaseOrderLists",
};

// A fresh database with: one active value "L<n>" in every list n, followed
// by a few more values (inactive, NULL ACTIVE, a padded TYPE "04"); people and
// partners with several role flags, inactive ones among them; sites; vehicles
// on two sites and on none; open and closed trips.
class ListLoaders : public ::testing::Test {
protected:
    ListLoaders() {
        const QString file = folder.file(QStringLiteral("loaders.db3"));
        createDatabase(file, QStringLiteral("pw"), 1000);
        db.open(file);

        Statement list =
            db.prepare(QStringLiteral("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES (?, ?, ?)"));
        auto addValue = [&](const QString& type, const QString& value, const Value& active) {
            list.bind(1, Value(type));
            list.bind(2, Value(value));
            list.bind(3, active);
            list.step();
            list.reset();
        };
        for (int n = 1; n <= 49; ++n)
            if (n != 29) // holds seeded values already
                addValue(QString::number(n), QStringLiteral("L%1").arg(n), 1);
        const struct {
            const char* type;
            const char* value;
            Value active;
        } values[] = {
            {"4", "Diesel", 1},       {"4", "Petrol", 1},      {"4", "LPG", 0},
            {"4", "Gas", {}},         {"04", "Padded", 1},     {"1", "Old bus", 0},
            {"27", "Shelf B", 1},     {"27", "shelf a", 1},    {"27", "Bin", 0},
            {"48", "zinc", 1},        {"48", "Antifreeze", 1}, {"48", "brake fluid", 1},
            {"44", "Acct O'Hara", 1},
        };
        for (const auto& v : values)
            addValue(QString::fromUtf8(v.type), QString::fromUtf8(v.value), v.active);

        Statement person =
            db.prepare(QStringLiteral("INSERT INTO PEOPLE (FULLNAME, DRIVER, TECHNICIAN, EMPLOYEE, "
                                      "PURCHASER, ACTIVE) VALUES (?, ?, ?, ?, ?, ?)"));
        const struct {
            const char* name;
            Value driver, technician, employee, purchaser, active;
        } people[] = {
            {"Zoe Driver", 1, 1, 0, 0, 1}, {"Adam Plain", {}, {}, {}, {}, 1},
            {"Ivan Gone", 1, 0, 0, 0, 0},  {"Nora Null", 1, 1, 1, 1, {}},
            {"Bea Buyer", 0, 0, 1, 1, 1},  {"Carl Clerk", 0, 0, 1, 0, 1},
            {"Dan Driver", 1, 0, 0, 0, 1},
        };
        for (const auto& p : people) {
            person.bind(1, Value(p.name));
            person.bind(2, p.driver);
            person.bind(3, p.technician);
            person.bind(4, p.employee);
            person.bind(5, p.purchaser);
            person.bind(6, p.active);
            person.step();
            person.reset();
        }

        Statement partner = db.prepare(
            QStringLiteral("INSERT INTO PARTNER (NAME, DEALER, GARAGE, MANUFACTURER, CUSTOMER, "
                           "PETROLSTATION, TRIP, ACTIVE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        const struct {
            const char* name;
            Value dealer, garage, manufacturer, customer, petrol, trip, active;
        } partners[] = {
            {"O'Brien's Garage", 1, 1, 0, 0, 0, 0, 1}, {"Shell Depot", 0, 0, 0, 0, 1, 1, 1},
            {"Old Dealer", 1, 1, 1, 1, 1, 1, 0},       {"Acme Tires", 1, 0, 1, 0, 0, 0, 1},
            {"Hub Customer", {}, {}, {}, 1, {}, 1, 1},
        };
        for (const auto& p : partners) {
            const Value row[] = {Value(p.name), p.dealer, p.garage, p.manufacturer,
                                 p.customer,    p.petrol, p.trip,   p.active};
            for (int i = 0; i < 8; ++i)
                partner.bind(i + 1, row[i]);
            partner.step();
            partner.reset();
        }

        db.exec(QStringLiteral("INSERT INTO SITE (NAME, ACTIVE) VALUES ('North', 1), "
                               "('South', 1), ('Closed yard', 0), ('Null yard', NULL)"));

        Statement vehicle = db.prepare(
            QStringLiteral("INSERT INTO VEHICLE (IDNAME, ACTIVE, SITE, FUELTYPE1, FUELTYPE2) "
                           "VALUES (?, ?, ?, ?, ?)"));
        const struct {
            const char* name;
            Value active, site, fuel1, fuel2;
        } vehicles[] = {
            {"Van 1", 1, "North", "Diesel", "Petrol"},
            {"Van 2", 1, "South", "Diesel", {}},
            {"Loose car", 1, {}, {}, {}},
            {"Retired", 0, "North", "Diesel", {}},
            {"Only second", 1, "North", {}, "LPG"},
            {"Unsure", {}, {}, "Petrol", {}},
        };
        for (const auto& v : vehicles) {
            vehicle.bind(1, Value(v.name));
            vehicle.bind(2, v.active);
            vehicle.bind(3, v.site);
            vehicle.bind(4, v.fuel1);
            vehicle.bind(5, v.fuel2);
            vehicle.step();
            vehicle.reset();
        }

        db.exec(
            QStringLiteral("INSERT INTO TRIP (TRIPID, NAME, DATEFROM, CLOSED) VALUES "
                           "('T1', 'Lyon run', '2026-03-05', 0), ('T2', 'Done', '2026-03-01', 1), "
                           "('T3', 'Null flag', '2026-04-10', NULL)"));
    }

    LoaderContext context(const char* vehicle = "Van 1", const char* site = "") const {
        LoaderContext ctx;
        ctx.vehicle = QString::fromUtf8(vehicle);
        ctx.site = QString::fromUtf8(site);
        return ctx;
    }

    TempFolder folder;
    Connection db;
};

struct Case {
    const char* loader;
    const char* combo;
    QStringList expected;
};

// Every combo box of every loader, with the current vehicle "Van 1" and no
// site chosen.
std::vector<Case> allCases() {
    const QStringList people =
        items({"Zoe Driver", "Adam Plain", "Bea Buyer", "Carl Clerk", "Dan Driver"});
    const QStringList drivers = items({"Zoe Driver", "Dan Driver"});
    const QStringList technicians = items({"Zoe Driver"});
    const QStringList employees = items({"Bea Buyer", "Carl Clerk"});
    const QStringList partners =
        items({"O'Brien's Garage", "Shell Depot", "Acme Tires", "Hub Customer"});
    const QStringList dealers = items({"O'Brien's Garage", "Acme Tires"});
    const QStringList garages = items({"O'Brien's Garage"});
    const QStringList makers = items({"Acme Tires"});
    const QStringList tripPartners = items({"Shell Depot", "Hub Customer"});
    const QStringList sites = items({"North", "South"});
    const QStringList vehicles = items({"Van 1", "Van 2", "Loose car", "Only second"});
    const QStringList list1 = items({"L1"});
    const QStringList list4 = items({"L4", "Diesel", "Petrol"});
    const QStringList list44 = items({"L44", "Acct O'Hara"});
    auto l = [](int n) { return QStringList{QStringLiteral("L%1").arg(n)}; };
    return {
        {"LoadVehicleLists", "dbvehicletype", list1},
        {"LoadVehicleLists", "dbvehiclestatus", l(3)},
        {"LoadVehicleLists", "dbvehiclecategory", l(2)},
        {"LoadVehicleLists", "dbvehiclefueltype1", list4},
        {"LoadVehicleLists", "dbvehiclefueltype2", list4},
        {"LoadVehicleLists", "dbvehiclequantityunit1", l(19)},
        {"LoadVehicleLists", "dbvehiclequantityunit2", l(19)},
        {"LoadVehicleLists", "dbvehicledistanceunit", l(18)},
        {"LoadVehicleLists", "dbvehicledriver", drivers},
        {"LoadVehicleLists", "dbvehiclelocation", l(21)},
        {"LoadVehicleLists", "vehiclepaymentpaidto", dealers},
        {"LoadVehicleLists", "vehiclepaymenttype", l(9)},
        {"LoadVehicleLists", "dbvehiclegroup", l(13)},
        {"LoadVehicleLists", "dbvehiclemeasure1", l(24)},
        {"LoadVehicleLists", "dbvehiclemeasure2", l(24)},
        {"LoadVehicleLists", "dbaccessorylist", l(25)},
        {"LoadVehicleLists", "dbvehiclesite", sites},
        {"LoadVehicleLists", "dbvehicleaccount", list44},
        {"LoadLicenseLists", "dblicensetype", l(31)},
        {"LoadLicenseLists", "dblicenseresponsible",
         items({"Zoe Driver", "Bea Buyer", "Carl Clerk", "Dan Driver"})},
        {"LoadPictureLists", "dbpicturetype", l(30)},
        {"LoadWarrantyLists", "dbwarrantytype", l(36)},
        {"LoadFuelLists", "dbfueldriver", drivers},
        {"LoadFuelLists", "dbfueltype", items({"Diesel", "Petrol"})},
        {"LoadFuelLists", "dbfuelbrand", l(17)},
        {"LoadFuelLists", "dbfueldealer", items({"Shell Depot"})},
        {"LoadFuelLists", "dbfuelproduct", l(20)},
        {"LoadFuelLists", "dbfueldrivingstyle", l(37)},
        {"LoadFuelLists", "dbfueltiretype", l(38)},
        {"LoadFuelLists", "dbfuelstate", l(43)},
        {"LoadFuelLists", "dbfuelaccount", list44},
        {"LoadTripLists", "dbtripdriver", drivers},
        {"LoadTripLists", "dbtripfrom", tripPartners},
        {"LoadTripLists", "dbtripto", tripPartners},
        {"LoadTripLists", "dbtriptype", l(11)},
        {"LoadTripLists", "dbtripdeliverystatus", l(40)},
        {"LoadTripLists", "dbtrippaymentstatus", l(41)},
        {"LoadTripLists", "cbIncomeType", l(23)},
        {"LoadTripLists", "dbtripaccount", list44},
        {"LoadTravelOrderLists", "dbtravelorderfrom", tripPartners},
        {"LoadTravelOrderLists", "dbtravelorderto", tripPartners},
        {"LoadTravelOrderLists", "dbtravelordervtype", list1},
        {"LoadTravelOrderLists", "dbtravelorderftype", list4},
        {"LoadTravelOrderLists", "dbtravelordersigned", people},
        {"LoadTravelOrderLists", "dbtravelorderdrivername", drivers},
        {"LoadFleetLists", "dbfleetbookedby", people},
        {"LoadFleetLists", "dbfleethandoverby", people},
        {"LoadFleetLists", "dbfleetreceivedby", people},
        {"LoadFleetLists", "dbfleethandoverby1", people},
        {"LoadFleetLists", "dbfleetreceivedby1", people},
        {"LoadFleetLists", "dbfleetcomplaintby", people},
        {"LoadConsumptionLists", "consumptionfilter",
         items({"Antifreeze", "brake fluid", "L48", "zinc"})},
        {"LoadConsumptionLists", "dbconsumptionequipment", l(49)},
        {"LoadSiteLists", "dbsitetype", l(39)},
        {"LoadTransactionLists", "dbtrnstype", l(42)},
        {"LoadTransactionLists", "dbtrnssitefrom", sites},
        {"LoadTransactionLists", "dbtrnssiteto", sites},
        {"LoadTireLists", "dbtireaction", l(12)},
        {"LoadTireLists", "dbtirevendor", dealers},
        {"LoadTireLists", "dbtiremanufacturer", makers},
        {"LoadTireLists", "dbtiremodel", l(15)},
        {"LoadTireLists", "dbtirelocation", l(16)},
        {"LoadTireLists", "dbtirestatus", l(22)},
        {"LoadTireLists", "dbaddcostpaidto", partners},
        {"LoadTireLists", "dbaddcosttype", l(9)},
        {"LoadTireLists", "dbtiretripid",
         items({"T1-Lyon run-05/03/2026", "T3-Null flag-10/04/2026"})},
        {"LoadTiresLists", "dbtiresmanufacturer", makers},
        {"LoadTiresLists", "dbtiresmodel", l(15)},
        {"LoadTiresLists", "dbtirestype", l(38)},
        {"LoadTiresLists", "dbtiresdealer", dealers},
        {"LoadTiresLists", "tiremounttechnician", technicians},
        {"LoadTiresLists", "tiredismounttechnician", technicians},
        {"LoadTiresLists", "tiremountgarage", garages},
        {"LoadTiresLists", "tiredismountgarage", garages},
        {"LoadTiresLists", "dbtiresaccount", list44},
        {"LoadPeopleLists", "dbpeopledepartment", l(5)},
        {"LoadPeopleLists", "dbpeoplepartner", partners},
        {"LoadPeopleLists", "dbpeoplegroup", l(13)},
        {"LoadPeopleLists", "dbpeoplesite", sites},
        {"LoadPeopleLists", "dbpeopleaccount", list44},
        {"LoadTrainingLists", "dbtrainingtype", l(32)},
        {"LoadTrainingLists", "dbtrainingstatus", l(33)},
        {"LoadTrainingLists", "dbtrainingresult", l(34)},
        {"LoadTrainingLists", "dbtrainingvehgroup", l(13)},
        {"LoadPenaltyLists", "dbpenaltytype", l(35)},
        {"LoadPenaltyLists", "dbpenaltyvehicle", vehicles},
        {"LoadContactLists", "dbcontactothertype", l(10)},
        {"LoadContactLists", "dbcontactsite", sites},
        {"LoadDocumentLists", "dbdocumenttype", l(7)},
        {"LoadDocumentLists", "dbdocumentvehicle", vehicles},
        {"LoadDocumentLists", "dbdocumentperson", employees},
        {"LoadNoteLists", "dbnotereportedby",
         items({"Adam Plain", "Bea Buyer", "Carl Clerk", "Dan Driver", "Zoe Driver"})},
        {"LoadExpenseLists", "dbexpensetype", l(9)},
        {"LoadExpenseLists", "dbexpensedriver", drivers},
        {"LoadExpenseLists", "dbexpensepaidto", partners},
        {"LoadExpenseLists", "dbexpenseaccount", list44},
        {"LoadIncomeLists", "dbincometype", l(23)},
        {"LoadIncomeLists", "dbincomecustomer", items({"Hub Customer"})},
        {"LoadIncomeLists", "dbincomeaccount", list44},
        {"LoadAccidentLists", "dbaccidentdriver", drivers},
        {"LoadAccidentLists", "dbaccidenttype", l(6)},
        {"LoadAccidentLists", "dbaccidentaccount", list44},
        {"LoadBreakdownLists", "dbbreakdowntype", l(8)},
        {"LoadBreakdownLists", "dbbreakdowndriver", drivers},
        {"LoadBreakdownLists", "dbbreakdownaccount", list44},
        {"LoadServiceLists", "dbservicetechnician", technicians},
        {"LoadServiceLists", "dbservicegarage", garages},
        {"LoadServiceLists", "dbserviceaccount", list44},
        {"LoadServiceLists", "dbservicesymptom", l(46)},
        {"LoadServiceLists", "dbservicecause", l(47)},
        {"LoadServiceItemLists", "dbserviceitemcategory", l(28)},
        {"LoadServiceItemLists", "dbserviceitemgroup", l(45)},
        {"LoadWorkOrderLists", "dbworequestedby", people},
        {"LoadWorkOrderLists", "dbwotechnician", technicians},
        {"LoadWorkOrderLists", "dbwovendor", garages},
        {"LoadWorkOrderLists", "dbwoaccount", list44},
        {"LoadPartLists", "dbpartmeasure", l(14)},
        {"LoadPartLists", "dbpartmanufacturer", makers},
        {"LoadPartLists", "dbpartdealer", dealers},
        {"LoadPartLists", "dbpartvehicle", vehicles},
        {"LoadPartLists", "dbpartsite", sites},
        {"LoadPartInventoryLists", "dbpartlocation", items({"L27", "shelf a", "Shelf B"})},
        {"LoadPurchaseOrderLists", "dbpopurchaser", items({"Bea Buyer"})},
        {"LoadPurchaseOrderLists", "dbposupplier", dealers},
        {"LoadPurchaseOrderLists", "dbpostatus", l(26)},
        {"LoadPurchaseOrderLists", "dbposite", sites},
        {"LoadPurchaseOrderLists", "dbpoaccount", list44},
    };
}

TEST_F(ListLoaders, EveryComboOfEveryLoaderGetsItsItems) {
    QMap<QString, QSet<QString>> combosOf;
    for (const Case& c : allCases()) {
        const LoaderItems got = runLoader(db, QString::fromUtf8(c.loader), context());
        ASSERT_TRUE(got.contains(QString::fromUtf8(c.combo))) << c.loader << " " << c.combo;
        EXPECT_EQ(got.value(QString::fromUtf8(c.combo)), c.expected) << c.loader << " " << c.combo;
        combosOf[QString::fromUtf8(c.loader)].insert(QString::fromUtf8(c.combo));
    }
    // The table names every combo box a loader fills, and no other.
    for (auto it = combosOf.cbegin(); it != combosOf.cend(); ++it) {
        const QList<QString> filled = runLoader(db, it.key(), context()).keys();
        EXPECT_EQ(QSet<QString>(filled.begin(), filled.end()), it.value())
            << it.key().toStdString();
    }
}

TEST_F(ListLoaders, TheTableCoversEveryLoaderByItsName) {
    QSet<QString> inCases;
    for (const Case& c : allCases())
        inCases.insert(QString::fromUtf8(c.loader));
    QSet<QString> defined;
    for (const listloaders::LoaderDef& def : listloaders::allLoaders())
        defined.insert(QString::fromUtf8(def.name));
    QSet<QString> named;
    for (const char* name : loaderNames) {
        named.insert(QString::fromUtf8(name));
        EXPECT_NE(listloaders::findLoader(QString::fromUtf8(name)), nullptr) << name;
    }
    EXPECT_EQ(named.size(), 29);
    EXPECT_EQ(defined, named);
    EXPECT_EQ(inCases, named);
}

TEST_F(ListLoaders, UnknownLoaderNameIsAnError) {
    for (const char* name : {"", "LoadFooLists", "loadfuellists", "LoadFuelLists "})
        EXPECT_THROW(runLoader(db, QString::fromUtf8(name), context()), EInvalidOperation) << name;
    EXPECT_EQ(listloaders::findLoader(u"LoadFuel"), nullptr);
}

TEST_F(ListLoaders, VehiclesFollowTheChosenSite) {
    const struct {
        const char* site;
        QStringList expected;
    } cases[] = {
        {"", items({"Van 1", "Van 2", "Loose car", "Only second"})},
        {"North", items({"Van 1", "Loose car", "Only second"})},
        {"South", items({"Van 2", "Loose car"})},
        {"north", items({"Loose car"})},
        {"Elsewhere", items({"Loose car"})},
        {"' OR '1'='1", items({"Loose car"})},
    };
    for (const auto& c : cases)
        for (const char* loader : {"LoadPenaltyLists", "LoadDocumentLists", "LoadPartLists"}) {
            const LoaderItems got =
                runLoader(db, QString::fromUtf8(loader), context("Van 1", c.site));
            const QString combo = QString::fromUtf8(loader) == QStringLiteral("LoadPenaltyLists")
                                      ? QStringLiteral("dbpenaltyvehicle")
                                  : QString::fromUtf8(loader) == QStringLiteral("LoadDocumentLists")
                                      ? QStringLiteral("dbdocumentvehicle")
                                      : QStringLiteral("dbpartvehicle");
            EXPECT_EQ(got.value(combo), c.expected) << loader << " site " << c.site;
        }
}

TEST_F(ListLoaders, FuelTypesAreThoseOfTheCurrentVehicle) {
    const struct {
        const char* vehicle;
        QStringList expected;
    } cases[] = {
        {"Van 1", items({"Diesel", "Petrol"})},
        {"Van 2", items({"Diesel"})},
        {"Only second", items({"LPG"})}, // stored, though no longer active in the list
        {"Loose car", {}},
        {"Retired", items({"Diesel"})},
        {"", {}},
        {"Nobody", {}},
        {"x' OR '1'='1", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runLoader(db, QStringLiteral("LoadFuelLists"), context(c.vehicle))
                      .value(QStringLiteral("dbfueltype")),
                  c.expected)
            << c.vehicle;
}

TEST_F(ListLoaders, OpenTripsWriteTheStartDateInTheFormatInForce) {
    LoaderContext ctx = context();
    ctx.formats.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    ctx.formats.DateSeparator = QLatin1Char('.');
    EXPECT_EQ(
        runLoader(db, QStringLiteral("LoadTireLists"), ctx).value(QStringLiteral("dbtiretripid")),
        items({"T1-Lyon run-2026.03.05", "T3-Null flag-2026.04.10"}));
}

TEST_F(ListLoaders, ItemsFollowTheTablesAtEachRunAndDoNotPileUp) {
    const QString loader = QStringLiteral("LoadFuelLists");
    const LoaderItems first = runLoader(db, loader, context());
    EXPECT_EQ(runLoader(db, loader, context()), first);

    db.exec(QStringLiteral("UPDATE PEOPLE SET ACTIVE = 0 WHERE FULLNAME = 'Zoe Driver'"));
    db.exec(QStringLiteral("UPDATE PEOPLE SET ACTIVE = 1 WHERE FULLNAME = 'Ivan Gone'"));
    db.exec(QStringLiteral("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('17', 'New brand', 1)"));
    const LoaderItems second = runLoader(db, loader, context());
    EXPECT_EQ(second.value(QStringLiteral("dbfueldriver")), items({"Ivan Gone", "Dan Driver"}));
    EXPECT_EQ(second.value(QStringLiteral("dbfuelbrand")), items({"L17", "New brand"}));
}

} // namespace
