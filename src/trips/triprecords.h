#pragma once

#include "data/dataset.h"
#include "data/insertrow.h"
#include "data/value.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

class Connection;
struct FormatSettings;

// The records of a trip: its distance, the lists of rows joined to it (MID 9,
// SID the trip's ID) and the transfer of its income into the income records.
namespace triprecords {

// The distance calculator: end minus start, written as FloatToStr writes it;
// "0" when either odometer is empty. A text that is no number throws
// EConvertError.
QString distanceText(const QString& start, const QString& end, const FormatSettings& fs);

// The lists under the trip list.
enum class LinkedList { Fuel, Expense, Stops, Tire };

// The list's statement: the rows joined to one trip of one vehicle (tire
// operations name their vehicle in VEHICLE).
QString listSql(LinkedList list);
// Its parameters; a trip ID below 1 asks for a module number no row has.
Dataset::Params listParams(LinkedList list, std::int64_t tripId, const QString& vehicle);

// Whether the trip has an income to transfer: a number other than 0.
bool hasIncome(const Value& income);

// What the income row takes of its trip.
struct TripIncome {
    std::int64_t id = 0;
    Value to; // TO: the customer
    Value name;
    Value dateFrom, dateTo;
    Value odometerStart, odometerEnd, distance;
    Value income;
};

// The columns of the trip's income row, with its stamps: an empty customer
// is stored as NULL, a missing date is left out, the income becomes COST as
// a number.
std::vector<NewColumn> incomeColumns(const TripIncome& trip, const QString& vehicle,
                                     const QString& type, const QString& user,
                                     const QDateTime& now);

enum class Transfer {
    Done,
    AlreadyTransferred, // the trip has its income row already
    TripClosed,         // a closed trip transfers nothing
};

// Writes the trip's income row in one transaction unless the trip is closed
// or has one already.
Transfer transferIncome(Connection& db, const TripIncome& trip, const QString& vehicle,
                        const QString& type, const QString& user, const QDateTime& now);

// Whether the stored trip is closed; false when no such trip is stored.
bool tripClosed(Connection& db, std::int64_t tripId);

} // namespace triprecords
