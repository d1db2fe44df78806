#pragma once

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class Connection;

namespace fleet {

// The records the due-item scan and the reminder pages read, made for a
// generated fleet: per vehicle reminders, documents, notes, work orders
// with their items, recurring tasks with the services done for them,
// licences, insurances, warranties, tires with their operations, emission
// tests and a part stock with purchase orders; per person trainings and,
// for some drivers, a penalty.
//
// Every due date and due odometer of an open row is drawn against the
// fleet's "today" (its last events lie on the days just before) and each
// vehicle's odometer then: usually about a fifth overdue, a seventh due
// within the scan's default margins (15 days, 500 km), the rest later, and
// an eighth of the tracked parts below their minimum stock; a neglected
// fleet has most of them due. Closed and inactive rows lie in the past. The
// rows come from their own random stream, so the rest of the fleet is the
// same with or without them.

inline constexpr int kRemindersPerVehicle = 10;
inline constexpr int kDocumentsPerVehicle = 5;
inline constexpr int kNotesPerVehicle = 5;
inline constexpr int kWorkOrdersPerVehicle = 5;
inline constexpr int kRecurringTasksPerVehicle = 5;
inline constexpr int kLicencesPerVehicle = 2;
inline constexpr int kInsurancesPerVehicle = 2;
inline constexpr int kWarrantiesPerVehicle = 2;
inline constexpr int kTiresPerVehicle = 4;
inline constexpr int kEmissionTestsPerVehicle = 2;
inline constexpr int kPartsPerVehicle = 50;
inline constexpr int kPurchaseOrdersPerVehicle = 2;
inline constexpr int kTrainingsPerPerson = 2;

// The scan's default margins, which "due soon" falls within.
inline constexpr int kDueMarginDays = 15;
inline constexpr int kDueMarginOdometer = 500;

struct DueVehicle {
    QString id;     // IDNAME
    QString driver; // FULLNAME
    QString garage; // partner NAME
    int purchaseDay;
    double odometer; // the highest reading
};

// How the open rows fall due: the shares drawn overdue and due soon (the
// rest later), and of the tracked parts the share below the minimum stock.
struct DueShares {
    double overdue;
    double soon;
    double understocked;
};
inline constexpr DueShares kUsualShares{0.20, 0.15, 0.12};
inline constexpr DueShares kNeglectedShares{0.60, 0.25, 0.60};

// What the rows link to; every name is a row of the database.
struct DueFleet {
    int today = 0; // days since 1970-01-01
    DueShares shares = kUsualShares;
    std::vector<DueVehicle> vehicles;
    std::vector<QString> drivers;
    std::vector<QString> technicians;
    std::vector<QString> dealers;
    std::vector<QString> sites;
};

// Rows written per table, in the order written (LIST and PARTNER count only
// the rows added for the due items).
using TableRows = std::vector<std::pair<const char*, std::int64_t>>;

struct DueRows {
    TableRows tables;
    // The open rows with a drawn due date or odometer, by how they fall due.
    std::int64_t overdue = 0;
    std::int64_t soon = 0;
    std::int64_t later = 0;
};

// Writes the rows into `db` (inside the caller's transaction).
DueRows writeDueItems(Connection& db, const DueFleet& fleet, std::uint64_t seed);

} // namespace fleet
