#pragma once

#include "core/reliability.h"

#include <QString>

#include <optional>
#include <vector>

class Connection;

// What the reliability index reads of a vehicle, each with its own bound
// statement: nothing here changes a dataset or the database.
namespace reliability {

struct Vehicle {
    std::optional<int> year; // model year
    QString fuelType1;       // main fuel type; empty when none
};
Vehicle vehicleOf(Connection& db, const QString& vehicle);

// The vehicle's fill-ups of its main fuel type with a consumption other than
// 0: the fuel reference is their mean. In the order they were entered.
struct FillUp {
    QDate date;
    std::optional<double> odometer;
    double consumption = 0;
};
std::vector<FillUp> fillUps(Connection& db, const QString& vehicle, const QString& fuelType);

// The events of the table: the fill-ups, the repairs (services of type 2)
// and the breakdowns, ordered by order(). Ages count from `modelYear`.
std::vector<Event> events(Connection& db, const QString& vehicle, const std::vector<FillUp>& fills,
                          int modelYear);

// One month of unplanned costs ("2024-03") and its sum.
struct MonthSum {
    QString month;
    double sum = 0;
};
// The unplanned services' (SERVICE.TOTALCOST) or expenses' (EXPENSE.TOTAL)
// costs of the vehicle per month, in month order; months without a date are
// left out.
enum class Unplanned { Services, Expenses };
std::vector<MonthSum> unplannedByMonth(Connection& db, const QString& vehicle, Unplanned what);

} // namespace reliability
