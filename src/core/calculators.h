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

// ---- what the user typed ----------------------------------------------------
//
// The numbers and dates a calculation reads from its fields: those of the
// Calculator and Loan pages and the amounts beside the "=" buttons of the
// record pages. A text the calculation cannot use is the user's to mend, not
// a fault: it is refused with an ERefused under "User input" (msg_93) that
// names the field by `caption` and says what it takes:
//   input_3  no number (or date) in the program's format: caption, text, format
//   input_4  a number out of its range: caption, value, lowest, highest
//   input_5  empty where a value is needed: caption, format
//   input_6  a number not above its bound: caption, value, bound
// Numbers are read with the decimal separator in force (StrToFloat).

// A number that must be given.
double typedNumber(const QString& caption, const QString& text, const FormatSettings& fs);
// A number that may be left empty (nullopt).
std::optional<double> typedAmount(const QString& caption, const QString& text,
                                  const FormatSettings& fs);
// The two amounts a "=" button computes a third from, each with the caption
// its field shows and the text typed there, read before anything is written:
// either may be empty (nullopt); a text that is no number is refused naming
// its field (input_3); with `divides` a second amount of 0 is refused
// (input_6).
struct TypedText {
    QString caption;
    QString text;
};
struct TypedPair {
    std::optional<double> first;
    std::optional<double> second;
};
TypedPair typedPair(const TypedText& first, const TypedText& second, bool divides,
                    const FormatSettings& fs);
// A whole number that must be given.
int typedInteger(const QString& caption, const QString& text, const FormatSettings& fs);
// A date in the short date format that must be given.
QDate typedDate(const QString& caption, const QString& text, const FormatSettings& fs,
                const QDate& today);

// `value` when it lies above `bound` (a divisor above 0 ...); refused with
// input_6 otherwise.
double above(const QString& caption, double value, double bound, const FormatSettings& fs);
// `value` when it lies within lowest..highest; refused with input_4 otherwise.
double within(const QString& caption, double value, double lowest, double highest,
              const FormatSettings& fs);

// The refusals themselves, for a rule a calculation checks on its own.
ERefused notAbove(const QString& caption, double value, double bound, const FormatSettings& fs);
ERefused outOfRange(const QString& caption, double value, double lowest, double highest,
                    const FormatSettings& fs);

// How a number, a whole number and a date are written in the formats in
// force, as the refusals show them ("1234.5", "1234", "DD/MM/YYYY").
QString numberFormatHint(const FormatSettings& fs);
QString dateFormatHint(const FormatSettings& fs);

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
