#include "base/listloaders.h"

#include "base/lookuplists.h"
#include "core/dateformat.h"
#include "core/exceptions.h"
#include "data/connection.h"

#include <QDate>

#include <algorithm>
#include <array>

namespace listloaders {
namespace {

constexpr Source list(int type) {
    return {SourceKind::List, type, 0};
}
constexpr Source people(std::uint8_t roles = AnyPerson) {
    return {SourceKind::People, 0, roles};
}
constexpr Source partners(std::uint8_t roles = AnyPartner) {
    return {SourceKind::Partners, 0, roles};
}
constexpr Source sites{SourceKind::Sites, 0, 0};
constexpr Source vehicles{SourceKind::Vehicles, 0, 0};
constexpr Source openTrips{SourceKind::OpenTrips, 0, 0};
constexpr Source fuelTypes{SourceKind::VehicleFuelTypes, 0, 0};

constexpr ComboFill vehicleLists[] = {
    {"dbvehicletype", list(1)},
    {"dbvehiclestatus", list(3)},
    {"dbvehiclecategory", list(2)},
    {"dbvehiclefueltype1", list(4)},
    {"dbvehiclefueltype2", list(4)},
    {"dbvehiclequantityunit1", list(19)},
    {"dbvehiclequantityunit2", list(19)},
    {"dbvehicledistanceunit", list(18)},
    {"dbvehicledriver", people(Driver)},
    {"dbvehiclelocation", list(21)},
    {"vehiclepaymentpaidto", partners(Dealer)},
    {"vehiclepaymenttype", list(9)},
    {"dbvehiclegroup", list(13)},
    {"dbvehiclemeasure1", list(24)},
    {"dbvehiclemeasure2", list(24)},
    {"dbaccessorylist", list(25)},
    {"dbvehiclesite", sites},
    {"dbvehicleaccount", list(44)},
};
constexpr ComboFill licenseLists[] = {
    {"dblicensetype", list(31)},
    {"dblicenseresponsible", people(Technician | Driver | Employee)},
};
constexpr ComboFill pictureLists[] = {{"dbpicturetype", list(30)}};
constexpr ComboFill warrantyLists[] = {{"dbwarrantytype", list(36)}};
constexpr ComboFill fuelLists[] = {
    {"dbfueldriver", people(Driver)}, {"dbfueltype", fuelTypes},
    {"dbfuelbrand", list(17)},        {"dbfueldealer", partners(PetrolStation)},
    {"dbfuelproduct", list(20)},      {"dbfueldrivingstyle", list(37)},
    {"dbfueltiretype", list(38)},     {"dbfuelstate", list(43)},
    {"dbfuelaccount", list(44)},
};
constexpr ComboFill tripLists[] = {
    {"dbtripdriver", people(Driver)},    {"dbtripfrom", partners(TripPartner)},
    {"dbtripto", partners(TripPartner)}, {"dbtriptype", list(11)},
    {"dbtripdeliverystatus", list(40)},  {"dbtrippaymentstatus", list(41)},
    {"cbIncomeType", list(23)},          {"dbtripaccount", list(44)},
};
constexpr ComboFill travelOrderLists[] = {
    {"dbtravelorderfrom", partners(TripPartner)},
    {"dbtravelorderto", partners(TripPartner)},
    {"dbtravelordervtype", list(1)},
    {"dbtravelorderftype", list(4)},
    {"dbtravelordersigned", people()},
    {"dbtravelorderdrivername", people(Driver)},
};
constexpr ComboFill fleetLists[] = {
    {"dbfleetbookedby", people()},    {"dbfleethandoverby", people()},
    {"dbfleetreceivedby", people()},  {"dbfleethandoverby1", people()},
    {"dbfleetreceivedby1", people()}, {"dbfleetcomplaintby", people()},
};
constexpr ComboFill consumptionLists[] = {
    {"consumptionfilter", list(48), true},
    {"dbconsumptionequipment", list(49)},
};
constexpr ComboFill siteLists[] = {{"dbsitetype", list(39)}};
constexpr ComboFill transactionLists[] = {
    {"dbtrnstype", list(42)},
    {"dbtrnssitefrom", sites},
    {"dbtrnssiteto", sites},
};
constexpr ComboFill tireLists[] = {
    {"dbtireaction", list(12)},
    {"dbtirevendor", partners(Dealer)},
    {"dbtiremanufacturer", partners(Manufacturer)},
    {"dbtiremodel", list(15)},
    {"dbtirelocation", list(16)},
    {"dbtirestatus", list(22)},
    {"dbaddcostpaidto", partners()},
    {"dbaddcosttype", list(9)},
    {"dbtiretripid", openTrips},
};
constexpr ComboFill tiresLists[] = {
    {"dbtiresmanufacturer", partners(Manufacturer)},
    {"dbtiresmodel", list(15)},
    {"dbtirestype", list(38)},
    {"dbtiresdealer", partners(Dealer)},
    {"tiremounttechnician", people(Technician)},
    {"tiredismounttechnician", people(Technician)},
    {"tiremountgarage", partners(Garage)},
    {"tiredismountgarage", partners(Garage)},
    {"dbtiresaccount", list(44)},
};
constexpr ComboFill peopleLists[] = {
    {"dbpeopledepartment", list(5)}, {"dbpeoplepartner", partners()}, {"dbpeoplegroup", list(13)},
    {"dbpeoplesite", sites},         {"dbpeopleaccount", list(44)},
};
constexpr ComboFill trainingLists[] = {
    {"dbtrainingtype", list(32)},
    {"dbtrainingstatus", list(33)},
    {"dbtrainingresult", list(34)},
    {"dbtrainingvehgroup", list(13)},
};
constexpr ComboFill penaltyLists[] = {
    {"dbpenaltytype", list(35)},
    {"dbpenaltyvehicle", vehicles},
};
constexpr ComboFill contactLists[] = {
    {"dbcontactothertype", list(10)},
    {"dbcontactsite", sites},
};
constexpr ComboFill documentLists[] = {
    {"dbdocumenttype", list(7)},
    {"dbdocumentvehicle", vehicles},
    {"dbdocumentperson", people(Employee)},
};
constexpr ComboFill noteLists[] = {{"dbnotereportedby", people(), true}};
constexpr ComboFill expenseLists[] = {
    {"dbexpensetype", list(9)},
    {"dbexpensedriver", people(Driver)},
    {"dbexpensepaidto", partners()},
    {"dbexpenseaccount", list(44)},
};
constexpr ComboFill incomeLists[] = {
    {"dbincometype", list(23)},
    {"dbincomecustomer", partners(Customer)},
    {"dbincomeaccount", list(44)},
};
constexpr ComboFill accidentLists[] = {
    {"dbaccidentdriver", people(Driver)},
    {"dbaccidenttype", list(6)},
    {"dbaccidentaccount", list(44)},
};
constexpr ComboFill breakdownLists[] = {
    {"dbbreakdowntype", list(8)},
    {"dbbreakdowndriver", people(Driver)},
    {"dbbreakdownaccount", list(44)},
};
constexpr ComboFill serviceLists[] = {
    {"dbservicetechnician", people(Technician)},
    {"dbservicegarage", partners(Garage)},
    {"dbserviceaccount", list(44)},
    {"dbservicesymptom", list(46)},
    {"dbservicecause", list(47)},
};
constexpr ComboFill serviceItemLists[] = {
    {"dbserviceitemcategory", list(28)},
    {"dbserviceitemgroup", list(45)},
};
constexpr ComboFill workOrderLists[] = {
    {"dbworequestedby", people()},
    {"dbwotechnician", people(Technician)},
    {"dbwovendor", partners(Garage)},
    {"dbwoaccount", list(44)},
};
constexpr ComboFill partLists[] = {
    {"dbpartmeasure", list(14)},
    {"dbpartmanufacturer", partners(Manufacturer)},
    {"dbpartdealer", partners(Dealer)},
    {"dbpartvehicle", vehicles},
    {"dbpartsite", sites},
};
constexpr ComboFill partInventoryLists[] = {{"dbpartlocation", list(27), true}};
constexpr ComboFill purchaseOrderLists[] = {
    {"dbpopurchaser", people(Purchaser)},
    {"dbposupplier", partners(Dealer)},
    {"dbpostatus", list(26)},
    {"dbposite", sites},
    {"dbpoaccount", list(44)},
};

constexpr LoaderDef loaders[] = {
    {"LoadVehicleLists", vehicleLists},
    {"LoadLicenseLists", licenseLists},
    {"LoadPictureLists", pictureLists},
    {"LoadWarrantyLists", warrantyLists},
    {"LoadFuelLists", fuelLists},
    {"LoadTripLists", tripLists},
    {"LoadTravelOrderLists", travelOrderLists},
    {"LoadFleetLists", fleetLists},
    {"LoadConsumptionLists", consumptionLists},
    {"LoadSiteLists", siteLists},
    {"LoadTransactionLists", transactionLists},
    {"LoadTireLists", tireLists},
    {"LoadTiresLists", tiresLists},
    {"LoadPeopleLists", peopleLists},
    {"LoadTrainingLists", trainingLists},
    {"LoadPenaltyLists", penaltyLists},
    {"LoadContactLists", contactLists},
    {"LoadDocumentLists", documentLists},
    {"LoadNoteLists", noteLists},
    {"LoadExpenseLists", expenseLists},
    {"LoadIncomeLists", incomeLists},
    {"LoadAccidentLists", accidentLists},
    {"LoadBreakdownLists", breakdownLists},
    {"LoadServiceLists", serviceLists},
    {"LoadServiceItemLists", serviceItemLists},
    {"LoadWorkOrderLists", workOrderLists},
    {"LoadPartLists", partLists},
    {"LoadPartInventoryLists", partInventoryLists},
    {"LoadPurchaseOrderLists", purchaseOrderLists},
};

// Flag bit -> its BOOLEAN column; the only column names that enter the SQL.
struct RoleColumn {
    std::uint8_t bit;
    const char* column;
};
constexpr RoleColumn peopleRoleColumns[] = {
    {Driver, "DRIVER"},
    {Technician, "TECHNICIAN"},
    {Employee, "EMPLOYEE"},
    {Purchaser, "PURCHASER"},
};
constexpr RoleColumn partnerRoleColumns[] = {
    {Dealer, "DEALER"},
    {Garage, "GARAGE"},
    {Manufacturer, "MANUFACTURER"},
    {Customer, "CUSTOMER"},
    {PetrolStation, "PETROLSTATION"},
    {TripPartner, "TRIP"},
};

// " AND (A OR B)" for the flags set in `roles`; empty for none.
QString roleCondition(std::uint8_t roles, std::span<const RoleColumn> columns) {
    QStringList terms;
    for (const RoleColumn& c : columns)
        if (roles & c.bit)
            terms << QString::fromLatin1(c.column);
    if (terms.isEmpty())
        return {};
    return QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QStringList column0(Statement& st) {
    QStringList items;
    while (st.step())
        items << st.value(0).toString();
    return items;
}

QStringList readPeople(Connection& db, std::uint8_t roles) {
    Statement st =
        db.prepare(QStringLiteral("SELECT FULLNAME FROM PEOPLE WHERE ACTIVE") +
                   roleCondition(roles, peopleRoleColumns) + QStringLiteral(" ORDER BY ID"));
    return column0(st);
}

QStringList readPartners(Connection& db, std::uint8_t roles) {
    Statement st =
        db.prepare(QStringLiteral("SELECT NAME FROM PARTNER WHERE ACTIVE") +
                   roleCondition(roles, partnerRoleColumns) + QStringLiteral(" ORDER BY ID"));
    return column0(st);
}

QStringList readSites(Connection& db) {
    Statement st = db.prepare(QStringLiteral("SELECT NAME FROM SITE WHERE ACTIVE ORDER BY ID"));
    return column0(st);
}

QStringList readVehicles(Connection& db, const QString& site) {
    Statement st =
        db.prepare(QStringLiteral("SELECT IDNAME FROM VEHICLE WHERE ACTIVE AND (?1 = '' OR "
                                  "IFNULL(SITE, '') = '' OR SITE = ?1) ORDER BY ID"));
    st.bind(1, Value(site));
    return column0(st);
}

QStringList readOpenTrips(Connection& db, const FormatSettings& formats) {
    Statement st = db.prepare(QStringLiteral(
        "SELECT TRIPID, NAME, DATEFROM FROM TRIP WHERE CLOSED IS NOT TRUE ORDER BY ID"));
    QStringList items;
    while (st.step()) {
        const QString stored = st.value(2).toString();
        const QDate date = QDate::fromString(stored, Qt::ISODate);
        const QString dateText = date.isValid() ? DateToStr(date, formats) : stored;
        items << st.value(0).toString() + QLatin1Char('-') + st.value(1).toString() +
                     QLatin1Char('-') + dateText;
    }
    return items;
}

QStringList readFuelTypes(Connection& db, const QString& vehicle) {
    Statement st =
        db.prepare(QStringLiteral("SELECT FUELTYPE1, FUELTYPE2 FROM VEHICLE WHERE IDNAME = ?"));
    st.bind(1, Value(vehicle));
    QStringList items;
    if (st.step())
        for (int column = 0; column < 2; ++column) {
            const QString fuel = st.value(column).toString();
            if (!fuel.isEmpty())
                items << fuel;
        }
    return items;
}

QStringList read(Connection& db, const Source& source, const LoaderContext& ctx) {
    switch (source.kind) {
    case SourceKind::List:
        return lookuplists::activeValues(db, source.listType);
    case SourceKind::People:
        return readPeople(db, source.roles);
    case SourceKind::Partners:
        return readPartners(db, source.roles);
    case SourceKind::Sites:
        return readSites(db);
    case SourceKind::Vehicles:
        return readVehicles(db, ctx.site);
    case SourceKind::OpenTrips:
        return readOpenTrips(db, ctx.formats);
    case SourceKind::VehicleFuelTypes:
        return readFuelTypes(db, ctx.vehicle);
    }
    return {};
}

bool sameSource(const Source& a, const Source& b) {
    return a.kind == b.kind && a.listType == b.listType && a.roles == b.roles;
}

} // namespace

std::span<const LoaderDef> allLoaders() {
    return loaders;
}

const LoaderDef* findLoader(QStringView name) {
    for (const LoaderDef& loader : loaders)
        if (name == QLatin1StringView(loader.name))
            return &loader;
    return nullptr;
}

LoaderItems runLoader(Connection& db, const QString& loaderName, const LoaderContext& ctx) {
    const LoaderDef* loader = findLoader(loaderName);
    if (!loader)
        throw EInvalidOperation(QStringLiteral("Unknown list loader \"%1\"").arg(loaderName));
    LoaderItems items;
    // Combo boxes of one loader often share a source: read each source once.
    QList<std::pair<Source, QStringList>> fetched;
    for (const ComboFill& fill : loader->combos) {
        auto it = std::find_if(fetched.begin(), fetched.end(), [&](const auto& done) {
            return sameSource(done.first, fill.source);
        });
        if (it == fetched.end())
            it = fetched.insert(fetched.end(), {fill.source, read(db, fill.source, ctx)});
        QStringList values = it->second;
        if (fill.sorted)
            std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
                return QString::compare(a, b, Qt::CaseInsensitive) < 0;
            });
        items.insert(QString::fromLatin1(fill.combo), values);
    }
    return items;
}

} // namespace listloaders
