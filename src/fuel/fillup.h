#pragma once

#include "data/value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class Connection;
struct FormatSettings;

// The rules of a fill-up that the Fuel page applies, without its widgets:
// the distance distribution check of the save, the mileage proposal, the
// consumption alarms and the arithmetic of the calculator buttons. Texts are
// the controls' texts, read with the decimal separator in force.

// The save's distance distribution check. Every distance text that is a
// number (IsFloat) counts towards the sum; an empty or other text counts
// nothing. True when the mileage text is a number below that sum. An empty
// or non-numeric mileage is never compared.
bool distributionExceedsMileage(const QString& mileageText, const QStringList& distanceTexts,
                                const FormatSettings& fs);

// What the mileage button puts into the mileage field.
struct MileageProposal {
    QString mileage; // the distance from the highest earlier fill-up, or "0"
    bool locked;     // computed: the field is disabled; "0": the user types it
};

// The distance since the vehicle's highest fill-up odometer below the typed
// one (fill-ups of any fuel type): the difference as a plain number, locked;
// "0" and editable when there is no such fill-up or it stands at 0. Nothing
// (nullopt) for an empty odometer, "0" or a text that is not a number.
std::optional<MileageProposal> proposeMileage(Connection& db, const QString& vehicle,
                                              const QString& odometerText,
                                              const FormatSettings& fs);

// Which consumption alarm notes a fill-up raises.
struct ConsumptionAlarms {
    bool below = false; // CONSUMPTION < ALARM1 ("Fuel consumption less than")
    bool above = false; // CONSUMPTION > ALARM2 ("Fuel consumption higher than")
};

// The comparison of the stored values: a NULL or empty bound raises nothing,
// nor does a consumption that is NULL, empty or 0 (no computed interval).
// Compared as numbers; both can be raised when the bounds overlap.
ConsumptionAlarms consumptionAlarms(const Value& consumption, const Value& alarm1,
                                    const Value& alarm2);

// The alarms of the stored fill-up `fillUpId` against the bounds of the
// vehicle (VEHICLE.IDNAME); none when either row is missing.
ConsumptionAlarms checkConsumptionAlarms(Connection& db, const QString& vehicle,
                                         std::int64_t fillUpId);

// The three calculator buttons beside quantity, unit price and cost.
enum class FuelCalculation {
    Cost,      // quantity x unit price
    Quantity,  // cost / unit price
    UnitPrice, // cost / quantity
};

struct FuelAmountTexts {
    QString quantity;
    QString unitPrice;
    QString cost;
};

// The result formatted with `pattern` (the DefaultDecimal setting); nullopt
// when one of the two texts it needs is empty. Throws EConvertError for a
// text that is not a number and EZeroDivide for a divisor of 0.
std::optional<QString> calculateFuel(FuelCalculation calculation, const FuelAmountTexts& texts,
                                     const QString& pattern, const FormatSettings& fs);
