#pragma once

#include <cstdint>

// What a number column of the database measures, and so the range a value
// typed for it can take. The ranges are generous: they refuse a slip (a sign
// where none belongs, a number of twenty digits, an infinite one) and let
// through every value a fleet's records hold.
enum class Measure : std::uint8_t {
    Number,   // a number the records keep without a measure of its own: ±10^12
    Money,    // an amount that may be a credit or a refund: ±10^12
    Price,    // an amount paid, charged or discounted: 0 to 10^12
    Distance, // an odometer reading or a distance: 0 to 10^9
    Quantity, // fuel, parts in stock, a weight, a pressure: 0 to 10^9
    Stock,    // a quantity booked in and out, below 0 when more left than came: ±10^9
    Percent,  // 0 to 100
    Fraction, // a rate per unit: 0 to 1
    Ratio,    // a factor such as an exchange rate: above 0, up to 10^9
    Count,    // days, years of age, pieces counted: 0 to 10^9
    Hours,    // hours of work: 0 to 10^5
    Year,     // a calendar year: 1800 to 2200
};

struct MeasureRange {
    double lowest;
    double highest;
    bool aboveLowest = false; // the lowest itself is not taken (a divisor)
};

MeasureRange rangeOf(Measure measure);

// Whether `value` is a number (not infinite, not NaN) within the measure's
// range, both ends included unless the range lies above its lowest.
bool fits(Measure measure, double value);
