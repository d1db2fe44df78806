#pragma once

// The range an odometer value or a fuel quantity can take. A value outside
// it is a typing error (a sign, a digit too many) that, once stored, skews
// every consumption and distance of the vehicle.
namespace plausible {

inline constexpr double kLowest = 0;
inline constexpr double kHighest = 1e9;

// Whether the value lies within kLowest and kHighest, both included; NaN
// does not.
bool inRange(double value);

// The factor by which the distance between two odometer readings is
// corrected (the odometer accuracy: actually travelled distance divided by
// the distance the odometer shows). An odometer that shows a tenth or ten
// times the distance is broken, not inaccurate.
inline constexpr double kLowestOdometerFactor = 0.1;
inline constexpr double kHighestOdometerFactor = 10;

// An amount of money a fleet's record or calculation can hold: a thousand
// billion. Products of such amounts with the other ranges here stay finite.
inline constexpr double kMostMoney = 1e12;
// A fuel consumption (per 100 distance units, or distance per unit).
inline constexpr double kHighestConsumption = 1e4;
// The hours of work a task takes.
inline constexpr double kMostWorkHours = 1e5;

} // namespace plausible
