/*
 * Checks what the combo boxes of the pages are offered, by filling a temporary database and
 * comparing the returned texts item by item, order included. The fixture constructor creates the
 * file, opens it and inserts the rows; a test then picks a source, builds a LoaderContext with the
 * current vehicle and the chosen site, and passes both to readOffers, directly or through read.
 * The insertion order in the constructor matters, because unsorted expectations list the items in
 * that order, so moving a row there changes the expected lists of several tests.
 */
#include "base/listloaders.h"

#include "data/connection.h"
#include "data/newdatabase.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using listloaders::LoaderContext;
using listloaders::readOffers;

QStringList items(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

// A fresh database with: one active value "L<n>" in every list n, followed
// by a few more values (inactive, NULL ACTIVE, a padded TYPE "04"); people and
// partners with several role flags, inactive ones among them; sites; vehicles
// on two sites and on none; open and closed trips.
class ListLoaders : public ::testing::Test {
protected:
    // gtest constructs the fixture anew for each TEST_F, so a test that updates rows cannot affect
    // another. createDatabase has to come first, since the connection opens the file it made.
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
        // These rows go in before the table below, so in an unsorted list the "L<n>" value comes
        // first: list 4 reads L4, Diesel, Petrol.
        for (int n = 1; n <= 49; ++n)
            if (n != 29) // holds seeded values already
                addValue(QString::number(n), QStringLiteral("L%1").arg(n), 1);
        // An empty Value is stored as NULL. List 27 mixes upper and lower case so that sorting can
        // be told from stored order: a sort by character code would put "Shelf B" before "shelf
        // a", while the expected order ignores case.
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
        // Nora has all four role flags set but a NULL ACTIVE, so she would turn up in the people
        // lists if NULL counted as active; Ivan does the same for a driver with ACTIVE 0. Adam has
        // NULL in his flags and belongs in the list without roles alone.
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
            // The order here has to be that of the columns in the INSERT, because the loop binds
            // by position: row[0] goes to parameter 1 and row[7] to parameter 8.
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
        // SITE and the fuel types are stored as texts, not as keys. Loose car has no site, which
        // keeps it in the offer whatever site is chosen, and Only second has a NULL first fuel, so
        // a query reading FUELTYPE1 alone would give it nothing.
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

        // T3 has a NULL CLOSED and is expected among the open trips, so here NULL counts as not
        // closed, while a NULL ACTIVE elsewhere counts as not active.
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

    // Declared before db, so that it is destroyed after it: the connection goes away first and the
    // folder holding its file last.
    TempFolder folder;
    Connection db;
};

// Wraps one source in a page of a single offer and returns the one list that comes back, so a test
// of one source need not build a page.
QStringList read(Connection& db, const listloaders::Source& source, const LoaderContext& ctx,
                 bool sorted = false) {
    const listloaders::Offer offer{source, sorted};
    return readOffers(db, {&offer, 1}, ctx).front();
}

struct Case {
    listloaders::Source source;
    QStringList expected;
    bool sorted = false;
};

// Every kind of source the pages' combo boxes offer, with each set of role
// flags a page asks for, the current vehicle "Van 1" and no site chosen.
std::vector<Case> allCases() {
    using namespace offers;
    const QStringList everyone =
        items({"Zoe Driver", "Adam Plain", "Bea Buyer", "Carl Clerk", "Dan Driver"});
    const QStringList drivers = items({"Zoe Driver", "Dan Driver"});
    const QStringList tripPartners = items({"Shell Depot", "Hub Customer"});
    auto l = [](int n) { return QStringList{QStringLiteral("L%1").arg(n)}; };
    return {
        {list(1), l(1)},
        {list(17), l(17)},
        // Inactive and NULL ACTIVE values are left out; a padded TYPE is another list.
        {list(4), items({"L4", "Diesel", "Petrol"})},
        {list(44), items({"L44", "Acct O'Hara"})},
        {list(27), items({"L27", "Shelf B", "shelf a"})},
        {list(27), items({"L27", "shelf a", "Shelf B"}), true},
        {list(48), items({"Antifreeze", "brake fluid", "L48", "zinc"}), true},
        {people(), everyone},
        {people(Driver), drivers},
        {people(Technician), items({"Zoe Driver"})},
        {people(Employee), items({"Bea Buyer", "Carl Clerk"})},
        {people(Purchaser), items({"Bea Buyer"})},
        {people(Technician | Driver | Employee),
         items({"Zoe Driver", "Bea Buyer", "Carl Clerk", "Dan Driver"})},
        {people(), items({"Adam Plain", "Bea Buyer", "Carl Clerk", "Dan Driver", "Zoe Driver"}),
         true},
        {partners(), items({"O'Brien's Garage", "Shell Depot", "Acme Tires", "Hub Customer"})},
        {partners(Dealer), items({"O'Brien's Garage", "Acme Tires"})},
        {partners(Garage), items({"O'Brien's Garage"})},
        {partners(Manufacturer), items({"Acme Tires"})},
        {partners(Customer), items({"Hub Customer"})},
        {partners(PetrolStation), items({"Shell Depot"})},
        {partners(TripPartner), tripPartners},
        {sites, items({"North", "South"})},
        {vehicles, items({"Van 1", "Van 2", "Loose car", "Only second"})},
        {openTrips, items({"T1-Lyon run-05/03/2026", "T3-Null flag-10/04/2026"})},
        {fuelTypes, items({"Diesel", "Petrol"})},
    };
}

// Combined role flags widen the result: people(Technician | Driver | Employee) returns whoever has
// at least one of them, Carl through EMPLOYEE and Dan through DRIVER.
TEST_F(ListLoaders, EverySourceOffersItsActiveRows) {
    for (const Case& c : allCases())
        EXPECT_EQ(read(db, c.source, context(), c.sorted), c.expected)
            << int(c.source.kind) << " " << c.source.listType << " " << int(c.source.roles);
}

// One page's combo boxes read together: each gets its own source's items in
// its own order, a source shared by several boxes among them.
TEST_F(ListLoaders, OffersReadTogetherKeepTheirOrderAndTheirOwnSorting) {
    using namespace offers;
    // List 27 appears both sorted and unsorted and the drivers appear twice, so a result shared
    // between boxes must not carry one box's sorting over to another.
    const listloaders::Offer page[] = {
        {people(Driver)}, {list(27), true}, {people(Driver)}, {list(27)}, {sites}};
    const std::vector<QStringList> got = readOffers(db, page, context());
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], items({"Zoe Driver", "Dan Driver"}));
    EXPECT_EQ(got[1], items({"L27", "shelf a", "Shelf B"}));
    EXPECT_EQ(got[2], got[0]);
    EXPECT_EQ(got[3], items({"L27", "Shelf B", "shelf a"}));
    EXPECT_EQ(got[4], items({"North", "South"}));
    EXPECT_TRUE(readOffers(db, {}, context()).empty());
}

TEST_F(ListLoaders, RoleColumnsOfASource) {
    using namespace offers;
    const auto columns = [](const listloaders::Source& source) {
        QStringList names;
        for (const char* c : listloaders::roleColumns(source))
            names << QString::fromLatin1(c);
        return names;
    };
    // The columns come back in a fixed order and not in the order the flags are written, which a
    // bitwise OR does not keep: Technician | Driver | Employee gives DRIVER first.
    EXPECT_EQ(columns(people(Technician | Driver | Employee)),
              items({"DRIVER", "TECHNICIAN", "EMPLOYEE"}));
    EXPECT_EQ(columns(partners(PetrolStation | TripPartner)), items({"PETROLSTATION", "TRIP"}));
    EXPECT_EQ(columns(people()), QStringList());
    EXPECT_EQ(columns(list(1)), QStringList());
    EXPECT_EQ(columns(sites), QStringList());
}

TEST_F(ListLoaders, VehiclesFollowTheChosenSite) {
    // Choosing a site keeps its own vehicles plus those with a NULL SITE: North gives Van 1 and
    // Only second, and Loose car with them. The comparison is case-sensitive, so "north" matches
    // no site and leaves Loose car. The text with quotes is taken as a site name as well; were it
    // pasted into the SQL, its OR could let other vehicles through.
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
        EXPECT_EQ(read(db, offers::vehicles, context("Van 1", c.site)), c.expected)
            << "site " << c.site;
}

TEST_F(ListLoaders, FuelTypesAreThoseOfTheCurrentVehicle) {
    // The fuels come from the two columns of the vehicle's own row. Van 2 has a NULL second fuel,
    // which is left out and not offered as an empty item. Retired still gives Diesel, so the
    // vehicle's ACTIVE does not matter here, and an unknown or empty name gives an empty list.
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
        EXPECT_EQ(read(db, offers::fuelTypes, context(c.vehicle)), c.expected) << c.vehicle;
}

TEST_F(ListLoaders, OpenTripsWriteTheStartDateInTheFormatInForce) {
    LoaderContext ctx = context();
    // In the format the slash stands for DateSeparator, so the result has points and no slashes:
    // 2026-03-05 becomes 2026.03.05.
    ctx.formats.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    ctx.formats.DateSeparator = QLatin1Char('.');
    EXPECT_EQ(read(db, offers::openTrips, ctx),
              items({"T1-Lyon run-2026.03.05", "T3-Null flag-2026.04.10"}));
}

TEST_F(ListLoaders, ItemsFollowTheTablesAtEachRunAndDoNotPileUp) {
    using namespace offers;
    // The same page is read twice without a change in between; equal results show that a run
    // starts from nothing and does not append to the last one.
    const listloaders::Offer fuelPage[] = {{people(Driver)}, {list(17)}};
    const std::vector<QStringList> first = readOffers(db, fuelPage, context());
    EXPECT_EQ(readOffers(db, fuelPage, context()), first);

    // Zoe leaves and Ivan enters. Ivan's row was inserted before Dan's, so he comes first among
    // the drivers although he was activated later.
    db.exec(QStringLiteral("UPDATE PEOPLE SET ACTIVE = 0 WHERE FULLNAME = 'Zoe Driver'"));
    db.exec(QStringLiteral("UPDATE PEOPLE SET ACTIVE = 1 WHERE FULLNAME = 'Ivan Gone'"));
    db.exec(QStringLiteral("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('17', 'New brand', 1)"));
    const std::vector<QStringList> second = readOffers(db, fuelPage, context());
    EXPECT_EQ(second[0], items({"Ivan Gone", "Dan Driver"}));
    EXPECT_EQ(second[1], items({"L17", "New brand"}));
}

} // namespace
