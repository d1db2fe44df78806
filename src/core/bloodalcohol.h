#pragma once

#include "core/formatsettings.h"

#include <QString>

#include <vector>

// The Widmark estimate of blood and breath alcohol from a list of drinks, in
// US units (fluid ounces of alcohol, body weight in pounds). Values are
// carried unrounded; only what is shown is rounded.
namespace bloodalcohol {

enum class VolumeUnit { Ml, Dl, L, FlOz };
enum class Metabolism { Slow, Normal, Fast };

inline constexpr double kMlPerFlOzRow = 29.5735296875;
inline constexpr double kMlPerFlOzReport = 29.573529564112;
inline constexpr double kBreathFactor = 0.47619;
inline constexpr double kKgPerLb = 0.45359237;
inline constexpr double kEthanolDensity = 0.789;
inline constexpr double kOzPerGram = 0.03527396195;

// The alcohol of `quantity` drinks of `volume` at `percent`, in fl oz.
double drinkAlcohol(double quantity, double percent, double volume, VolumeUnit unit);
double poundsOfKg(double kg);
// β, BAC percentage points eliminated per hour.
double eliminationRate(bool female, Metabolism metabolism);

// The order of two cells of the drink list read as numbers: 1 when the
// first is larger, -1 when it is smaller, 0 when they are equal or either
// is no number.
int CompareNumberCells(const QString& first, const QString& second, const FormatSettings& formats);

struct Drink {
    double alcohol = 0; // fl oz
    double hours = 0;   // elapsed since it was drunk
};

struct Person {
    double weightLb = 0;
    bool female = false;
    Metabolism metabolism = Metabolism::Normal;
    double legalLimit = 0; // BAC %
};

struct Result {
    std::vector<Drink> drinks;  // the longest ago first
    std::vector<double> rowBac; // cumulative: the content after each drink; else empty
    double alcohol = 0;         // A: fl oz (the equivalent for the cumulative method)
    double bac = 0;             // B: % right after the (last) drink
    double elapsed = 0;         // t: hours since the most recent drink
    double beta = 0;
    double now = 0;        // B - β t
    double hoursSober = 0; // B / β, after the most recent drink
    double hoursLegal = 0; // (B - L) / β
    // The legal duration shown: the sober one for a negative limit, 0 when
    // already at or below the limit.
    double legalShown() const;
};

// EZeroDivide for a weight of 0, ERangeError for a negative weight or no
// drink.
Result calculate(std::vector<Drink> drinks, const Person& person, bool cumulative);

// Hours as "[h]:nn:ss", the hours not limited to a day; seconds truncated.
QString duration(double hours);

} // namespace bloodalcohol
