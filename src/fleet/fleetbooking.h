#pragma once

#include "data/value.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class Connection;

// The rules and writes of the fleet bookings: who may decide a booking,
// when a trip can be made from it, and the writes each as one transaction.
namespace fleetbooking {

// What the rules read of a booking and of the logged-in user.
struct BookingState {
    bool stored = false;  // a saved booking (ID above 0)
    bool decided = false; // APPROVEDBY or REJECTEDBY is set
    bool closed = false;
    bool tripDone = false;
};

// Undecided: neither APPROVEDBY nor REJECTEDBY is set.
bool decided(const Value& approvedBy, const Value& rejectedBy);

// Why a decision or a trip is refused.
enum class Refusal {
    None,
    NotStored,   // no saved booking is selected
    NoRight,     // the user lacks the right letter
    NotApprover, // the user may not approve bookings
    Decided,     // the booking was approved or rejected already
    Closed,      // a closed booking while closed records are frozen
    TripDone,    // a trip was made from it already
};

// Approve and Reject: a saved, undecided booking, decided by an approver
// with the save right; a closed one only while closed records are not frozen.
Refusal decisionRefusal(const BookingState& booking, bool approver, bool saveRight,
                        bool closedFrozen);
// Whether the approval controls are on for the booking.
bool approvalOpen(const BookingState& booking, bool approver);

// "Create a Trip entry": a saved booking, open and without its trip, by a
// user with the new right.
Refusal createTripRefusal(const BookingState& booking, bool newRight);
// Whether the create-trip button is on for the booking.
bool createTripOpen(const BookingState& booking);

enum class Decision { Approve, Reject };

// The columns a decision writes: the decider and the moment, the other
// decision cleared, and the modifier stamps. The creator stamps stay.
std::vector<std::pair<QString, Value>> decisionValues(Decision decision, const QString& user,
                                                      const QDateTime& now);

// Makes a trip of the booking (name, driver, period, note, scheduled times,
// vehicle and stamps) and marks the booking TRIPDONE, in one transaction.
// Returns the trip's ID; 0 when no such booking is stored.
std::int64_t createTrip(Connection& db, std::int64_t bookingId, const QString& vehicle,
                        const QString& user, const QDateTime& now);

// A renamed vehicle's bookings follow it (FLEET names its vehicle without a
// reference the database would carry). Runs inside the caller's transaction.
void carryVehicleRename(Connection& db, const QString& oldName, const QString& newName);

} // namespace fleetbooking
