#pragma once

#include <optional>

// The plan of one journey made of a part off the highway and a part on it:
// travel time, fuel needed and to buy, fill-ups and cost.
namespace routecalc {

// A part with a distance of 0 is not travelled and left out of time and
// fuel; a travelled part needs a speed above 0.
struct Part {
    double distance = 0;
    double speed = 0;
    double consumption = 0; // per 100 distance, or distance per quantity
};

struct Input {
    Part offHighway;
    Part highway;
    double rest1Count = 0, rest1Minutes = 0;
    double rest2Count = 0, rest2Minutes = 0;
    double price = 0;
    double capacity = 0;
    double load = 0;       // fuel in the tank at the start
    int limitPercent = 10; // reserve kept in the tank, 0 to 100
    double extraCost = 0;
    bool distancePerQuantity = false; // method 1: consumption as distance per quantity
    int decimals = 2;                 // the shown results' decimals; later steps read them so
};

// The input that makes the plan impossible; the user is asked to mend it.
// Capacity: 0; NegativeCapacity: below 0; Limit: outside 0..99 (at 100 no
// fuel of the tank may be used); a travelled part's speed not above 0, and
// with distance per quantity its consumption 0.
enum class Refused {
    None,
    Capacity,
    NegativeCapacity,
    Limit,
    OffHighwaySpeed,
    HighwaySpeed,
    OffHighwayConsumption,
    HighwayConsumption,
};
inline constexpr int kHighestLimit = 99;

// A refused plan has no results at all.
struct Result {
    Refused refused = Refused::None;
    double total = 0; // distance of both parts
    // None when neither part is travelled.
    std::optional<double> minutes;
    std::optional<double> requiredFuel;
    std::optional<double> cost;
    std::optional<double> fuelToBuy; // never below 0
    std::optional<int> fillUps;      // tank loads (capacity minus reserve), rounded up
    int hours() const;               // of `minutes`
    int restMinutes() const;
};

Result plan(const Input& input);

} // namespace routecalc
