#pragma once

#include <optional>

// The plan of one journey made of a part off the highway and a part on it:
// travel time, fuel needed and to buy, fill-ups and cost.
namespace routecalc {

struct Part {
    double distance = 0;
    double speed = 0;       // 0: the part is left out of time and fuel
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
enum class Refused { None, Capacity, OffHighwayConsumption, HighwayConsumption };

struct Result {
    Refused refused = Refused::None;
    double total = 0; // distance of both parts, also of a part left out
    // None when neither part has a speed.
    std::optional<double> minutes;
    std::optional<double> requiredFuel;
    std::optional<double> cost;
    std::optional<double> fuelToBuy; // never below 0
    std::optional<int> fillUps;      // tank loads (capacity minus reserve), rounded up
    int hours() const;               // of `minutes`
    int restMinutes() const;
};

// A limit of 100 leaves no usable capacity and one outside 0..100 is out of
// range (ERangeError); a zero speed of a used part cannot be (EZeroDivide is
// never reached: such a part is left out).
Result plan(const Input& input);

} // namespace routecalc
