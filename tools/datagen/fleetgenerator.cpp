/*
 * Fills a newly created database with a reproducible vehicle fleet, all in one transaction.
 * Planning comes first: it fixes purchase days backwards from today, so that histories end just
 * before it. Then lists, sites, partners, people and vehicles are written in that order, since
 * later steps pick names that earlier ones left in shared vectors. The history then advances a
 * running state per vehicle (day, odometer, sums since the last full tank), and due items are
 * drawn from where that state ends. Nearly everything comes from one random stream, so an added,
 * removed or reordered draw changes the rows written after it.
 */
#include "fleetgenerator.h"

#include "calendar.h"
#include "dueitems.h"
#include "fleetcatalog.h"
#include "inserter.h"
#include "random.h"

#include "core/clock.h"
#include "core/exceptions.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/transaction.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

using namespace fleet;

// Rounds to two decimals, halves away from zero: 7.126 becomes 712.6, then 713, then 7.13. Money,
// quantities and consumption figures go through it before they are stored.
double round2(double v) {
    return std::round(v * 100) / 100;
}

// Finds the list by its type number and splits its values at '|', so "a|b" gives two entries. An
// unknown type throws; the Generator's members call this while it is being constructed, so a
// missing list stops the run before a row is written.
std::vector<QString> listOf(int type) {
    for (const ListValues& list : kLists) {
        if (list.type == type) {
            const QStringList values = QString::fromLatin1(list.values).split(QLatin1Char('|'));
            return {values.begin(), values.end()};
        }
    }
    throw EConvertError(QStringLiteral("no lookup list %1").arg(type));
}

const QString kAdmin = QStringLiteral("admin");

// Salt of the calendar stream, which spaces the fill-ups: apart from the
// fleet's own.
constexpr std::uint64_t kCalendarSalt = 0x63616c656e646172ULL;

int dayOf(const QDate& date) {
    return daysFromCivil(date.year(), date.month(), date.day());
}

// Days from a vehicle's previous fill-up (or, for the first, its purchase).
int fillUpGap(Random& calendar, int round) {
    // Round 0 takes nothing from the stream and later rounds take one number. planCalendars and
    // writeHistory both depend on this: with the same seed and the same rounds they must arrive at
    // the same sum of gaps.
    return round == 0 ? 1 : calendar.between(2, 4);
}

// The running position of one vehicle. Events change it in place and only forwards, so the day and
// the odometer never fall from one row to the next.
struct VehicleState {
    QString id;
    // Points into the kModels table, which outlives the generator; nothing here owns it.
    const Model* model;
    int purchaseDay;
    QString driver;
    QString garage;
    std::array<int, 3> stations; // where it usually fills up
    // The seed 0 only makes the struct constructible; writeVehicles assigns the stream of the
    // vehicle's planned seed before the first fill-up.
    Random calendar{0};          // the days between its fill-ups
    int day;                     // of the last event
    double odometer;             // at the last event
    double kmPerDay;
    // per fuel: the first and, for LPG cars, the second
    std::array<double, 2> lastFillOdometer;
    // These two sums run from the last fill-up that produced consumption figures. They grow with
    // partial fill-ups and return to zero together.
    std::array<double, 2> distanceSinceFull;
    std::array<double, 2> quantitySinceFull;
};

class Generator {
public:
    // A vehicle count below 1 is raised to 1, so the vectors sized from it are never empty.
    // Without a valid date in the options the system clock decides today, and the rows then depend
    // on the day of the run.
    Generator(Connection& db, const FleetOptions& options)
        : db_(db), random_(options.seed), vehicleCount_(std::max(1, options.vehicles)),
          seed_(options.seed), dueItems_(options.dueItems), neglected_(options.neglected),
          today_(dayOf(options.today.isValid() ? options.today : SystemClock().today())) {
        planCalendars();
    }

    FleetCounts run();

private:
    // Picks a time between 06:00 and 20:00, in seconds of the day. A call uses up a random number,
    // so even a new CREATEDON column shifts what is drawn after it.
    QString stamp(int day) { return dates_.stamp(day, random_.between(6 * 3600, 20 * 3600)); }
    // Pads with zeros on the left and cuts to the given width: 42 with nine digits gives
    // 000000042, while 123456789 with eight keeps 12345678. Nothing prevents the same number from
    // coming up twice.
    QString number(char prefix, int digits) {
        return QLatin1Char(prefix) +
               QString::number(random_.below(1'000'000'000)).rightJustified(digits, u'0', true);
    }
    // The list must not be empty, as the index is not checked. The result refers to the element
    // itself, so it holds only while the vector isn't changed.
    const QString& anyOf(const std::vector<QString>& items) {
        return items[static_cast<std::size_t>(random_.below(static_cast<int>(items.size())))];
    }
    // The width is a minimum: 7 with three digits gives 007, and 1234 stays 1234.
    static QString numbered(const char* prefix, int n, int digits) {
        return QLatin1String(prefix) + QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
    }

    void planCalendars();
    std::int64_t writeLists();
    std::int64_t writeSites();
    std::int64_t writePartners();
    std::int64_t writePeople();
    std::int64_t writeVehicles();
    void writeHistory(FleetCounts& counts);
    void fillUp(VehicleState& v, int gap);
    void service(VehicleState& v);
    void expense(VehicleState& v);
    void odometerReading(const VehicleState& v, const char* source);
    void writeDueItems(FleetCounts& counts);

    Connection& db_;
    Random random_;
    DateTexts dates_;
    int vehicleCount_;
    // Kept beside random_ because the calendar and due-item streams start from the seed itself,
    // not from wherever random_ has got to.
    std::uint64_t seed_;
    bool dueItems_;
    bool neglected_;
    int today_;                                // days since 1970-01-01
    int firstDay_{};                           // the earliest purchase
    // Indexed like purchaseDays_ and vehicles_: entry i belongs to vehicle i, so the three must be
    // filled in the same order.
    std::vector<std::uint64_t> calendarSeeds_; // per vehicle
    std::vector<int> purchaseDays_;            // per vehicle

    const std::vector<QString> brands_ = listOf(17);
    const std::vector<QString> vehicleGroups_ = listOf(13);
    const std::vector<QString> taskGroups_ = listOf(45);
    const std::vector<QString> symptoms_ = listOf(46);
    const std::vector<QString> causes_ = listOf(47);
    std::vector<QString> sites_;
    std::vector<QString> stations_; // station i sells brand i % brands
    std::vector<QString> garages_;
    std::vector<QString> dealers_;
    std::vector<QString> drivers_;
    std::vector<QString> technicians_;
    std::vector<VehicleState> vehicles_;

    // These four stay open for the whole history because their rows alternate. They are declared
    // after db_, which their initialisers use.
    Inserter fuel_{db_, "FUEL"};
    Inserter services_{db_, "SERVICE"};
    Inserter expenses_{db_, "EXPENSE"};
    Inserter odoReadings_{db_, "ODOREADING"};
};

// Every vehicle's fill-ups come from a calendar stream of its own, read
// once here to place its purchase so that its last fill-up falls on one of
// the three days before today, and again as its history is written.
void Generator::planCalendars() {
    Random seeds(seed_ ^ kCalendarSalt);
    for (int i = 0; i < vehicleCount_; ++i) {
        calendarSeeds_.push_back(seeds.next());
        // below(3) gives 0, 1 or 2, so the last fill-up falls one to three days before today.
        const int lastDay = today_ - 1 - seeds.below(3);
        Random calendar(calendarSeeds_.back());
        int span = 0;
        // Adds up the gaps the history will use later. With 1000 rounds, one day for the first and
        // about three for the others, the span is some 3000 days, or a little over eight years.
        for (int round = 0; round < kFuelPerVehicle; ++round)
            span += fillUpGap(calendar, round);
        purchaseDays_.push_back(lastDay - span);
    }
    // Works on at least one entry, as the vehicle count is never below 1. Master data is dated
    // back from this day and fuel prices rise from it.
    firstDay_ = *std::min_element(purchaseDays_.begin(), purchaseDays_.end());
}

// Order matters: people need the sites, vehicles need garages, stations and drivers, and the due
// items need the odometers as the history leaves them.
FleetCounts Generator::run() {
    FleetCounts counts;
    counts.today = dates_.date(today_);
    counts.listValues = writeLists();
    counts.sites = writeSites();
    counts.partners = writePartners();
    counts.people = writePeople();
    counts.vehicles = writeVehicles();
    writeHistory(counts);
    if (dueItems_)
        writeDueItems(counts);
    return counts;
}

std::int64_t Generator::writeLists() {
    Inserter list(db_, "LIST");
    for (const ListValues& l : kLists) {
        for (const QString& value : listOf(l.type))
            list.insert({{"TYPE", QString::number(l.type)}, {"VALUE", value}, {"ACTIVE", 1}});
    }
    return list.rows();
}

std::int64_t Generator::writeSites() {
    Inserter site(db_, "SITE");
    // One site per 40 vehicles but at least two: 200 vehicles give five, 50 still give two.
    const int count = std::max(2, vehicleCount_ / 40);
    for (int i = 0; i < count; ++i) {
        sites_.push_back(numbered("Depot ", i + 1, 2));
        site.insert({{"NAME", sites_.back()},
                     {"TYPE", i == 0 ? "Office" : "Depot"},
                     {"ACTIVE", 1},
                     {"CREATEDBY", kAdmin},
                     {"CREATEDON", stamp(firstDay_ - 30)}});
    }
    return site.rows();
}

std::int64_t Generator::writePartners() {
    Inserter partner(db_, "PARTNER");
    const auto add = [&](const QString& name, const QString& company, int station, int garage,
                         int dealer) {
        // The code is taken from the row count before this insert raises it, so the first partner
        // gets P0001. Values in a braced list are evaluated from left to right, which fixes the
        // order of the random draws; moving a column that draws changes the data.
        partner.insert({{"CODE", numbered("P", static_cast<int>(partner.rows()) + 1, 4)},
                        {"COMPANY", company},
                        {"NAME", name},
                        {"PETROLSTATION", station},
                        {"GARAGE", garage},
                        {"DEALER", dealer},
                        {"COUNTRY", "Austria"},
                        {"CITY", random_.pick(kCities)},
                        {"ADDRESS", QStringLiteral("Main Street %1").arg(random_.between(1, 200))},
                        {"PHONE", number('+', 9)},
                        {"ACTIVE", 1},
                        {"CREATEDBY", kAdmin},
                        {"CREATEDON", stamp(firstDay_ - 30)}});
    };
    const int stations = std::max(8, vehicleCount_ / 5);
    for (int i = 0; i < stations; ++i) {
        // Brands are dealt out in turn by station index. fillUp works out the brand from the index
        // with the same remainder, so both places must change together.
        const QString& brand = brands_[std::size_t(i) % brands_.size()];
        stations_.push_back(brand + numbered(" Station ", i + 1, 3));
        add(stations_.back(), brand, 1, 0, 0);
    }
    const int garages = std::max(4, vehicleCount_ / 16);
    for (int i = 0; i < garages; ++i) {
        garages_.push_back(numbered("Garage ", i + 1, 2));
        add(garages_.back(), garages_.back() + QStringLiteral(" Ltd"), 0, 1, 0);
    }
    const int dealers = std::max(2, vehicleCount_ / 40);
    for (int i = 0; i < dealers; ++i) {
        const QString name = numbered("Dealer ", i + 1, 2);
        dealers_.push_back(name);
        add(name, name + QStringLiteral(" GmbH"), 0, 0, 1);
    }
    return partner.rows();
}

std::int64_t Generator::writePeople() {
    Inserter people(db_, "PEOPLE");
    // One and a half drivers per vehicle, so each vehicle can have its own and the others turn up
    // only as occasional drivers: 200 vehicles give 300 drivers and 20 technicians.
    const int drivers = std::max(3, vehicleCount_ + vehicleCount_ / 2);
    const int technicians = std::max(5, vehicleCount_ / 10);
    constexpr std::size_t kNames = kFirstNames.size() * kLastNames.size();
    for (int i = 0; i < drivers + technicians; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const bool driver = i < drivers;
        // The first name changes with every person and the last name after a full round of first
        // names, so no pair repeats until all have been used.
        const QString first = QLatin1String(kFirstNames[n % kFirstNames.size()]);
        const QString last = QLatin1String(kLastNames[n / kFirstNames.size() % kLastNames.size()]);
        QString full = first + QLatin1Char(' ') + last;
        // Once the pairs run out, the full name gets the number of the pass, starting with 2.
        // FIRSTNAME and LASTNAME stay without it.
        if (n >= kNames)
            full += QStringLiteral(" %1").arg(n / kNames + 1);
        (driver ? drivers_ : technicians_).push_back(full);
        // Adds 0 to 364 days to 1 January, which never leaves the year, leap or not.
        const int born = daysFromCivil(random_.between(1960, 2000), 1, 1) + random_.below(365);
        // The running index keeps addresses apart when two people share both names.
        const QString email = (first + QLatin1Char('.') + last).toLower() + QString::number(i) +
                              QStringLiteral("@example.com");
        people.insert({{"USERID", numbered("P", i + 1, 5)},
                       {"FULLNAME", full},
                       {"LASTNAME", last},
                       {"FIRSTNAME", first},
                       {"BIRTHDATE", dates_.date(born)},
                       {"DEPARTMENT", driver ? "Logistics" : "Field service"},
                       {"DRIVER", driver},
                       {"TECHNICIAN", !driver},
                       {"EMPLOYEE", 1},
                       {"RETAILER", 0},
                       {"CUSTOMER", 0},
                       {"CONTACT", 0},
                       {"PURCHASER", 0},
                       {"HIRESTART", dates_.date(firstDay_ - random_.between(30, 3000))},
                       {"PHONE", number('+', 9)},
                       {"EMAIL", email},
                       {"COUNTRY", "Austria"},
                       {"CITY", random_.pick(kCities)},
                       {"LICENCEID", driver ? Value(number('L', 8)) : Value()},
                       {"ACTIVE", 1},
                       {"CREATEDBY", kAdmin},
                       {"CREATEDON", stamp(firstDay_ - 30)},
                       {"SITE", sites_[n % sites_.size()]}});
    }
    return people.rows();
}

std::int64_t Generator::writeVehicles() {
    Inserter vehicle(db_, "VEHICLE");
    static const char kVinLetters[] = "ABCDEFGHJKLMNPRSTUVWXYZ0123456789";
    for (int i = 0; i < vehicleCount_; ++i) {
        const auto n = static_cast<std::size_t>(i);
        VehicleState v;
        v.id = numbered("VH-", i + 1, 4);
        v.model = &kModels[static_cast<std::size_t>(random_.below(int(kModels.size())))];
        // There are at least as many drivers as vehicles, so the remainder never wraps and no two
        // vehicles share a regular driver.
        v.driver = drivers_[n % drivers_.size()];
        v.garage = anyOf(garages_);
        // The three draws are independent, so a station can come up twice and is then visited more
        // often.
        for (int& s : v.stations)
            s = random_.below(static_cast<int>(stations_.size()));
        // Starts the planned stream again from its beginning, so the history repeats the gaps that
        // placed the purchase day.
        v.calendar = Random(calendarSeeds_[n]);
        v.day = purchaseDays_[n];
        v.purchaseDay = v.day;
        // About one vehicle in five starts with 5000 km or more, the others with at most 50.
        v.odometer = random_.chance(0.2) ? random_.between(5000, 60000) : random_.between(0, 50);
        v.kmPerDay =
            v.model->fuel1 == Electricity ? random_.uniform(30, 80) : random_.uniform(40, 120);
        // Both fuels count from the purchase, so the first fill-up of the second fuel also has a
        // mileage to work with.
        v.lastFillOdometer = {v.odometer, v.odometer};
        v.distanceSinceFull = {0, 0};
        v.quantitySinceFull = {0, 0};

        QString vin;
        // The letters leave out I, O and Q, which vehicle identification numbers don't use. sizeof
        // counts the terminating null, hence the minus one.
        for (int c = 0; c < 17; ++c)
            vin += QLatin1Char(kVinLetters[random_.below(int(sizeof kVinLetters) - 1)]);
        const QString plate =
            QStringLiteral("FL %1 %2").arg(i + 1).arg(QLatin1Char(char('A' + i % 26)));
        const Model& m = *v.model;
        const bool lpg = m.fuels == 2;
        vehicle.insert({{"IDNAME", v.id},
                        {"YEAR", civilFromDays(v.day).year - random_.below(2)},
                        {"MAKER", m.maker},
                        {"MODEL", m.model},
                        {"VIN", vin},
                        {"TYPE", m.type},
                        {"CATEGORY", m.category},
                        {"GROUP", vehicleGroups_[n % vehicleGroups_.size()]},
                        {"STATUS", "In service"},
                        {"ACTIVE", 1},
                        {"LOCATION", i % 5 == 0 ? "Branch office" : "Headquarters"},
                        {"PLATE", plate},
                        {"FUELTYPE1", kFuelNames[m.fuel1]},
                        {"FUELTYPE2", lpg ? Value(kFuelNames[Lpg]) : Value()},
                        {"DISTANCEUNIT", "km"},
                        {"QUANTITYUNIT1", m.fuel1 == Electricity ? "kWh" : "l"},
                        {"QUANTITYUNIT2", lpg ? Value("l") : Value()},
                        {"CONSUMPTION", 2}, // quantity per 100 distance units
                        {"PURCHASEDATE", dates_.date(v.day)},
                        {"PURCHASEODOMETER", v.odometer},
                        {"PURCHASEPRICE", random_.between(18, 90) * 1000},
                        {"DRIVER", v.driver},
                        {"FUELTANK", QString::number(m.tank)},
                        {"CREATEDBY", kAdmin},
                        {"CREATEDON", stamp(v.day)},
                        {"SITE", sites_[n % sites_.size()]}});
        // Comes after the insert, which still reads the state that is moved away here.
        vehicles_.push_back(std::move(v));
    }
    return vehicle.rows();
}

// Round by round, every vehicle fills up once, every third day or so; between
// fill-ups comes a service, an expense or a reading typed in by hand. Every
// row with an odometer also lands in ODOREADING, as the pages register it.
// Nothing is dated today or later.
void Generator::writeHistory(FleetCounts& counts) {
    for (int round = 0; round < kFuelPerVehicle; ++round) {
        for (VehicleState& v : vehicles_) {
            fillUp(v, fillUpGap(v.calendar, round));
            // Rounds 0 and 2 of four bring an expense, 1 a service and 3 a typed reading: 500, 250
            // and 250 over 1000 rounds. The per-vehicle constants in the header state the same
            // split and must follow any change here.
            switch (round % 4) {
            case 1:
                service(v);
                break;
            case 3:
                // The reading shares the fill-up's day, so a few extra kilometres keep it above
                // the odometer just registered.
                v.odometer += random_.between(1, 20);
                odometerReading(v, "User input");
                break;
            default:
                expense(v);
            }
        }
    }
    counts.fuel = fuel_.rows();
    counts.services = services_.rows();
    counts.expenses = expenses_.rows();
    counts.odoReadings = odoReadings_.rows();
}

// Against today and each vehicle's last odometer, from a random stream of
// their own.
void Generator::writeDueItems(FleetCounts& counts) {
    DueFleet fleet;
    fleet.today = today_;
    fleet.shares = neglected_ ? kNeglectedShares : kUsualShares;
    for (const VehicleState& v : vehicles_)
        fleet.vehicles.push_back({v.id, v.driver, v.garage, v.purchaseDay, v.odometer});
    fleet.drivers = drivers_;
    fleet.technicians = technicians_;
    fleet.dealers = dealers_;
    fleet.sites = sites_;
    // The qualified name is needed because the member function hides the free one. The local
    // variable called fleet doesn't interfere, as only namespaces and types are looked up before
    // "::". Passing the seed instead of random_ leaves the other tables the same with or without
    // due items.
    const DueRows rows = fleet::writeDueItems(db_, fleet, seed_);
    counts.dueItems = rows.tables;
    counts.overdue = rows.overdue;
    counts.dueSoon = rows.soon;
    counts.dueLater = rows.later;
}

void Generator::odometerReading(const VehicleState& v, const char* source) {
    odoReadings_.insert({{"VEHICLEID", v.id},
                         {"ODOMETER", v.odometer},
                         {"DATE", dates_.date(v.day)},
                         {"SOURCE", source},
                         {"CREATEDBY", kAdmin},
                         {"CREATEDON", stamp(v.day)}});
}

void Generator::fillUp(VehicleState& v, int gap) {
    const Model& m = *v.model;
    v.day += gap;
    // Distance is the daily average times the days, give or take 30 percent, in whole kilometres:
    // 80 km a day over 3 days gives 168 to 312.
    v.odometer += std::round(v.kmPerDay * gap * random_.uniform(0.7, 1.3));
    // Only two-fuel cars draw here, and they take LPG (slot 1) about seven times in ten.
    const std::size_t slot = m.fuels == 2 && random_.chance(0.7) ? 1 : 0;
    const Fuel type = slot == 1 ? Lpg : m.fuel1;

    // Measured from the last fill-up of the same fuel, so it includes kilometres added by
    // services, expenses and readings since then. For two-fuel cars the stretches overlap: LPG at
    // 1000 and 1500 gives 500, even with petrol bought at 1200.
    const double mileage = v.odometer - v.lastFillOdometer[slot];
    v.lastFillOdometer[slot] = v.odometer;
    const bool full = random_.chance(0.95);
    const double perHundred = m.consumption * (type == Lpg ? 1.25 : 1.0);
    double quantity = round2(mileage * perHundred / 100 * random_.uniform(0.9, 1.1));
    if (!full)
        quantity = round2(quantity * 0.5);
    v.distanceSinceFull[slot] += mileage;
    v.quantitySinceFull[slot] += quantity;

    // Consumption figures come with a full tank, over the fill-ups since the
    // previous full one.
    Value consumption, distancePerUnit, co2Average;
    // The checks on the sums prevent a division by zero. When a condition fails the figures stay
    // empty and the sums carry over to the next fill-up of this fuel.
    if (full && v.distanceSinceFull[slot] > 0 && v.quantitySinceFull[slot] > 0) {
        // For example 36 units over 600 km give 6.00 per 100 km and 16.67 km per unit.
        const double perHundredKm = v.quantitySinceFull[slot] / v.distanceSinceFull[slot] * 100;
        consumption = round2(perHundredKm);
        distancePerUnit = round2(v.distanceSinceFull[slot] / v.quantitySinceFull[slot]);
        co2Average = round2(perHundredKm * kCo2PerUnit[type] * 10);
        v.distanceSinceFull[slot] = v.quantitySinceFull[slot] = 0;
    }
    // Years count from the earliest purchase in the fleet, not from this vehicle's, so prices on
    // the same day are comparable. The rise is linear: 730 days make 2.0 years and a factor of
    // 1.06, before up to 3 percent of variation.
    const double years = (v.day - firstDay_) / 365.0;
    const double price = kFuelPrice[type] * (1 + 0.03 * years) * random_.uniform(0.97, 1.03);
    const double unitPrice = std::round(price * 1000) / 1000;
    // Mostly one of the vehicle's three usual stations, otherwise one from the whole list. What is
    // kept is an index, because both the station name and its brand are derived from it.
    const int station = random_.chance(0.85)
                            ? v.stations[static_cast<std::size_t>(random_.below(3))]
                            : random_.below(static_cast<int>(stations_.size()));
    const int month = civilFromDays(v.day).month;
    const bool winter = month <= 3 || month >= 11;
    const bool modified = random_.chance(0.1);
    const QString& driver = random_.chance(0.85) ? v.driver : anyOf(drivers_);

    // The cost is computed from the rounded quantity and unit price, so it can be recalculated
    // from the row. MODIFIEDON is capped at yesterday; as no fill-up is later than that, it never
    // precedes the fill-up's day.
    fuel_.insert(
        {{"VEHICLEID", v.id},
         {"DRIVER", driver},
         {"FUELTYPE", kFuelNames[type]},
         {"BRAND", brands_[std::size_t(station) % brands_.size()]},
         {"PRODUCT", random_.chance(0.2) ? "Premium" : "Standard"},
         {"DATE", dates_.date(v.day)},
         {"DEALER", stations_[std::size_t(station)]},
         {"ODOMETER", v.odometer},
         {"MILEAGE", mileage},
         {"QUANTITY", quantity},
         {"UNITPRICE", unitPrice},
         {"COST", round2(quantity * unitPrice)},
         {"FULL", full},
         {"CONSUMPTION", consumption},
         {"REFERENCE", number('R', 9)},
         {"NOTE", random_.chance(0.02) ? Value("Receipt lost, amount from the card") : Value()},
         {"CREATEDBY", kAdmin},
         {"CREATEDON", stamp(v.day)},
         {"MODIFIEDBY", modified ? Value(kAdmin) : Value()},
         {"MODIFIEDON",
          modified ? Value(stamp(std::min(v.day + random_.between(1, 30), today_ - 1))) : Value()},
         {"DISTANCEPERUNIT", distancePerUnit},
         {"DRIVINGSTYLE", random_.chance(0.3) ? Value("Normal") : Value()},
         {"TIRETYPE", winter ? "Winter tires" : "Summer tires"},
         {"AIRCONDITION", month >= 6 && month <= 8},
         {"WINTERUSAGE", winter},
         {"INSTRUCTOR", 0},
         {"MISSED", 0},
         {"BUSINESS", random_.chance(0.7)},
         {"FROMSTOCK", 0},
         {"STOCKOK", 0},
         {"ACCOUNT", "6100 Fuel"},
         {"CO2AVERAGE", co2Average},
         {"CO2WEIGTH", round2(quantity * kCo2PerUnit[type])}});
    odometerReading(v, "Fuel");
}

void Generator::service(VehicleState& v) {
    double roll = random_.uniform(0, 1);
    std::size_t kind = 0;
    // Walks through the kinds, taking off each share until the rest fits. With shares of 0.5, 0.3
    // and 0.2, a roll of 0.7 leaves 0.2 after the first and picks the second. The last kind is the
    // fallback, so shares that add up to slightly under 1 can't run past the table.
    while (kind + 1 < std::size(kServiceKinds) && roll >= kServiceKinds[kind].share)
        roll -= kServiceKinds[kind++].share;
    const ServiceKind& k = kServiceKinds[kind];
    // Kinds are recognised by their position in kServiceKinds: 0 gets a next due date and
    // odometer, 1 a symptom and a cause, and 4 the warranty flag below. Reordering that table
    // changes what these rows mean.
    const bool planned = kind == 0;
    const bool repair = kind == 1;

    v.odometer += random_.between(1, 20);
    const double parts = round2(k.parts * random_.uniform(0.5, 1.5));
    const double material = round2(parts * random_.uniform(0, 0.2));
    const double labor = round2(k.labor * random_.uniform(0.5, 1.5));
    const double other = random_.chance(0.1) ? round2(random_.uniform(5, 50)) : 0.0;
    // Parts 100, material 10 and labor 80 make 190 net, 38 tax and 228 in total. The 0.2 must
    // agree with the TAXPERCENT written below.
    const double net = parts + material + labor + other;
    const double tax = round2(net * 0.2);
    const QString& garage = random_.chance(0.8) ? v.garage : anyOf(garages_);

    services_.insert({{"VEHICLEID", v.id},
                      {"DATE", dates_.date(v.day)},
                      {"NAME", random_.pick(k.names)},
                      {"TYPE", k.type},
                      {"ODOMETER", v.odometer},
                      {"REFERENCE", number('S', 9)},
                      {"GARAGE", garage},
                      {"TECHNICIAN", anyOf(technicians_)},
                      {"PARTCOST", parts},
                      {"MATERIALCOST", material},
                      {"LABORCOST", labor},
                      {"OTHERCOST", other},
                      {"TOTALCOST", round2(net + tax)},
                      {"DUEDATE", planned ? Value(dates_.date(v.day + 365)) : Value()},
                      {"DUEODOMETER", planned ? Value(v.odometer + 15000) : Value()},
                      {"CLOSED", 1},
                      {"CLOSEDATE", dates_.date(v.day)},
                      {"CREATEDBY", kAdmin},
                      {"CREATEDON", stamp(v.day)},
                      {"DISCOUNT", 0.0},
                      {"TAXPERCENT", 20.0},
                      {"TAX", tax},
                      {"INWARRANTY", kind == 4},
                      {"TAXABLE1", 1},
                      {"TAXABLE2", 1},
                      {"TAXABLE3", 1},
                      {"TAXABLE4", 1},
                      {"TAXABLE5", 0},
                      {"ACCOUNT", "6200 Maintenance"},
                      {"GROUP", anyOf(taskGroups_)},
                      {"SYMPTOM", repair ? Value(anyOf(symptoms_)) : Value()},
                      {"CAUSE", repair ? Value(anyOf(causes_)) : Value()},
                      {"UNPLANNED", repair}});
    odometerReading(v, "Service");
}

void Generator::expense(VehicleState& v) {
    // The kind sets the range of the net amount and whether a station is named as payee; without
    // one, PAIDTO stays empty and no station is drawn. A net of 50 gives 10 tax and a total of 60.
    const ExpenseKind& k = random_.pick(kExpenseKinds);
    v.odometer += random_.between(1, 20);
    const double net = round2(random_.uniform(k.low, k.high));
    const double tax = round2(net * 0.2);
    expenses_.insert({{"DATE", dates_.date(v.day)},
                      {"VEHICLEID", v.id},
                      {"ODOMETER", v.odometer},
                      {"NAME", k.type},
                      {"PAIDTO", k.atStation ? Value(anyOf(stations_)) : Value()},
                      {"DRIVER", v.driver},
                      {"NET", net},
                      {"TAX", tax},
                      {"DISCOUNT", 0.0},
                      {"TOTAL", round2(net + tax)},
                      {"TYPE", k.type},
                      {"REFERENCE", number('E', 9)},
                      {"CLOSED", 1},
                      {"MID", 5}, // typed on the expense page
                      {"CREATEDBY", kAdmin},
                      {"CREATEDON", stamp(v.day)},
                      {"BUSINESS", random_.chance(0.8)},
                      {"TAXABLE1", 1},
                      {"TAXABLE2", 0},
                      {"ACCOUNT", "6300 Vehicle costs"},
                      {"UNPLANNED", 0}});
    odometerReading(v, "Expense");
}

} // namespace

FleetCounts generateFleet(const QString& path, const QString& adminPassword,
                          const FleetOptions& options) {
    // Stays outside the try block: if it refuses a path that already exists, the handler below
    // must not delete that file.
    createDatabase(path, adminPassword, options.passwordIterations);
    try {
        Connection db;
        db.open(path);
        // Room for the whole transaction in memory, so nothing spills before
        // the commit.
        db.exec(QStringLiteral("pragma cache_size=-262144;"));
        Transaction transaction(db);
        // The generator is a temporary, so it and its open inserters are gone before the commit.
        const FleetCounts counts = Generator(db, options).run();
        transaction.commit();
        return counts;
    } catch (...) {
        // By now unwinding has destroyed the transaction and the connection, so the files are
        // removed after both. SQLite may leave the -wal and -shm files beside the database.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        throw;
    }
}
