/*
 * Finds the rows joined to one trip and copies a trip's income into the INCOME table. Joined rows
 * carry the trip module's number in MID and the trip's ID in SID; listSql and listParams share the
 * placeholders :mid, :sid and :vehicle, so a name changed in one must change in the other.
 * transferIncome runs its two checks and the insert inside one transaction and takes the row's
 * contents from incomeColumns.
 */
#include "trips/triprecords.h"

#include "base/costorigin.h"
#include "core/numberformat.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"

namespace triprecords {

namespace {

// Bound as MID when no trip is selected; it exceeds the 32-bit range, hence the 64-bit type.
constexpr std::int64_t kNoTrip = 9999999999;

bool blank(const Value& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

// Start 100 and end 250 give 150. Nothing is clamped, so an end below the start gives a negative
// distance.
QString distanceText(const QString& start, const QString& end, const FormatSettings& fs) {
    if (start.trimmed().isEmpty() || end.trimmed().isEmpty())
        return QStringLiteral("0");
    return FloatToStr(StrToFloat(end, fs) - StrToFloat(start, fs), fs);
}

QString listSql(LinkedList list) {
    switch (list) {
    case LinkedList::Fuel:
        return QStringLiteral(
            "SELECT * FROM FUEL WHERE MID = :mid AND SID = :sid AND VEHICLEID = :vehicle");
    case LinkedList::Expense:
        return QStringLiteral(
            "SELECT * FROM EXPENSE WHERE MID = :mid AND SID = :sid AND VEHICLEID = :vehicle");
    case LinkedList::Stops:
        return QStringLiteral(
            "SELECT * FROM TRIPSTOP WHERE MID = :mid AND SID = :sid AND VEHICLEID = :vehicle");
    case LinkedList::Tire:
        break;
    }
    // Tire leaves the switch to arrive here. The column differs from the other lists, but the
    // placeholder stays :vehicle, so listParams needs no case for it.
    return QStringLiteral(
        "SELECT * FROM TIRETRACK WHERE MID = :mid AND SID = :sid AND VEHICLE = :vehicle");
}

Dataset::Params listParams(LinkedList /*list*/, std::int64_t tripId, const QString& vehicle) {
    // SID and the vehicle are bound as NULL, which equals nothing in SQL, so the list comes back
    // empty.
    if (tripId < 1)
        return {{QStringLiteral(":mid"), Value(kNoTrip)},
                {QStringLiteral(":sid"), Value()},
                {QStringLiteral(":vehicle"), Value()}};
    return {{QStringLiteral(":mid"), Value(static_cast<int>(costorigin::Trip))},
            {QStringLiteral(":sid"), Value(tripId)},
            {QStringLiteral(":vehicle"), Value(vehicle)}};
}

bool hasIncome(const Value& income) {
    const std::optional<double> n = income.number();
    return n && *n != 0.0;
}

std::vector<NewColumn> incomeColumns(const TripIncome& trip, const QString& vehicle,
                                     const QString& type, const QString& user,
                                     const QDateTime& now) {
    std::vector<NewColumn> c = {
        {QStringLiteral("VEHICLEID"), Value(vehicle)},
        {QStringLiteral("TYPE"), Value(type)},
        {QStringLiteral("CUSTOMER"), blank(trip.to) ? Value() : trip.to},
        {QStringLiteral("DESCRIPTION"), trip.name},
    };
    if (!blank(trip.dateFrom))
        c.push_back({QStringLiteral("STARTDATE"), trip.dateFrom});
    if (!blank(trip.dateTo))
        c.push_back({QStringLiteral("ENDDATE"), trip.dateTo});
    c.push_back({QStringLiteral("ODOMETERFROM"), trip.odometerStart});
    c.push_back({QStringLiteral("ODOMETERTO"), trip.odometerEnd});
    c.push_back({QStringLiteral("DISTANCE"), trip.distance});
    c.push_back({QStringLiteral("MID"), Value(static_cast<int>(costorigin::Trip))});
    c.push_back({QStringLiteral("SID"), Value(trip.id)});
    c.push_back({QStringLiteral("COST"), Value()});
    // c.back() is the COST column pushed just above as NULL; a push between the two would send the
    // income into another column. An income that is no number leaves COST as NULL.
    if (const std::optional<double> income = trip.income.number())
        c.back().value = Value(*income);
    addNewRowStamps(c, user, now);
    return c;
}

bool tripClosed(Connection& db, std::int64_t tripId) {
    Statement st = db.prepare(QStringLiteral("SELECT CLOSED FROM TRIP WHERE ID = :id"));
    st.bind(u":id", Value(tripId));
    return st.step() && st.value(0).isTrue();
}

Transfer transferIncome(Connection& db, const TripIncome& trip, const QString& vehicle,
                        const QString& type, const QString& user, const QDateTime& now) {
    Transaction tx(db);
    Statement existing =
        db.prepare(QStringLiteral("SELECT ID FROM INCOME WHERE MID = :mid AND SID = :sid"));
    existing.bind(u":mid", Value(static_cast<int>(costorigin::Trip)));
    existing.bind(u":sid", Value(trip.id));
    // This check comes first, so a closed trip that has its income row reports AlreadyTransferred.
    // Both early returns leave before anything is written.
    if (existing.step())
        return Transfer::AlreadyTransferred;
    if (tripClosed(db, trip.id))
        return Transfer::TripClosed;
    insertRow(db, QStringLiteral("INCOME"), incomeColumns(trip, vehicle, type, user, now));
    tx.commit();
    return Transfer::Done;
}

} // namespace triprecords
