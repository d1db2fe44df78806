/*
 * Checks a number with two comparisons, both false for NaN.
 */
#include "core/plausiblevalues.h"

namespace plausible {

bool inRange(double value) {
    return value >= kLowest && value <= kHighest;
}

} // namespace plausible
