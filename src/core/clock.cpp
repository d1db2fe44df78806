/*
 * Reads the system's current local date and time for SystemClock.
 */
#include "core/clock.h"

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}
