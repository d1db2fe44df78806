/*
 * Decides what may be done with a booking and writes the outcome. The refusal functions test a
 * BookingState and the user's rights and return the first reason that applies; approvalOpen and
 * createTripOpen leave out some of those tests and only tell whether controls are on.
 * decisionValues hands its columns back for the caller to store, while createTrip and
 * carryVehicleRename run their SQL on the given connection.
 */
#include "fleet/fleetbooking.h"

#include "core/dateformat.h"
#include "data/connection.h"
#include "data/insertrow.h"
#include "data/statement.h"
#include "data/transaction.h"

namespace fleetbooking {

namespace {

// Null and empty text both count as unset, so a name column holding "" reads the same as one never
// filled.
bool set(const Value& v) {
    return !v.isNull() && !v.toString().isEmpty();
}

} // namespace

bool decided(const Value& approvedBy, const Value& rejectedBy) {
    return set(approvedBy) || set(rejectedBy);
}

// The order of the tests picks the reason: a closed booking that is already approved gives Decided
// even while closed records are frozen.
Refusal decisionRefusal(const BookingState& booking, bool approver, bool saveRight,
                        bool closedFrozen) {
    if (!booking.stored)
        return Refusal::NotStored;
    if (!approver)
        return Refusal::NotApprover;
    if (!saveRight)
        return Refusal::NoRight;
    if (booking.decided)
        return Refusal::Decided;
    if (closedFrozen && booking.closed)
        return Refusal::Closed;
    return Refusal::None;
}

// The save right and the closed state are not tested here, so the controls can be on and a click
// still be refused by decisionRefusal.
bool approvalOpen(const BookingState& booking, bool approver) {
    return booking.stored && approver && !booking.decided;
}

// Unlike a decision, a trip is refused for a closed booking whether or not closed records are
// frozen.
Refusal createTripRefusal(const BookingState& booking, bool newRight) {
    if (!booking.stored)
        return Refusal::NotStored;
    if (!newRight)
        return Refusal::NoRight;
    if (booking.closed)
        return Refusal::Closed;
    if (booking.tripDone)
        return Refusal::TripDone;
    return Refusal::None;
}

bool createTripOpen(const BookingState& booking) {
    return booking.stored && !booking.closed && !booking.tripDone;
}

// One stamp serves both moments: a rejection at 10:00 sets REJECTEDON and MODIFIEDON to 10:00 and
// both APPROVED columns to null, which wipes an earlier approval.
std::vector<std::pair<QString, Value>> decisionValues(Decision decision, const QString& user,
                                                      const QDateTime& now) {
    const Value stamp(storedDateTime(now));
    const bool approve = decision == Decision::Approve;
    return {{QStringLiteral("APPROVEDBY"), approve ? Value(user) : Value()},
            {QStringLiteral("APPROVEDON"), approve ? stamp : Value()},
            {QStringLiteral("REJECTEDBY"), approve ? Value() : Value(user)},
            {QStringLiteral("REJECTEDON"), approve ? Value() : stamp},
            {QStringLiteral("MODIFIEDBY"), Value(user)},
            {QStringLiteral("MODIFIEDON"), stamp}};
}

// Neither TRIPDONE nor CLOSED is read here, so the caller has to ask createTripRefusal first.
std::int64_t createTrip(Connection& db, std::int64_t bookingId, const QString& vehicle,
                        const QString& user, const QDateTime& now) {
    Transaction tx(db);
    Statement read = db.prepare(QStringLiteral(
        "SELECT NAME, BOOKEDBY, BOOKFROM, BOOKUNTIL, BOOKINGNOTE FROM FLEET WHERE ID = :id"));
    read.bind(u":id", Value(bookingId));
    if (!read.step())
        return 0;
    std::vector<NewColumn> trip = {
        {QStringLiteral("NAME"), read.value(0)},
        {QStringLiteral("DRIVER"), read.value(1)},
        {QStringLiteral("DATEFROM"), read.value(2)},
        {QStringLiteral("DATETO"), read.value(3)},
        {QStringLiteral("NOTE"), read.value(4)},
        {QStringLiteral("SCHEDDEPARTURE"), read.value(2)},
        {QStringLiteral("SCHEDARRIVAL"), read.value(3)},
        {QStringLiteral("VEHICLEID"), Value(vehicle)},
    };
    addNewRowStamps(trip, user, now);
    const std::int64_t id = insertRow(db, QStringLiteral("TRIP"), trip);
    Statement done = db.prepare(QStringLiteral(
        "UPDATE FLEET SET TRIPDONE = 1, MODIFIEDBY = :user, MODIFIEDON = :now WHERE ID = :id"));
    done.bind(u":user", Value(user));
    done.bind(u":now", Value(storedDateTime(now)));
    done.bind(u":id", Value(bookingId));
    done.step();
    tx.commit();
    return id;
}

void carryVehicleRename(Connection& db, const QString& oldName, const QString& newName) {
    // An empty old name would match bookings whose VEHICLEID is empty text and hand them all to
    // the renamed vehicle.
    if (oldName.isEmpty() || oldName == newName)
        return;
    Statement st =
        db.prepare(QStringLiteral("UPDATE FLEET SET VEHICLEID = :new WHERE VEHICLEID = :old"));
    st.bind(u":new", Value(newName));
    st.bind(u":old", Value(oldName));
    st.step();
}

} // namespace fleetbooking
