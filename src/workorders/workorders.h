#pragma once

#include "data/value.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class Connection;

// Work orders and their items. An item is a copy of a catalogue task made
// for one work order (WOITEMS: WOID, the order's code, and SID, its ID).
// Sending the order to service turns every unsent item into a service that
// names the item by MID 17 and SID = the item's ID; Update copies the closed
// state of those services back to their items. The order may be closed only
// when none of its items is open, and deleted only when it has none.
namespace workorders {

// The items of an order are those carrying its WOID.

// Whether an item of the order is open: its CLOSED is false or not set.
bool hasOpenItems(Connection& db, const QString& woid);
// Whether the order has any item.
bool hasItems(Connection& db, const QString& woid);

// The stored order: its code (the WOID its items carry) and whether it is
// closed or in use; then it takes no more items and is not sent again. No
// order with that ID: none.
struct OrderState {
    QString woid;
    bool closed = false;
    bool inUse = false;
    bool refusesItems() const { return closed || inUse; }
};
std::optional<OrderState> orderState(Connection& db, std::int64_t orderId);

// Adds the catalogue task `taskId` as an item of the stored order: the
// order's WOID, NAME (WONAME), ID (SID), vehicle, technician, garage and due
// date with the task's code, name, subject and total labor price; empty
// texts are stored as NULL, stamps as for a new row. Returns the new item's
// ID; none when the order refuses items (closed or in use) or either row is
// missing: nothing is written then.
std::optional<std::int64_t> addTask(Connection& db, std::int64_t orderId, std::int64_t taskId,
                                    const QString& user, const QDateTime& now);

// Turns every item of the stored order that is not yet sent into a
// maintenance service (TYPE 1) of the order's DATE and ODOMETER, marks the
// item sent and the order in use, all in one commit. The service's vehicle
// is the item's, or `currentVehicle` for an item without one. Returns the
// number of services made; none, writing nothing, when the order is closed,
// already in use or missing.
std::optional<int> sendToService(Connection& db, std::int64_t orderId,
                                 const QString& currentVehicle, const QString& user,
                                 const QDateTime& now);

// Copies the closed state of the service made from each item of the order
// (MID 17, SID = the item's ID; the latest such service when there are
// several) into the item, in one commit. An item without such a service
// keeps its state. Returns the number of items whose state changed.
int updateFromServices(Connection& db, const QString& woid);

// Deletes one item; the service made from it stays.
void deleteItem(Connection& db, std::int64_t itemId);

// A work order made from a note is begun on the Work Order page, which
// gives it these values: MID 16, SID (the note's ID), DATE (today), NOTE
// (the word for "Note", a blank and the note's ID) and NAME (the note's).
struct NoteRef {
    std::int64_t id = 0;
    QString name;
};
std::vector<std::pair<QString, Value>> noteValues(const NoteRef& note, const QString& noteWord,
                                                  const QDate& today);

} // namespace workorders
