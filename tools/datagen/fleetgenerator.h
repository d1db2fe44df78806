#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// Builds a large, consistent fleet database for the benchmarks: vehicles
// with years of fill-ups, services, expenses and odometer readings up to the
// day before "today", and the lookup values, people, partners and sites
// those rows link to; on request also the due items (dueitems.h), drawn
// against today. The same vehicle count, seed, choices and today always give
// the same rows.
struct FleetOptions {
    int vehicles = 200;
    std::uint64_t seed = 1;
    // PBKDF2 iterations of the administrator's password; <= 0: the default.
    int passwordIterations = -1;
    // Also the records the due-item scan and the reminder pages read.
    bool dueItems = false;
    // The day the fleet is made for; invalid: the day it is made.
    QDate today{};
    // With dueItems: most open items overdue or due soon.
    bool neglected = false;
};

// Rows each vehicle gets; with the default 200 vehicles that makes 200 000
// fill-ups, 50 000 services, 100 000 expenses and 400 000 odometer readings
// (one per fill-up, service and expense, and a quarter as many typed in by
// hand).
inline constexpr int kFuelPerVehicle = 1000;
inline constexpr int kServicesPerVehicle = kFuelPerVehicle / 4;
inline constexpr int kExpensesPerVehicle = kFuelPerVehicle / 2;
inline constexpr int kOdoReadingsPerVehicle =
    kFuelPerVehicle + kServicesPerVehicle + kExpensesPerVehicle + kFuelPerVehicle / 4;

struct FleetCounts {
    std::int64_t listValues = 0; // added to the seed rows
    std::int64_t sites = 0;
    std::int64_t partners = 0;
    std::int64_t people = 0;
    std::int64_t vehicles = 0;
    std::int64_t fuel = 0;
    std::int64_t services = 0;
    std::int64_t expenses = 0;
    std::int64_t odoReadings = 0;
    // The day the fleet was made for ('YYYY-MM-DD'): every vehicle's last
    // fill-up lies on one of the three days before it.
    QString today;
    // With the due items, which are due against today: the rows written per
    // table, and the open items drawn overdue, due soon and later.
    std::vector<std::pair<const char*, std::int64_t>> dueItems;
    std::int64_t overdue = 0;
    std::int64_t dueSoon = 0;
    std::int64_t dueLater = 0;
};

// Creates the file at `path` (createDatabase: refuses an existing file) and
// fills it in one transaction. On failure the half-made file is removed and
// the error is passed on.
FleetCounts generateFleet(const QString& path, const QString& adminPassword,
                          const FleetOptions& options = {});
