#pragma once

#include "data/value.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class Connection;

// Where a row that another record made comes from: MID, the number of the
// module that made it (a MODULEID row), and SID, the ID of that record.
// EXPENSE rows also carry the module's display word in SOURCE.
namespace costorigin {

// The module numbers written into MID, with what SID then holds.
enum Module : int {
    VehiclePurchase = 1,  // EXPENSE; the vehicle's ID
    VehicleLeasing = 2,   // EXPENSE; the vehicle's ID
    VehicleInsurance = 3, // EXPENSE; the vehicle's ID
    TireCost = 4,         // EXPENSE; the TIRE row's ID
    OwnExpense = 5,       // EXPENSE; the row's own ID
    Breakdown = 6,        // EXPENSE; the BREAKDOWN row's ID
    Accident = 7,         // EXPENSE; the ACCIDENT row's ID
    FuelFromStock = 8,    // MOVEMENT; the FUEL row's ID
    Trip = 9,             // EXPENSE, FUEL, TIRETRACK, INCOME, TRIPSTOP; the TRIP row's ID
    Task = 14,            // SERVICE, EXPENSE; the SERVICEITEM row's ID
    RecurringTask = 15,   // SERVICE, EXPENSE; the MAINTENANCE row's ID
    Note = 16,            // SERVICE, WORKORDER; the NOTE row's ID
    WorkOrderItem = 17,   // SERVICE; the WOITEMS row's ID
    ServiceDocument = 21, // DOCUMENT; the SERVICE row's ID
    PurchaseOrderIn = 25, // MOVEMENT; the POITEMS row's ID
    PartIntoStock = 34,   // MOVEMENT; the PART row's ID
    PartStock = 35,       // MOVEMENT; the stock row's or PARTKITITEM row's ID
    OnlineData = 37,      // FUEL, EXPENSE, SERVICE; the downloaded row's identifier
};

// The display word (MODULEID.SOURCE) of the module `mid`; none when no
// MODULEID row has that number. A row whose SOURCE is NULL gives NULL.
std::optional<Value> moduleSource(Connection& db, const Value& mid);

// What a save writes into the origin columns of an expense row.
struct Origin {
    Value source;
    Value sid;
};
// SOURCE takes the module's word when its MODULEID row exists and keeps
// its value otherwise; an own expense (MID 5) takes its own ID as SID
// (none yet for a new row: see storeOwnSid), every other row keeps its SID.
Origin originOnSave(const Value& mid, const Value& id, const Value& source, const Value& sid,
                    const std::optional<Value>& moduleWord);

// Gives the stored own expense `id` its own ID as SID; false when no such
// own expense is stored.
bool storeOwnSid(Connection& db, std::int64_t id);

// An expense joined to the record that makes it (an accident, a breakdown,
// a trip), as it is begun on the Expense page for the user to complete.
struct JoinedExpense {
    Module module = OwnExpense;
    std::int64_t parentId = 0;
    QString name;
    QString note;
};
// An accident's expense is named with the word (msg_65 "Accident"); a
// breakdown's (msg_66) and a trip's (msg_63) with the parent's name. The
// note is the word, a blank and the parent's ID.
JoinedExpense joinedExpense(Module module, std::int64_t parentId, const QString& parentName,
                            const QString& word);

// The columns the joined expense sets on the new row: MID, SID, DATE (today),
// NAME and NOTE.
std::vector<std::pair<QString, Value>> joinedValues(const JoinedExpense& joined,
                                                    const QDate& today);

} // namespace costorigin
