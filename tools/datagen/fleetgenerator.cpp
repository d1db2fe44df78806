#include "fleetgenerator.h"

#include "core/exceptions.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/transaction.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

// ---- deterministic randomness ----------------------------------------------

// splitmix64: tiny, fast, and the same numbers on every platform (the
// distributions of <random> are not).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // 0 <= result < n
    int below(int n) {
        return static_cast<int>(((next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
    }
    // lo <= result <= hi
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53;
    }
    bool chance(double p) { return uniform(0, 1) < p; }
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

private:
    std::uint64_t state_;
};

double round2(double v) {
    return std::round(v * 100) / 100;
}

// ---- dates -----------------------------------------------------------------

// Days since 1970-01-01 from a civil date and back (proleptic Gregorian).
constexpr int daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

Civil civilFromDays(int z) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp + (mp < 10 ? 3 : -9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

// 'YYYY-MM-DD' texts, made once per day.
class Dates {
public:
    QString date(int day) {
        if (day < kFirst)
            throw EConvertError(QStringLiteral("date before 1950"));
        const auto i = static_cast<std::size_t>(day - kFirst);
        if (i >= texts_.size())
            texts_.resize(i + 1);
        if (texts_[i].isEmpty()) {
            const Civil c = civilFromDays(day);
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
            texts_[i] = QString::fromLatin1(text);
        }
        return texts_[i];
    }
    // 'YYYY-MM-DD HH:MM:SS'
    QString stamp(int day, int second) {
        char time[16];
        std::snprintf(time, sizeof time, " %02d:%02d:%02d", second / 3600, second / 60 % 60,
                      second % 60);
        return date(day) + QLatin1String(time);
    }

private:
    static constexpr int kFirst = daysFromCivil(1950, 1, 1);
    std::vector<QString> texts_;
};

// ---- writing rows ------------------------------------------------------------

// One prepared INSERT of the named columns, bound afresh for every row.
class Inserter {
public:
    Inserter(Connection& db, const char* table, std::initializer_list<const char*> columns)
        : statement_(db.prepare(sql(table, columns))), columns_(columns.size()) {}

    void insert(std::initializer_list<Value> values) {
        if (values.size() != columns_)
            throw EDatabaseError(QStringLiteral("%1 values for %2 columns")
                                     .arg(values.size())
                                     .arg(columns_));
        int index = 0;
        for (const Value& v : values)
            statement_.bind(++index, v);
        statement_.step();
        statement_.reset();
        ++rows_;
    }
    std::int64_t rows() const { return rows_; }

private:
    static QString sql(const char* table, std::initializer_list<const char*> columns) {
        QStringList names;
        for (const char* c : columns)
            names << QLatin1Char('"') + QLatin1String(c) + QLatin1Char('"');
        return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
            .arg(QLatin1String(table), names.join(QLatin1Char(',')),
                 QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    }

    Statement statement_;
    std::size_t columns_;
    std::int64_t rows_ = 0;
};

// ---- the fleet ---------------------------------------------------------------

// Lookup values by list number. VALUE is unique over all lists.
struct ListValue {
    int type;
    const char* value;
};

constexpr ListValue kListValues[] = {
    {1, "Car"},
    {1, "Van"},
    {1, "Truck"},
    {2, "Passenger"},
    {2, "Commercial"},
    {3, "In service"},
    {3, "Under repair"},
    {4, "Diesel"},
    {4, "Petrol"},
    {4, "LPG"},
    {4, "Electricity"},
    {5, "Sales"},
    {5, "Logistics"},
    {5, "Field service"},
    {5, "Management"},
    {9, "Parking"},
    {9, "Toll"},
    {9, "Car wash"},
    {9, "Registration"},
    {9, "Fine"},
    {9, "Accessories"},
    {13, "Pool North"},
    {13, "Pool South"},
    {13, "Pool East"},
    {13, "Pool West"},
    {17, "Shell"},
    {17, "BP"},
    {17, "OMV"},
    {17, "Total"},
    {17, "Esso"},
    {17, "Aral"},
    {18, "km"},
    {19, "l"},
    {19, "kWh"},
    {20, "Standard"},
    {20, "Premium"},
    {21, "Headquarters"},
    {21, "Branch office"},
    {37, "Normal"},
    {37, "Dynamic"},
    {37, "Economical"},
    {38, "Summer tires"},
    {38, "Winter tires"},
    {38, "All-season tires"},
    {39, "Depot"},
    {39, "Office"},
    {44, "6100 Fuel"},
    {44, "6200 Maintenance"},
    {44, "6300 Vehicle costs"},
    {45, "Engine"},
    {45, "Brakes"},
    {45, "Tires and wheels"},
    {45, "Body"},
    {45, "Electrical"},
    {46, "Noise"},
    {46, "Warning light"},
    {46, "Vibration"},
    {46, "Leak"},
    {47, "Wear"},
    {47, "Damage"},
    {47, "Defect"},
};

std::vector<QString> listOf(int type) {
    std::vector<QString> values;
    for (const ListValue& v : kListValues) {
        if (v.type == type)
            values.push_back(QLatin1String(v.value));
    }
    return values;
}

enum Fuel { Diesel, Petrol, Lpg, Electricity };
const char* const kFuelNames[] = {"Diesel", "Petrol", "LPG", "Electricity"};
constexpr double kFuelPrice[] = {1.45, 1.55, 0.75, 0.35}; // per unit at the start
constexpr double kCo2PerUnit[] = {2.65, 2.37, 1.66, 0.0}; // kg

struct Model {
    const char* maker;
    const char* model;
    const char* type;
    const char* category;
    Fuel fuel1;
    int fuels;          // 2: runs on LPG as well
    double consumption; // units per 100 km
    int tank;
};

constexpr std::array<Model, 10> kModels{{
    {"Volkswagen", "Golf", "Car", "Passenger", Diesel, 1, 5.2, 50},
    {"Volkswagen", "Transporter", "Van", "Commercial", Diesel, 1, 8.4, 70},
    {"Ford", "Focus", "Car", "Passenger", Petrol, 1, 6.4, 52},
    {"Ford", "Transit", "Van", "Commercial", Diesel, 1, 9.1, 80},
    {"Skoda", "Octavia", "Car", "Passenger", Petrol, 2, 6.8, 50},
    {"Toyota", "Corolla", "Car", "Passenger", Petrol, 1, 5.0, 43},
    {"Renault", "Master", "Van", "Commercial", Diesel, 1, 9.8, 80},
    {"Mercedes-Benz", "Actros", "Truck", "Commercial", Diesel, 1, 28.0, 400},
    {"Tesla", "Model 3", "Car", "Passenger", Electricity, 1, 16.0, 60},
    {"Nissan", "Leaf", "Car", "Passenger", Electricity, 1, 17.5, 40},
}};

constexpr std::array<const char*, 24> kFirstNames{
    "Anna",  "Ben",    "Clara",  "David",  "Eva",   "Felix", "Greta", "Hugo",
    "Ida",   "Jonas",  "Karin",  "Lukas",  "Maria", "Noah",  "Olga",  "Paul",
    "Rita",  "Stefan", "Tanja",  "Uwe",    "Vera",  "Walter", "Yvonne", "Zoran"};
constexpr std::array<const char*, 24> kLastNames{
    "Adler",  "Berger", "Conrad", "Dietz",  "Engel",   "Fischer", "Graf",    "Hahn",
    "Iske",   "Jung",   "Keller", "Lang",   "Moser",   "Novak",   "Ott",     "Peters",
    "Roth",   "Schulz", "Thiel",  "Ulrich", "Vogel",   "Weber",   "Zander",  "Brandt"};
constexpr std::array<const char*, 6> kCities{"Linz", "Graz", "Salzburg", "Wels", "Steyr", "Krems"};

struct ServiceKind {
    const char* type; // SERVICE.TYPE: 1 maintenance, 2 repair, 3 other, 4 recall, 5 warranty
    std::array<const char*, 4> names;
    double parts, labor; // typical costs
};

constexpr ServiceKind kServiceKinds[] = {
    {"1", {"Oil change", "Annual service", "Inspection", "Brake fluid change"}, 120, 90},
    {"2", {"Brake pads replaced", "Battery replaced", "Exhaust repair", "Windscreen repair"},
     260, 180},
    {"3", {"Wheel alignment", "Tire change", "Air conditioning check", "Headlight adjustment"},
     40, 60},
    {"4", {"Recall: airbag", "Recall: software", "Recall: fuel pump", "Recall: seat belt"}, 0, 0},
    {"5", {"Warranty: gearbox", "Warranty: sensor", "Warranty: injector", "Warranty: pump"}, 0, 0},
};

struct ExpenseKind {
    const char* type; // list 9
    double low, high; // net amount
    bool atStation;   // paid to a fuel station
};

constexpr std::array<ExpenseKind, 6> kExpenseKinds{{
    {"Parking", 2, 30, true},
    {"Toll", 3, 50, true},
    {"Car wash", 8, 25, true},
    {"Registration", 100, 400, false},
    {"Fine", 20, 150, false},
    {"Accessories", 10, 200, false},
}};

const QString kAdmin = QStringLiteral("admin");

struct VehicleState {
    QString id;
    const Model* model;
    QString driver;
    QString garage;
    std::array<int, 3> stations;
    int day;         // of the last event
    double odometer; // at the last event
    double kmPerDay;
    // per fuel slot
    std::array<double, 2> lastFillOdometer;
    std::array<double, 2> distanceSinceFull;
    std::array<double, 2> quantitySinceFull;
};

class Generator {
public:
    Generator(Connection& db, const FleetOptions& options)
        : db_(db), random_(options.seed), vehicleCount_(std::max(1, options.vehicles)) {}

    FleetCounts run();

private:
    QString stamp(int day) { return dates_.stamp(day, random_.between(6 * 3600, 20 * 3600)); }
    QString number(char prefix, int digits) {
        return QLatin1Char(prefix) +
               QString::number(random_.below(1'000'000'000)).rightJustified(digits, u'0', true);
    }
    const QString& anyOf(const std::vector<QString>& items) {
        return items[static_cast<std::size_t>(random_.below(static_cast<int>(items.size())))];
    }

    std::int64_t writeLists();
    std::int64_t writeSites();
    std::int64_t writePartners();
    std::int64_t writePeople();
    std::int64_t writeVehicles();
    void writeHistory(FleetCounts& counts);

    void fillUp(Inserter& fuel, Inserter& odo, VehicleState& v, int gap);
    void service(Inserter& services, Inserter& odo, VehicleState& v);
    void expense(Inserter& expenses, Inserter& odo, VehicleState& v);

    Connection& db_;
    Random random_;
    Dates dates_;
    int vehicleCount_;
    int firstDay_ = daysFromCivil(2016, 1, 1);

    const std::vector<QString> brands_ = listOf(17);
    const std::vector<QString> vehicleGroups_ = listOf(13);
    const std::vector<QString> taskGroups_ = listOf(45);
    const std::vector<QString> symptoms_ = listOf(46);
    const std::vector<QString> causes_ = listOf(47);
    std::vector<QString> sites_;
    std::vector<QString> stations_; // fuel stations, station i sells brand i % brands
    std::vector<QString> garages_;
    std::vector<QString> drivers_;
    std::vector<QString> technicians_;
    std::vector<VehicleState> vehicles_;
};

FleetCounts Generator::run() {
    FleetCounts counts;
    counts.listValues = writeLists();
    counts.sites = writeSites();
    counts.partners = writePartners();
    counts.people = writePeople();
    counts.vehicles = writeVehicles();
    writeHistory(counts);
    return counts;
}

std::int64_t Generator::writeLists() {
    Inserter list(db_, "LIST", {"TYPE", "VALUE", "ACTIVE"});
    for (const ListValue& v : kListValues)
        list.insert({QString::number(v.type), v.value, 1});
    return list.rows();
}

std::int64_t Generator::writeSites() {
    Inserter site(db_, "SITE", {"NAME", "TYPE", "ACTIVE", "CREATEDBY", "CREATEDON"});
    const int count = std::max(2, vehicleCount_ / 40);
    for (int i = 0; i < count; ++i) {
        sites_.push_back(QStringLiteral("Depot %1").arg(i + 1, 2, 10, QLatin1Char('0')));
        site.insert({sites_.back(), i == 0 ? "Office" : "Depot", 1, kAdmin, stamp(firstDay_ - 30)});
    }
    return site.rows();
}

std::int64_t Generator::writePartners() {
    Inserter partner(db_, "PARTNER",
                     {"CODE", "COMPANY", "NAME", "PETROLSTATION", "GARAGE", "DEALER", "COUNTRY",
                      "CITY", "ADDRESS", "PHONE", "ACTIVE", "CREATEDBY", "CREATEDON"});
    const auto add = [&](const QString& name, const QString& company, int station, int garage,
                         int dealer) {
        partner.insert({QStringLiteral("P%1").arg(partner.rows() + 1, 4, 10, QLatin1Char('0')),
                        company, name, station, garage, dealer, "Austria",
                        random_.pick(kCities),
                        QStringLiteral("Main Street %1").arg(random_.between(1, 200)),
                        number('+', 9), 1, kAdmin, stamp(firstDay_ - 30)});
    };
    const int stations = std::max(8, vehicleCount_ / 5);
    for (int i = 0; i < stations; ++i) {
        const QString& brand = brands_[std::size_t(i) % brands_.size()];
        stations_.push_back(
            QStringLiteral("%1 Station %2").arg(brand).arg(i + 1, 3, 10, QLatin1Char('0')));
        add(stations_.back(), brand, 1, 0, 0);
    }
    const int garages = std::max(4, vehicleCount_ / 16);
    for (int i = 0; i < garages; ++i) {
        garages_.push_back(QStringLiteral("Garage %1").arg(i + 1, 2, 10, QLatin1Char('0')));
        add(garages_.back(), garages_.back() + QStringLiteral(" Ltd"), 0, 1, 0);
    }
    const int dealers = std::max(2, vehicleCount_ / 40);
    for (int i = 0; i < dealers; ++i) {
        const QString name = QStringLiteral("Dealer %1").arg(i + 1, 2, 10, QLatin1Char('0'));
        add(name, name + QStringLiteral(" GmbH"), 0, 0, 1);
    }
    return partner.rows();
}

std::int64_t Generator::writePeople() {
    Inserter people(db_, "PEOPLE",
                    {"USERID", "FULLNAME", "LASTNAME", "FIRSTNAME", "BIRTHDATE", "DEPARTMENT",
                     "DRIVER", "TECHNICIAN", "EMPLOYEE", "RETAILER", "CUSTOMER", "CONTACT",
                     "PURCHASER", "HIRESTART", "PHONE", "EMAIL", "COUNTRY", "CITY", "LICENCEID",
                     "ACTIVE", "CREATEDBY", "CREATEDON", "SITE"});
    const int drivers = std::max(3, vehicleCount_ + vehicleCount_ / 2);
    const int technicians = std::max(5, vehicleCount_ / 10);
    constexpr int kNames = static_cast<int>(kFirstNames.size() * kLastNames.size());
    for (int i = 0; i < drivers + technicians; ++i) {
        const bool driver = i < drivers;
        const QString first = QLatin1String(kFirstNames[std::size_t(i) % kFirstNames.size()]);
        const QString last = QLatin1String(
            kLastNames[std::size_t(i) / kFirstNames.size() % kLastNames.size()]);
        QString full = first + QLatin1Char(' ') + last;
        if (i >= kNames)
            full += QStringLiteral(" %1").arg(i / kNames + 1);
        const int born = daysFromCivil(random_.between(1960, 2000), 1, 1) + random_.below(365);
        (driver ? drivers_ : technicians_).push_back(full);
        people.insert({QStringLiteral("P%1").arg(i + 1, 5, 10, QLatin1Char('0')), full, last,
                       first, dates_.date(born),
                       driver ? "Logistics" : "Field service", driver ? 1 : 0, driver ? 0 : 1, 1,
                       0, 0, 0, 0, dates_.date(firstDay_ - random_.between(30, 3000)),
                       number('+', 9), (first + QLatin1Char('.') + last).toLower() +
                                           QString::number(i) + QStringLiteral("@example.com"),
                       "Austria", random_.pick(kCities),
                       driver ? Value(number('L', 8)) : Value(), 1, kAdmin,
                       stamp(firstDay_ - 30), sites_[std::size_t(i) % sites_.size()]});
    }
    return people.rows();
}

std::int64_t Generator::writeVehicles() {
    Inserter vehicle(
        db_, "VEHICLE",
        {"IDNAME", "YEAR", "MAKER", "MODEL", "VIN", "TYPE", "CATEGORY", "GROUP", "STATUS",
         "ACTIVE", "LOCATION", "PLATE", "FUELTYPE1", "FUELTYPE2", "DISTANCEUNIT", "QUANTITYUNIT1",
         "QUANTITYUNIT2", "CONSUMPTION", "PURCHASEDATE", "PURCHASEODOMETER", "PURCHASEPRICE",
         "DRIVER", "FUELTANK", "CREATEDBY", "CREATEDON", "SITE"});
    static const char kVinLetters[] = "ABCDEFGHJKLMNPRSTUVWXYZ0123456789";
    for (int i = 0; i < vehicleCount_; ++i) {
        VehicleState v;
        v.id = QStringLiteral("VH-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        v.model = &kModels[static_cast<std::size_t>(random_.below(int(kModels.size())))];
        v.driver = drivers_[static_cast<std::size_t>(i) % drivers_.size()];
        v.garage = anyOf(garages_);
        for (int& s : v.stations)
            s = random_.below(static_cast<int>(stations_.size()));
        v.day = firstDay_ + random_.below(365);
        v.odometer = random_.chance(0.2) ? random_.between(5000, 60000) : random_.between(0, 50);
        v.kmPerDay = v.model->fuel1 == Electricity ? random_.uniform(30, 80)
                                                   : random_.uniform(40, 120);
        v.lastFillOdometer = {v.odometer, v.odometer};
        v.distanceSinceFull = {0, 0};
        v.quantitySinceFull = {0, 0};

        QString vin;
        for (int c = 0; c < 17; ++c)
            vin += QLatin1Char(kVinLetters[random_.below(int(sizeof kVinLetters) - 1)]);
        const Model& m = *v.model;
        const bool electric = m.fuel1 == Electricity;
        vehicle.insert(
            {v.id, civilFromDays(v.day).year - random_.below(2), m.maker, m.model, vin, m.type,
             m.category, vehicleGroups_[std::size_t(i) % vehicleGroups_.size()], "In service", 1,
             i % 5 == 0 ? "Branch office" : "Headquarters",
             QStringLiteral("FL %1 %2").arg(i + 1).arg(QLatin1Char(char('A' + i % 26))),
             kFuelNames[m.fuel1], m.fuels == 2 ? Value(kFuelNames[Lpg]) : Value(), "km",
             electric ? "kWh" : "l", m.fuels == 2 ? Value("l") : Value(), 2,
             dates_.date(v.day), v.odometer, random_.between(18, 90) * 1000, v.driver,
             QString::number(m.tank), kAdmin, stamp(v.day), sites_[std::size_t(i) % sites_.size()]});
        vehicles_.push_back(std::move(v));
    }
    return vehicle.rows();
}

// Round by round, every vehicle fills up once, about every third day; between
// fill-ups comes a service, an expense or a reading typed in by hand. Every
// row with an odometer also lands in ODOREADING, as the pages register it.
void Generator::writeHistory(FleetCounts& counts) {
    Inserter fuel(db_, "FUEL",
                  {"VEHICLEID",   "DRIVER",     "FUELTYPE",    "BRAND",        "PRODUCT",
                   "DATE",        "DEALER",     "ODOMETER",    "MILEAGE",      "QUANTITY",
                   "UNITPRICE",   "COST",       "FULL",        "CONSUMPTION",  "REFERENCE",
                   "NOTE",        "CREATEDBY",  "CREATEDON",   "MODIFIEDBY",   "MODIFIEDON",
                   "DISTANCEPERUNIT", "DRIVINGSTYLE", "TIRETYPE", "AIRCONDITION", "WINTERUSAGE",
                   "INSTRUCTOR",  "MISSED",     "BUSINESS",    "FROMSTOCK",    "STOCKOK",
                   "ACCOUNT",     "CO2AVERAGE", "CO2WEIGTH"});
    Inserter services(db_, "SERVICE",
                      {"VEHICLEID",   "DATE",        "NAME",       "TYPE",      "ODOMETER",
                       "REFERENCE",   "GARAGE",      "TECHNICIAN", "PARTCOST",  "MATERIALCOST",
                       "LABORCOST",   "OTHERCOST",   "TOTALCOST",  "DUEDATE",   "DUEODOMETER",
                       "CLOSED",      "CLOSEDATE",   "CREATEDBY",  "CREATEDON", "DISCOUNT",
                       "TAXPERCENT",  "TAX",         "INWARRANTY", "TAXABLE1",  "TAXABLE2",
                       "TAXABLE3",    "TAXABLE4",    "TAXABLE5",   "ACCOUNT",   "GROUP",
                       "SYMPTOM",     "CAUSE",       "UNPLANNED"});
    Inserter expenses(db_, "EXPENSE",
                      {"DATE", "VEHICLEID", "ODOMETER", "NAME", "PAIDTO", "DRIVER", "NET", "TAX",
                       "DISCOUNT", "TOTAL", "TYPE", "REFERENCE", "CLOSED", "MID", "CREATEDBY",
                       "CREATEDON", "BUSINESS", "TAXABLE1", "TAXABLE2", "ACCOUNT", "UNPLANNED"});
    Inserter odo(db_, "ODOREADING",
                 {"VEHICLEID", "ODOMETER", "DATE", "SOURCE", "CREATEDBY", "CREATEDON"});

    for (int round = 0; round < kFuelPerVehicle; ++round) {
        for (VehicleState& v : vehicles_) {
            fillUp(fuel, odo, v, round == 0 ? 1 : random_.between(2, 4));
            switch (round % 4) {
            case 1:
                service(services, odo, v);
                break;
            case 3:
                v.odometer += random_.between(1, 20);
                odo.insert({v.id, v.odometer, dates_.date(v.day), "User input", kAdmin,
                            stamp(v.day)});
                break;
            default:
                expense(expenses, odo, v);
            }
        }
    }
    counts.fuel = fuel.rows();
    counts.services = services.rows();
    counts.expenses = expenses.rows();
    counts.odoReadings = odo.rows();
}

void Generator::fillUp(Inserter& fuel, Inserter& odo, VehicleState& v, int gap) {
    const Model& m = *v.model;
    v.day += gap;
    v.odometer += std::round(v.kmPerDay * gap * random_.uniform(0.7, 1.3));
    const std::size_t slot = m.fuels == 2 && random_.chance(0.7) ? 1 : 0;
    const Fuel type = slot == 1 ? Lpg : m.fuel1;

    const double mileage = v.odometer - v.lastFillOdometer[slot];
    v.lastFillOdometer[slot] = v.odometer;
    const bool full = random_.chance(0.95);
    const double perHundred = m.consumption * (type == Lpg ? 1.25 : 1.0);
    double quantity = round2(mileage * perHundred / 100 * random_.uniform(0.9, 1.1));
    if (!full)
        quantity = round2(quantity * 0.5);
    v.distanceSinceFull[slot] += mileage;
    v.quantitySinceFull[slot] += quantity;

    Value consumption, distancePerUnit, co2Average;
    if (full && v.distanceSinceFull[slot] > 0 && v.quantitySinceFull[slot] > 0) {
        const double lPer100 = v.quantitySinceFull[slot] / v.distanceSinceFull[slot] * 100;
        consumption = round2(lPer100);
        distancePerUnit = round2(v.distanceSinceFull[slot] / v.quantitySinceFull[slot]);
        co2Average = round2(lPer100 * kCo2PerUnit[type] * 10);
        v.distanceSinceFull[slot] = v.quantitySinceFull[slot] = 0;
    }
    const double years = (v.day - firstDay_) / 365.0;
    const double unitPrice =
        std::round(kFuelPrice[type] * (1 + 0.03 * years) * random_.uniform(0.97, 1.03) * 1000) /
        1000;
    const int station = random_.chance(0.85)
                            ? v.stations[static_cast<std::size_t>(random_.below(3))]
                            : random_.below(static_cast<int>(stations_.size()));
    const int month = civilFromDays(v.day).month;
    const bool winter = month <= 3 || month >= 11;
    const bool modified = random_.chance(0.1);

    fuel.insert(
        {v.id, random_.chance(0.85) ? v.driver : anyOf(drivers_), kFuelNames[type],
         brands_[std::size_t(station) % brands_.size()], random_.chance(0.2) ? "Premium" : "Standard",
         dates_.date(v.day), stations_[std::size_t(station)], v.odometer, mileage, quantity,
         unitPrice, round2(quantity * unitPrice), full ? 1 : 0, consumption, number('R', 9),
         random_.chance(0.02) ? Value("Receipt lost, amount from the card statement") : Value(),
         kAdmin, stamp(v.day), modified ? Value(kAdmin) : Value(),
         modified ? Value(stamp(v.day + random_.between(1, 30))) : Value(), distancePerUnit,
         random_.chance(0.3) ? Value(random_.chance(0.5) ? "Normal" : "Economical") : Value(),
         winter ? "Winter tires" : "Summer tires", month >= 6 && month <= 8 ? 1 : 0,
         winter ? 1 : 0, 0, 0, random_.chance(0.7) ? 1 : 0, 0, 0, "6100 Fuel", co2Average,
         round2(quantity * kCo2PerUnit[type])});
    odo.insert({v.id, v.odometer, dates_.date(v.day), "Fuel", kAdmin, stamp(v.day)});
}

void Generator::service(Inserter& services, Inserter& odo, VehicleState& v) {
    const double roll = random_.uniform(0, 1);
    const std::size_t kind = roll < 0.70 ? 0 : roll < 0.90 ? 1 : roll < 0.97 ? 2 : roll < 0.985 ? 3
                                                                                                : 4;
    const ServiceKind& k = kServiceKinds[kind];
    v.odometer += random_.between(1, 20);
    const double parts = round2(k.parts * random_.uniform(0.5, 1.5));
    const double material = round2(parts * random_.uniform(0, 0.2));
    const double labor = round2(k.labor * random_.uniform(0.5, 1.5));
    const double other = random_.chance(0.1) ? round2(random_.uniform(5, 50)) : 0.0;
    const double net = parts + material + labor + other;
    const double tax = round2(net * 0.2);
    const bool repair = kind == 1;
    const bool planned = kind == 0;

    services.insert(
        {v.id, dates_.date(v.day), random_.pick(k.names), k.type, v.odometer, number('S', 9),
         random_.chance(0.8) ? v.garage : anyOf(garages_), anyOf(technicians_), parts, material,
         labor, other, round2(net + tax), planned ? Value(dates_.date(v.day + 365)) : Value(),
         planned ? Value(v.odometer + 15000) : Value(), 1, dates_.date(v.day), kAdmin,
         stamp(v.day), 0.0, 20.0, tax, kind == 4 ? 1 : 0, 1, 1, 1, 1, 0, "6200 Maintenance",
         anyOf(taskGroups_), repair ? Value(anyOf(symptoms_)) : Value(),
         repair ? Value(anyOf(causes_)) : Value(),
         repair ? 1 : 0});
    odo.insert({v.id, v.odometer, dates_.date(v.day), "Service", kAdmin, stamp(v.day)});
}

void Generator::expense(Inserter& expenses, Inserter& odo, VehicleState& v) {
    const ExpenseKind& k = random_.pick(kExpenseKinds);
    v.odometer += random_.between(1, 20);
    const double net = round2(random_.uniform(k.low, k.high));
    const double tax = round2(net * 0.2);
    expenses.insert(
        {dates_.date(v.day), v.id, v.odometer, k.type,
         k.atStation ? Value(anyOf(stations_)) : Value(), v.driver, net, tax, 0.0,
         round2(net + tax), k.type, number('E', 9), 1, 5, kAdmin, stamp(v.day),
         random_.chance(0.8) ? 1 : 0, 1, 0, "6300 Vehicle costs", 0});
    odo.insert({v.id, v.odometer, dates_.date(v.day), "Expense", kAdmin, stamp(v.day)});
}

} // namespace

FleetCounts generateFleet(const QString& path, const QString& adminPassword,
                          const FleetOptions& options) {
    createDatabase(path, adminPassword, options.passwordIterations);
    try {
        Connection db;
        db.open(path);
        // Room for the whole transaction in memory, so nothing spills before
        // the commit.
        db.exec(QStringLiteral("pragma cache_size=-262144;"));
        Transaction transaction(db);
        Generator generator(db, options);
        const FleetCounts counts = generator.run();
        transaction.commit();
        return counts;
    } catch (...) {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        throw;
    }
}
