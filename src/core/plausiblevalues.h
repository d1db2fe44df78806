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

} // namespace plausible
