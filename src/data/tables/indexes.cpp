// The indexes of the link columns that the statements of one vehicle's (or
// one person's) rows filter by.

#include "data/tables/tabledef.h"

namespace {

// Every column that names a vehicle (VEHICLEID, and VEHICLE of TIRES and
// TIRETRACK) has an index, but TIRECONFIG's VEHICLEID, which is unique and so
// indexed already. Besides the lists of one vehicle, these let the engine
// check the links when a vehicle is deleted or renamed without reading every
// table that refers to vehicles. A vehicle's payments are the EXPENSE rows
// whose SID is the vehicle's ID; trainings and penalties are listed per
// person.
//
// Each index is over the one column the statements filter by. The engine
// returns the rows of a statement without ORDER BY in the order of the index
// it searches, and an index over one column keeps the rows of one value in
// the order they were stored, as the lists always showed them. A second
// column (the odometer of fill-ups and readings) would reorder those lists;
// the statements that sort one vehicle's rows by it sort a few thousand rows
// at most, which costs next to nothing once the index finds them.
//
// Fill-ups and readings also have an index over the vehicle and the odometer
// that holds only rows with an odometer. The engine uses such a partial
// index only for a statement whose WHERE implies "ODOMETER IS NOT NULL" (a
// comparison of ODOMETER does), so a list of one vehicle's rows, which has
// no condition on the odometer, still comes through the one-column index in
// stored order. It serves the statements that look for an odometer or a
// range of odometers: the duplicate test of a new reading, the highest and
// lowest reading, the fill-ups above a changed one.
constexpr const char* kHasOdometer = "\"ODOMETER\" IS NOT NULL";

// The per fuel type totals of one vehicle's fill-ups (the mean consumption
// and the quantity used) read every fill-up of the type. This index holds
// what they read, so the statement never reads the wide rows themselves;
// the rows of one fuel type come in the order of their IDs, the order in
// which the totals always added them up (a sum of floating point numbers
// depends on its order). It holds only rows with a fuel type: a list, which
// has no condition on the fuel type, cannot use it.
constexpr const char* kHasFuelType = "\"FUELTYPE\" IS NOT NULL";

// The cost figures of one vehicle (the Main page's and the comparison
// table's) sum the fill-ups' cost and quantity per fuel type and the cost
// rows' totals per module. These indexes hold what the sums read, in the
// order of the rows' IDs as before (the order in which a sum adds them up),
// so the sums never read the wide rows themselves: at 1000 fill-ups and 500
// cost rows per vehicle that makes the figures of a vehicle several times
// faster. The fill-ups' one sits beside the index of the per fuel type
// totals. The cost rows' one holds only the rows of the modules the figures
// count and serves only a statement with that very condition, so the lists
// of one vehicle's cost rows of one module keep the index they had.
constexpr const char* kCountedModules = "\"MID\" IN (1, 2, 3, 4, 5, 6, 7, 9)";
// The services' sums (parts, material, labour, other, total, of the ticked
// types) read every service of the vehicle; services are entered over the
// years among those of the other vehicles, so without this index the first
// figures of a vehicle read one table page per service. The index keeps a
// vehicle's services in the order of their IDs, as the one-column index
// does, so the sums add up in the same order and a list of one vehicle's
// services keeps its order whichever of the two the engine takes.

// The due-item scan walks the open services and cost rows that hold a due
// date or odometer, in the order of their IDs. These indexes hold just those
// rows (their condition is the scan's own, reminders/reminderscan.cpp), so the
// scan reads them and not the years of closed or undated rows around them.
constexpr const char* kServiceDue =
    "NOT COALESCE(\"CLOSED\", 0) AND (\"DUEDATE\" IS NOT NULL OR \"DUEODOMETER\" IS NOT NULL)";
constexpr const char* kExpenseDue = "NOT COALESCE(\"CLOSED\", 0) AND \"REMINDER\" IS NOT NULL";
// The same rows by vehicle: the due items of one vehicle (the Main page's
// list) are that vehicle's few due rows, not its years of services and
// expenses. The scan of the whole database orders its rows by ID, which the
// indexes above give without sorting, so it keeps to those.

constexpr IndexDef indexes[] = {
    {"ACCESSORY", "VEHICLEID"},
    {"ACCIDENT", "VEHICLEID"},
    {"BREAKDOWN", "VEHICLEID"},
    {"DOCUMENT", "VEHICLEID"},
    {"EMISSION", "VEHICLEID"},
    {"EXPENSE", "VEHICLEID"},
    {"EXPENSE", "SID"},
    {"FLEET", "VEHICLEID"},
    {"FUEL", "VEHICLEID"},
    {"INCOME", "VEHICLEID"},
    {"INSURANCE", "VEHICLEID"},
    {"LABORUSED", "VEHICLEID"},
    {"LICENCE", "VEHICLEID"},
    {"MAINTENANCE", "VEHICLEID"},
    {"NOTE", "VEHICLEID"},
    {"ODOREADING", "VEHICLEID"},
    {"PART", "VEHICLEID"},
    // A kit moved in or out of stock writes a movement for each of its
    // items, found by the kit's part number.
    {"PARTKITITEM", "PARTKIT"},
    {"PARTUSED", "VEHICLEID"},
    {"PENALTY", "VEHICLEID"},
    {"PENALTY", "PERSON"},
    {"PICTURE", "VEHICLEID"},
    {"REMINDER", "VEHICLEID"},
    {"SERVICE", "VEHICLEID"},
    {"SPECIFICATION", "VEHICLEID"},
    {"TIRE", "VEHICLEID"},
    {"TIRES", "VEHICLE"},
    {"TIRETRACK", "VEHICLE"},
    {"TRAINING", "PERSON"},
    {"TRAVELORDER", "VEHICLEID"},
    {"TRIP", "VEHICLEID"},
    {"TRIPSTOP", "VEHICLEID"},
    {"WARRANTY", "VEHICLEID"},
    {"WOITEMS", "VEHICLEID"},
    {"WORKORDER", "VEHICLEID"},
    {"FUEL", "VEHICLEID", "ODOMETER", kHasOdometer},
    {"ODOREADING", "VEHICLEID", "ODOMETER", kHasOdometer},
    {"FUEL", "VEHICLEID", "FUELTYPE", kHasFuelType, {"ID", "CONSUMPTION", "QUANTITY"}},
    {"FUEL", "VEHICLEID", "FUELTYPE", kHasFuelType, {"ID", "COST", "QUANTITY"}},
    {"EXPENSE", "VEHICLEID", "MID", kCountedModules, {"ID", "TOTAL"}},
    {"SERVICE",
     "VEHICLEID",
     "ID",
     nullptr,
     {"TYPE", "PARTCOST", "MATERIALCOST", "LABORCOST", "OTHERCOST", "TOTALCOST"},
     "IX_SERVICE_VEHICLEID_COSTS"},
    {"SERVICE", "ID", nullptr, kServiceDue},
    {"EXPENSE", "ID", nullptr, kExpenseDue},
    {"SERVICE", "VEHICLEID", nullptr, kServiceDue, {}, "IX_SERVICE_DUE_VEHICLEID"},
    {"EXPENSE", "VEHICLEID", nullptr, kExpenseDue, {}, "IX_EXPENSE_DUE_VEHICLEID"},
};

} // namespace

std::span<const IndexDef> allIndexes() {
    return indexes;
}
