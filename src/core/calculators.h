#pragma once

#include "core/formatsettings.h"
#include "core/refusal.h"

#include <QDate>
#include <QString>

#include <optional>

// The stand-alone converters and estimators of the Calculator page. Every
// function reports a division by zero (EZeroDivide) or a result that is no
// finite number (EOverflow) instead of returning inf or nan.
namespace calculators {

// ---- the calculators ----------------------------------------------------------

// a / b; EZeroDivide when b is 0.
double divide(double a, double b);

// Distance per quantity and quantity per 100 distance of a fill-up.
struct FuelUse {
    double distancePerQuantity = 0;
    double quantityPer100 = 0;
};
FuelUse fuelUse(double distance, double quantity);

double kmhToMph(double kmh);
double mphToKmh(double mph);

enum class VolumeUnit { UsGallon, UkGallon, Litre };
double convertVolume(double volume, VolumeUnit from, VolumeUnit to);

enum class ConsumptionUnit { Kpl, LitrePer100Km, MpgUk, MpgUs, Mpl };
struct Consumptions {
    double kpl = 0;
    double litrePer100Km = 0;
    double mpgUk = 0;
    double mpgUs = 0;
    double mpl = 0;
};
Consumptions convertConsumption(double value, ConsumptionUnit unit);

enum class TripMethod {
    QuantityPer100,      // litre/100 km
    DistancePerQuantity, // MPG
    QuantityPerDistance, // litre/km
};
double requiredFuel(double average, double distance, TripMethod method);

// The odometer on `asked` at `averagePerDay` from `odometer` on `lastFill`
// (whole days between the dates, in either order).
double estimateOdometer(double averagePerDay, const QDate& lastFill, double odometer,
                        const QDate& asked);
// The day `target` is reached: `lastFill` plus the whole days it takes;
// more than kEstimateDays away is beyond any date the calendar can show
// (ERangeError).
inline constexpr double kEstimateDays = 3.0e6;
QDate estimateDate(double averagePerDay, const QDate& lastFill, double odometer, double target);

// The distance the fuel in the tank reaches.
double distanceByDistancePerQuantity(double quantity, double distancePerQuantity);
double distanceByQuantityPer100(double quantity, double quantityPer100);

} // namespace calculators
