/*
 * Holds the constant tables for generated fleet data: lookup lists, vehicle models, people and
 * places, services, expenses, and the names behind the due items. There are no functions and no
 * mutable state, so no call order matters. Tables refer to each other by text: a model's type, an
 * expense's type or a recurring task's group repeats a value of the list named beside the field,
 * so renaming a value means changing both places. Fuels are the exception, linked by position
 * through the Fuel enum. Rows are filled by field order, so reordering a struct's fields means
 * reordering its rows.
 */
#pragma once

// The fixed names and figures the fleet generator draws from.

#include <array>

namespace fleet {

// Lookup values by list number (LIST.TYPE), separated by '|'. VALUE is unique
// over all lists.
struct ListValues {
    // No number occurs twice, either within kLists or between it and kDueLists, so both can be
    // loaded into the same table without mixing their values.
    int type;
    // The separator stands only between values: "Car|Van|Truck" holds three, and a trailing '|'
    // would add an empty fourth. A value cannot itself contain '|'.
    const char* values;
};

inline constexpr ListValues kLists[] = {
    {1, "Car|Van|Truck"},
    {2, "Passenger|Commercial"},
    {3, "In service|Under repair"},
    {4, "Diesel|Petrol|LPG|Electricity"},
    {5, "Sales|Logistics|Field service|Management"},
    {9, "Parking|Toll|Car wash|Registration|Fine|Accessories"},
    {13, "Pool North|Pool South|Pool East|Pool West"},
    {17, "Shell|BP|OMV|Total|Esso|Aral"},
    {18, "km"},
    {19, "l|kWh"},
    {20, "Standard|Premium"},
    {21, "Headquarters|Branch office"},
    {37, "Normal|Dynamic|Economical"},
    {38, "Summer tires|Winter tires|All-season tires"},
    {39, "Depot|Office"},
    {44, "6100 Fuel|6200 Maintenance|6300 Vehicle costs"},
    {45, "Engine|Brakes|Tires and wheels|Body|Electrical"},
    {46, "Noise|Warning light|Vibration|Leak"},
    {47, "Wear|Damage|Defect"},
};

// Values of list 4, in this order.
enum Fuel { Diesel, Petrol, Lpg, Electricity };
// Indexed by Fuel, as are the two arrays below, so all three need an entry for each enumerator in
// the same order. The texts must also match list 4.
inline constexpr const char* kFuelNames[] = {"Diesel", "Petrol", "LPG", "Electricity"};
// The unit follows the fuel: litres for the first three, kWh for Electricity.
inline constexpr double kFuelPrice[] = {1.45, 1.55, 0.75, 0.35}; // per unit at the start
// Multiplied by consumption it gives emissions: a diesel using 5.2 units per 100 km emits 5.2 *
// 2.65 = 13.78 kg over that distance. Electricity counts as zero.
inline constexpr double kCo2PerUnit[] = {2.65, 2.37, 1.66, 0.0}; // kg

struct Model {
    const char* maker;
    const char* model;
    const char* type;     // list 1
    const char* category; // list 2
    Fuel fuel1;
    int fuels;          // 2: runs on LPG as well
    // In the unit of fuel1, so figures of electric and combustion models are not comparable
    // directly.
    double consumption; // units per 100 km
    // In the same unit as consumption, which together give the range: 50 / 5.2 * 100 is about 960
    // km.
    int tank;
};

// The array size is part of the type: an extra row does not compile until it is raised, while a
// missing row leaves a zeroed entry with null names.
inline constexpr std::array<Model, 10> kModels{{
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

// With the 24 last names this gives 24 * 24 = 576 different full names; a larger staff must repeat
// some.
inline constexpr std::array<const char*, 24> kFirstNames{
    "Anna", "Ben",    "Clara", "David", "Eva",   "Felix",  "Greta",  "Hugo",
    "Ida",  "Jonas",  "Karin", "Lukas", "Maria", "Noah",   "Olga",   "Paul",
    "Rita", "Stefan", "Tanja", "Uwe",   "Vera",  "Walter", "Yvonne", "Zoran"};
inline constexpr std::array<const char*, 24> kLastNames{
    "Adler", "Berger", "Conrad", "Dietz",  "Engel", "Fischer", "Graf",   "Hahn",
    "Iske",  "Jung",   "Keller", "Lang",   "Moser", "Novak",   "Ott",    "Peters",
    "Roth",  "Schulz", "Thiel",  "Ulrich", "Vogel", "Weber",   "Zander", "Brandt"};
inline constexpr std::array<const char*, 6> kCities{"Linz", "Graz",  "Salzburg",
                                                    "Wels", "Steyr", "Krems"};

struct ServiceKind {
    const char* type; // SERVICE.TYPE: 1 maintenance, 2 repair, 3 other, 4 recall, 5 warranty
    // The shares of kServiceKinds add up to 1 (0.70 + 0.20 + 0.07 + 0.015 + 0.015), so raising one
    // means lowering another.
    double share;     // of all services
    // Zero for both parts and labor in the recall and warranty rows, which therefore carry no
    // typical cost.
    double parts;     // typical costs
    double labor;
    std::array<const char*, 4> names;
};

inline constexpr ServiceKind kServiceKinds[] = {
    {"1", 0.70, 120, 90, {"Oil change", "Annual service", "Inspection", "Brake fluid change"}},
    {"2", 0.20, 260, 180, {"Brake pads replaced", "Battery replaced", "Exhaust repair", "Clutch"}},
    {"3", 0.07, 40, 60, {"Wheel alignment", "Tire change", "Air conditioning", "Headlights"}},
    {"4", 0.015, 0, 0, {"Recall: airbag", "Recall: software", "Recall: pump", "Recall: belt"}},
    {"5", 0.015, 0, 0, {"Warranty: gearbox", "Warranty: sensor", "Warranty: injector", "Warranty"}},
};

struct ExpenseKind {
    const char* type; // list 9
    // Each row keeps low below high. Both are doubles, so swapped values would still compile.
    double low, high; // net amount
    bool atStation;   // paid to a fuel station
};

// Covers every value of list 9, once each and in the same order.
inline constexpr std::array<ExpenseKind, 6> kExpenseKinds{{
    {"Parking", 2, 30, true},
    {"Toll", 3, 50, true},
    {"Car wash", 8, 25, true},
    {"Registration", 100, 400, false},
    {"Fine", 20, 150, false},
    {"Accessories", 10, 200, false},
}};

// With the due items: the lists, makers and names their rows draw from.
inline constexpr ListValues kDueLists[] = {
    {7, "Registration certificate|Inspection report|Leasing contract|Driving licence|Green card"},
    {12, "Mounted|Dismounted|Rotated"},
    {14, "Piece|Set|Litre"},
    {15, "EcoContact 6|Alpin 6|CrossClimate 2|Pilot Sport 5"},
    {16, "Front left|Front right|Rear left|Rear right"},
    {22, "Good|Worn"},
    {26, "Ordered|Received"},
    {27, "Shelf A|Shelf B|Shelf C|Cage"},
    {31, "Road tax|Parking permit|Transport licence"},
    {32, "Safety training|Eco driving|Load securing"},
    {33, "Planned|Completed"},
    {34, "Passed|Failed"},
    {35, "Speeding|Parking violation|Red light"},
    {36, "Manufacturer warranty|Extended warranty"},
};

// Partners with the MANUFACTURER role; the first two make tires.
inline constexpr std::array<const char*, 6> kMakers{"Continental", "Michelin", "Bosch",
                                                    "Mann-Filter", "Brembo",   "Varta"};

// As many names as kRemindersPerVehicle, enough for one vehicle's reminders without a repeat.
inline constexpr std::array<const char*, 10> kReminderNames{
    "Tire pressure check", "First aid kit",    "Fire extinguisher", "Wiper blades",
    "Coolant check",       "Motorway sticker", "Winter tires",      "Lease return",
    "Tachograph check",    "Interior cleaning"};

// One of each per vehicle (list 7); the driving licence names the driver.
inline constexpr std::array<const char*, 5> kDocumentTypes{"Registration certificate",
                                                           "Inspection report", "Leasing contract",
                                                           "Driving licence", "Green card"};

inline constexpr std::array<const char*, 6> kNoteNames{"Scratch on the rear bumper",
                                                       "Check engine light",
                                                       "Seat belt rattles",
                                                       "Windscreen chip",
                                                       "Loud fan",
                                                       "Door seal loose"};

struct WorkOrderKind {
    const char* name;
    std::array<const char*, 3> items;
};
// Each order keeps its own three items, so an item is only meaningful together with the order's
// name.
inline constexpr std::array<WorkOrderKind, 5> kWorkOrders{{
    {"Brake overhaul", {"Brake pads front", "Brake discs front", "Brake fluid"}},
    {"Seasonal tire change", {"Dismount tires", "Mount tires", "Balance wheels"}},
    {"Body repair", {"Dent removal", "Paint touch-up", "Polish"}},
    {"Electrical check", {"Battery test", "Lights check", "Fault memory read"}},
    {"Air conditioning service", {"Refrigerant refill", "Cabin filter", "Leak test"}},
}};

struct RecurringTaskKind {
    const char* name;
    int days;     // FREQDAY
    // The zero is a marker, not an interval: adding it to an odometer reading would make the task
    // due at once. Annual inspection is the only such row.
    int distance; // FREQODO; 0: by date only
    double labor;
    const char* group; // list 45
};
inline constexpr std::array<RecurringTaskKind, 5> kRecurringTasks{{
    {"Oil change", 365, 15000, 60, "Engine"},
    {"Annual inspection", 365, 0, 90, "Body"},
    {"Brake check", 180, 20000, 45, "Brakes"},
    {"Tire rotation", 180, 10000, 30, "Tires and wheels"},
    {"Air filter", 730, 30000, 25, "Engine"},
}};

// Ten names against the 50 of kPartsPerVehicle, so a name alone cannot tell one vehicle's parts
// apart.
inline constexpr std::array<const char*, 10> kPartNames{
    "Oil filter",  "Air filter", "Cabin filter", "Brake pad set", "Brake disc",
    "Wiper blade", "Spark plug", "Bulb H7",      "Engine oil",    "Coolant"};

inline constexpr std::array<const char*, 4> kInsurers{"Allianz", "Generali", "Uniqa", "Wiener"};

} // namespace fleet
