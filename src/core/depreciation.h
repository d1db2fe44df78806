#pragma once

#include <array>
#include <optional>
#include <vector>

// How a vehicle loses value year by year under a depreciation model: 20
// yearly rates, each the fraction of the new price lost in that year of the
// vehicle's life. The running loss never exceeds the new price, so the
// remaining value never falls below 0, even for models whose rates add up
// to more than 1.
namespace depreciation {

using Rates = std::array<double, 20>; // year 1 to 20

// One row of the value table: the vehicle's age, the rate of that year, the
// loss so far and the value left. The first row stands for the start.
struct Row {
    int age = 0;
    double rate = 0;
    double cost = 0;
    double value = 0;
};

// The figures of the last year of ownership.
struct Statistics {
    double total = 0;         // depreciation cost over the ownership
    double totalPercent = 0;  // of the price the ownership started from
    double annual = 0;        // per year of ownership
    double annualPercent = 0; // per year, of that price
    int finalAge = 0;
    double resale = 0; // value at the end of the ownership
};

struct Result {
    std::vector<Row> rows;
    // None when the ownership covers no year (a used vehicle's final age
    // not above its age now).
    std::optional<Statistics> statistics;
};

// A new vehicle bought at `price` and kept `years` years. Throws EZeroDivide
// when the price is 0.
Result newVehicle(double price, int years, const Rates& rates);

// The price a vehicle worth `value` at `age` had when new: value / (1 - the
// rates of its first `age` years). Throws EZeroDivide when those rates add up
// to 1 and EInvalidOp when they add up to more (no price fits).
double newPriceOfUsed(double value, int age, const Rates& rates);

// A used vehicle bought at `age` for `value`, once new at `newPrice`, kept
// up to `finalAge`: rows for the ages after `age`, the cost of each counted
// from the purchase. Throws EZeroDivide when the value is 0.
Result usedVehicle(double newPrice, double value, int age, int finalAge, const Rates& rates);

} // namespace depreciation
