#pragma once

#include "core/formatsettings.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class Connection;

// The consumption computation of the fuel subsystem: the fuel
// summary of a vehicle (FuelStat), the recomputation of mileage, consumption,
// distance per unit and CO2 of all its fill-ups by the full-tank method
// (FuelAverage, around the pure recomputeConsumption), and the per fuel type
// average consumption and used quantity of the Fuel page (FuelAverageNew).
// No widgets: the callers put the results into their controls.

// The vehicle's consumption unit, VEHICLE.CONSUMPTION ("ConsumptionMode").
// Any other value computes no consumption.
enum class ConsumptionUnit : int {
    DistancePerQuantity = 1,    // d / q: km/l, MPG ...
    QuantityPer100Distance = 2, // q / d * 100: l/100km ...
    QuantityPerDistance = 3,    // q / d: l/km ...
    MpgeFrom100Miles = 4,       // 3370 / (q / d * 100): kWh/100 miles as MPGe
    MpgeFrom100Km = 5,          // 3370 / (q / d * 100 * 1.609344): kWh/100 km as MPGe
};

// The vehicle's CO2 kind, VEHICLE.CO2. Any other value (NULL reads as None)
// writes no CO2 column.
enum class Co2Kind : int {
    None = 0,
    PetrolLitreKm = 1,    // 2392 g CO2 per litre
    PetrolGallonMile = 2, // the same, quantities in US gallons (3.7854 l)
    DieselLitreKm = 3,    // 2640 g CO2 per litre
    DieselGallonMile = 4, // the same, quantities in US gallons
};

// How a computed value gets the configured decimals.
using Rounding = std::function<double(double)>;

// The program's rule: FormatFloat(pattern, value) read back with StrToFloat,
// both with `fs` (pattern: the DefaultDecimal setting, "0.00" by default).
// Throws EConvertError when the pattern makes a text that is not a number.
double roundByPattern(double value, const QString& pattern, const FormatSettings& fs);
Rounding roundingByPattern(const QString& pattern, const FormatSettings& fs);

// One fill-up as stored: the columns the computation reads, and the stored
// values of the columns it may write (nullopt: NULL or not a number).
struct FillUpRow {
    std::int64_t id = 0;
    QString fuelType;
    double odometer = 0;
    double quantity = 0;
    bool full = false;
    bool missed = false;
    std::optional<double> mileage;
    std::optional<double> consumption;
    std::optional<double> distancePerUnit;
    std::optional<double> co2Average;
    std::optional<double> co2Weight; // column CO2WEIGTH
};

// The new values of one fill-up: a set member is written, an unset one keeps
// the stored value.
struct FillUpUpdate {
    std::int64_t id = 0;
    std::optional<double> mileage;
    std::optional<double> consumption;
    std::optional<double> distancePerUnit;
    std::optional<double> co2Average;
    std::optional<double> co2Weight;

    // Whether writing this update changes anything in `stored`.
    bool changes(const FillUpRow& stored) const;
};

struct ConsumptionParams {
    QString fuelType1; // VEHICLE.FUELTYPE1 as FuelStat read it; empty: no pass
    QString fuelType2; // VEHICLE.FUELTYPE2; empty: no pass
    ConsumptionUnit unit = ConsumptionUnit::QuantityPer100Distance;
    Co2Kind co2Kind = Co2Kind::None;
    double odometerOffset = 1.0; // setting O_Offset
    Rounding round;              // required; see roundingByPattern
};

// The full-tank method over one vehicle's fill-ups, in any order. For fuel
// type 1 and then fuel type 2 (exact, case-sensitive match of FUELTYPE; an
// empty fuel type text has no pass) the rows of that type are walked in
// ascending odometer order (equal odometers keep their order in `rows`):
// - A row whose predecessor's odometer is 0 (the first row among them) gets
//   MILEAGE 0; such a row and every row before the second full fill-up get
//   CONSUMPTION 0 and otherwise keep their MILEAGE (lead-in).
// - The first interval starts at the first full fill-up: rows before it, the
//   first full fill-up itself and a missed one reset the sums; a partial
//   fill-up after it adds O_Offset x its odometer difference and its quantity.
//   A row whose predecessor's odometer is 0 resets the sums too (its distance
//   is unknown).
// - After the lead-in a missed fill-up gets CONSUMPTION 0, keeps MILEAGE and
//   resets the sums; any other gets MILEAGE = O_Offset x the odometer
//   difference, added to the sums with its quantity; a partial one gets
//   CONSUMPTION 0, a full one closes the interval: CONSUMPTION by the unit,
//   in pass 1 for units 1 to 3 CO2AVERAGE, then DISTANCEPERUNIT = d / q
//   (rounded), and the sums restart. An interval whose distance or quantity
//   sum is 0 gets CONSUMPTION 0 and keeps DISTANCEPERUNIT and CO2AVERAGE.
// - In pass 1 every row of the type gets CO2WEIGTH from its quantity.
// Gallon kinds convert gallons to litres by multiplying by 3.7854. Rows of
// other fuel types get no update. The result has one update per row of
// either fuel type, in the order of `rows`.
std::vector<FillUpUpdate> recomputeConsumption(std::span<const FillUpRow> rows,
                                               const ConsumptionParams& params);

// What FuelStat shows of the vehicle's fill-ups. Numbers are written by
// FloatToStr; the source captions are composed by odometerSourceCaption.
struct FuelSummary {
    QString odometer = QStringLiteral("0");      // highest ODOMETER: `odometer`
    bool odometerFromFuel = false;               // `actualodosource`
    QString firstOdometer = QStringLiteral("0"); // lowest ODOMETER: `firstodometer`
    bool firstOdometerFromFuel = false;          // `firstodosource`
    QString coveredDistance = QStringLiteral("0");
    QString fuelType1;       // `fueltype1`
    QString fuelType2;       // `fueltype2`
    int consumptionMode = 2; // ConsumptionMode: VEHICLE.CONSUMPTION, 2 when empty
};

// A source caption of the odometer box: `sourceWord` (msg_121 "source: ") +
// " " + `fuelWord` (msg_60 "Fuel") when the value comes from the fill-ups,
// otherwise "...".
QString odometerSourceCaption(bool fromFuel, const QString& sourceWord, const QString& fuelWord);

// The highest and the lowest odometer of the fill-ups of `vehicle`; nullopt
// when none has one.
struct FillUpOdometers {
    std::optional<double> highest, lowest;
};
FillUpOdometers fillUpOdometers(Connection& db, const QString& vehicle);

// Reads the fill-up summary of `vehicle` (VEHICLE.IDNAME). A vehicle without
// fill-ups gives "0" three times and no source; an unknown vehicle no fuel
// types and mode 2.
FuelSummary FuelStat(Connection& db, const QString& vehicle, const FormatSettings& fs);

// VEHICLE.CO2 of `vehicle`; None when it is empty or the vehicle is unknown.
Co2Kind readCo2Kind(Connection& db, const QString& vehicle);

// Recomputes the fill-ups of `vehicle` by recomputeConsumption and writes the
// rows whose values change, in one transaction (the connection must not be in
// one): a failure leaves nothing written. Does nothing and gives false when
// the vehicle has 2 fill-ups or fewer (all fuel types together); gives true
// when it ran (the caller then clears its summary edits).
bool FuelAverage(Connection& db, const QString& vehicle, const ConsumptionParams& params);

// What a recomputation of one vehicle's fill-ups did.
struct Recomputation {
    bool ran = false;   // false: 2 fill-ups or fewer, nothing written (as FuelAverage)
    bool whole = false; // every fill-up was read and computed again
    std::vector<std::int64_t> written; // the fill-ups whose stored values changed
};

// FuelAverage after a change of the fill-ups at odometer `from` and above
// (a new, changed or deleted fill-up; for a changed one the lower of its old
// and new odometer), with the same result. Only the fill-ups from the point
// where each fuel type's walk can start again are read: the second-last
// full fill-up of the type below `from`, with a third one before it. The
// fill-ups there below `from` must compute to what they hold, which they do
// when the last recomputation ran with the same parameters; when they do
// not, when a type has no such point, or when an odometer is no number, all
// fill-ups are computed again.
Recomputation FuelAverageFrom(Connection& db, const QString& vehicle,
                              const ConsumptionParams& params, double from);

// The Fuel page summary of one fuel type: the mean of the non-zero stored
// consumptions and the sum of the quantities; nullopt when there is nothing
// to average or sum. They stay numbers: the page writes them with the number
// pattern in force when it shows them.
struct FuelTypeTotals {
    std::optional<double> avgConsumption; // `avgconsumption`k
    std::optional<double> usedQuantity;   // `usedquantity`k

    bool operator==(const FuelTypeTotals&) const = default;
};

// For fuel type 1 and 2 of the vehicle; nullopt for an empty fuel type text
// (its edits are left alone).
std::array<std::optional<FuelTypeTotals>, 2> FuelAverageNew(Connection& db, const QString& vehicle,
                                                            const QString& fuelType1,
                                                            const QString& fuelType2);
