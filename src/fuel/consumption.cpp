/*
 * Recomputes the mileage, consumption and CO2 columns of a vehicle's fill-ups and reads its
 * summary figures. FuelAverage loads the rows, recomputeConsumption runs one pass per fuel type
 * over them in odometer order, and the rows whose values differ are written back. An unset
 * optional in an update means that the column keeps its stored value, while a consumption of 0
 * marks a fill-up that closes no interval. CO2 values come from the first fuel type's pass only.
 * FuelAverageNew averages the stored consumption, so it shows new figures only after FuelAverage
 * has written them.
 */
#include "fuel/consumption.h"

#include "core/numberformat.h"
#include "data/connection.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "data/value.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr double kLitresPerGallon = 3.7854;
constexpr double kMpgeKWhPer100 = 3370; // 33.7 kWh = 1 gallon of petrol, per 100 distance units
constexpr double kKmPerMile = 1.609344;

// ---------------------------------------------------------------- values

// NULL and empty text read as nothing; anything else must be a number.
std::optional<double> numberOrNothing(const Value& value) {
    if (value.isNull() || (value.type() == Value::Type::Text && value.text().trimmed().isEmpty()))
        return std::nullopt;
    return value.toDouble(0);
}

// ---------------------------------------------------------------- computation

// Grams of CO2 per litre of fuel; nothing for an unknown kind.
std::optional<double> co2Factor(Co2Kind kind) {
    // The gallon kinds share the litre factors, so callers convert the quantity first. An unknown
    // kind switches off both CO2 results.
    switch (kind) {
    case Co2Kind::PetrolLitreKm:
    case Co2Kind::PetrolGallonMile:
        return 2392.0;
    case Co2Kind::DieselLitreKm:
    case Co2Kind::DieselGallonMile:
        return 2640.0;
    default:
        return std::nullopt;
    }
}

bool inGallons(Co2Kind kind) {
    return kind == Co2Kind::PetrolGallonMile || kind == Co2Kind::DieselGallonMile;
}

// Writes what a full fill-up that closes an interval of distance d and
// quantity q gets.
void closeInterval(FillUpUpdate& update, double d, double q, bool firstPass,
                   const ConsumptionParams& params) {
    // Guards the divisions below. CO2AVERAGE and DISTANCEPERUNIT stay unset here, so their stored
    // values survive.
    if (d == 0 || q == 0) {
        update.consumption = 0.0;
        return;
    }
    std::optional<double> consumption;
    std::optional<double> base; // quantity per 100 distance units, for CO2AVERAGE
    // With 800 distance units on a quantity of 64 the first three cases give 12.5, 8 and 0.08. The
    // base is 8 in each of them, so the CO2 average does not depend on the unit chosen.
    switch (params.unit) {
    case ConsumptionUnit::DistancePerQuantity:
        consumption = d / q;
        base = 100 / (d / q);
        break;
    case ConsumptionUnit::QuantityPer100Distance:
        consumption = q / d * 100;
        base = q / d * 100;
        break;
    case ConsumptionUnit::QuantityPerDistance:
        consumption = q / d;
        base = q / d * 100;
        break;
    // This case and the next read q as kWh: 30 kWh over 100 miles give 3370 / 30, about 112.33.
    // Both leave base unset, so no CO2 average is written.
    case ConsumptionUnit::MpgeFrom100Miles:
        consumption = kMpgeKWhPer100 / (q / d * 100);
        break;
    case ConsumptionUnit::MpgeFrom100Km:
        consumption = kMpgeKWhPer100 / (q / d * 100 * kKmPerMile);
        break;
    }
    if (consumption)
        update.consumption = params.round(*consumption);
    const std::optional<double> factor = co2Factor(params.co2Kind);
    // The base is still in the fill-up's own quantity unit. For petrol, 8 litres per 100 km give 8
    // * 2392 / 100 = 191.36 g per km; 4 gallons per 100 miles are first taken to 15.14 litres,
    // giving about 362.2 g per mile.
    if (firstPass && base && factor) {
        const double litres = inGallons(params.co2Kind) ? *base * kLitresPerGallon : *base;
        update.co2Average = params.round(litres * *factor / 100);
    }
    update.distancePerUnit = params.round(d / q);
}

// One pass over the rows of one fuel type; `order` holds the row indexes in
// ascending odometer order.
void runPass(std::span<const FillUpRow> rows, const std::vector<std::size_t>& order,
             const QString& fuelType, bool firstPass, const ConsumptionParams& params,
             std::vector<FillUpUpdate>& updates, std::vector<bool>& touched) {
    const std::optional<double> factor = firstPass ? co2Factor(params.co2Kind) : std::nullopt;
    // 0 stands for no previous odometer. A row whose odometer is 0 or missing therefore makes the
    // next row of its fuel type start over like a first one.
    double p = 0; // previous odometer
    double d = 0; // distance sum
    double q = 0; // quantity sum
    int n = 0;    // full fill-ups so far
    for (const std::size_t index : order) {
        const FillUpRow& row = rows[index];
        if (row.fuelType != fuelType)
            continue;
        FillUpUpdate& update = updates[index];
        update.id = row.id;
        touched[index] = true;
        const double c = row.odometer;
        if (row.full)
            ++n;

        // Example with an odometerOffset of 1: full at 1000, a partial 30 litres at 1400, full
        // with 34 litres at 1800. The first row only sets the start, the second carries 400 and 30
        // over, and the third closes the interval with 800 and 64, which is 8 per 100.
        if (p == 0 || n < 2) {
            // Lead-in. Only a partial fill-up after the first full one, with a
            // known distance, carries into the first interval.
            if (p == 0)
                update.mileage = 0.0;
            update.consumption = 0.0;
            if (n == 1 && !row.full && !row.missed && p != 0) {
                d += params.odometerOffset * (c - p);
                q += row.quantity;
            } else {
                d = 0;
                q = 0;
            }
        } else if (row.missed) {
            // The running interval is dropped and the sums start again from this row's odometer.
            // Mileage is left unset, so the stored one is kept.
            update.consumption = 0.0;
            d = 0;
            q = 0;
        } else {
            // odometerOffset acts as a factor: at 1.02 a difference of 500 counts as 510. The
            // result is not rounded.
            const double mileage = params.odometerOffset * (c - p);
            update.mileage = mileage;
            d += mileage;
            q += row.quantity;
            if (!row.full) {
                update.consumption = 0.0;
            } else {
                closeInterval(update, d, q, firstPass, params);
                d = 0;
                q = 0;
            }
        }
        p = c;
        // Unlike the average, this needs no closed interval, so lead-in and missed rows get it
        // too: 40 litres of petrol give 40 * 2392 / 1000 = 95.68 kg.
        if (factor) {
            const double litres =
                inGallons(params.co2Kind) ? row.quantity * kLitresPerGallon : row.quantity;
            update.co2Weight = params.round(litres * *factor / 1000);
        }
    }
}

// An unset new value never counts as a change. A set one does when the column held no number, even
// if the new value is 0.
bool differs(const std::optional<double>& written, const std::optional<double>& stored) {
    return written && (!stored || *stored != *written);
}

// ---------------------------------------------------------------- database

std::vector<FillUpRow> readFillUps(Connection& db, const QString& vehicle) {
    std::vector<FillUpRow> rows;
    {
        // Sized once: growing a vector of thousands of rows costs more than
        // counting them.
        Statement count =
            db.prepare(QStringLiteral("SELECT COUNT(*) FROM FUEL WHERE VEHICLEID = ?1"));
        count.bind(1, Value(vehicle));
        if (count.step())
            rows.reserve(static_cast<std::size_t>(count.value(0).toInt64(0)));
    }
    Statement st = db.prepare(QStringLiteral(
        "SELECT ID, FUELTYPE, ODOMETER, QUANTITY, FULL, MISSED, MILEAGE, CONSUMPTION, "
        "DISTANCEPERUNIT, CO2AVERAGE, CO2WEIGTH FROM FUEL WHERE VEHICLEID = ?1 "
        "ORDER BY ODOMETER, ID"));
    st.bind(1, Value(vehicle));
    while (st.step()) {
        FillUpRow row;
        row.id = st.value(0).toInt64(0);
        row.fuelType = st.value(1).toString();
        row.odometer = numberOrNothing(st.value(2)).value_or(0);
        row.quantity = numberOrNothing(st.value(3)).value_or(0);
        row.full = st.value(4).isTrue();
        row.missed = st.value(5).isTrue();
        row.mileage = st.value(6).number();
        row.consumption = st.value(7).number();
        row.distancePerUnit = st.value(8).number();
        row.co2Average = st.value(9).number();
        row.co2Weight = st.value(10).number();
        rows.push_back(std::move(row));
    }
    return rows;
}

Value optionalValue(const std::optional<double>& value) {
    return value ? Value(*value) : Value();
}

} // namespace

double roundByPattern(double value, const QString& pattern, const FormatSettings& fs) {
    return StrToFloat(FormatFloat(pattern, value, fs), fs);
}

Rounding roundingByPattern(const QString& pattern, const FormatSettings& fs) {
    return [pattern, fs](double value) { return roundByPattern(value, pattern, fs); };
}

bool FillUpUpdate::changes(const FillUpRow& stored) const {
    return differs(mileage, stored.mileage) || differs(consumption, stored.consumption) ||
           differs(distancePerUnit, stored.distancePerUnit) ||
           differs(co2Average, stored.co2Average) || differs(co2Weight, stored.co2Weight);
}

std::vector<FillUpUpdate> recomputeConsumption(std::span<const FillUpRow> rows,
                                               const ConsumptionParams& params) {
    // Indexes are sorted instead of rows, because the updates have to come back in the order of
    // the input. Rows with equal odometers keep their given order.
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rows[a].odometer < rows[b].odometer;
    });

    std::vector<FillUpUpdate> updates(rows.size());
    std::vector<bool> touched(rows.size(), false);
    if (!params.fuelType1.isEmpty())
        runPass(rows, order, params.fuelType1, true, params, updates, touched);
    // Both passes share the updates. If the two types are equal, this one writes the same figures
    // again and leaves the CO2 values of the first in place.
    if (!params.fuelType2.isEmpty())
        runPass(rows, order, params.fuelType2, false, params, updates, touched);

    // Keep the touched rows, in place.
    std::size_t kept = 0;
    // The write position never runs ahead of i, so no unread entry is overwritten. The row order
    // survives, which FuelAverage's matching by id depends on.
    for (std::size_t i = 0; i < updates.size(); ++i)
        if (touched[i])
            updates[kept++] = updates[i];
    updates.resize(kept);
    return updates;
}

QString odometerSourceCaption(bool fromFuel, const QString& sourceWord, const QString& fuelWord) {
    return fromFuel ? sourceWord + QLatin1Char(' ') + fuelWord : QStringLiteral("...");
}

FuelSummary FuelStat(Connection& db, const QString& vehicle, const FormatSettings& fs) {
    FuelSummary summary;
    {
        // An aggregate yields a row even without fill-ups. MAX and MIN are then NULL, both
        // odometer texts keep their defaults and the covered distance is 0.
        Statement st = db.prepare(
            QStringLiteral("SELECT MAX(ODOMETER), MIN(ODOMETER) FROM FUEL WHERE VEHICLEID = ?1"));
        st.bind(1, Value(vehicle));
        st.step();
        const std::optional<double> highest = numberOrNothing(st.value(0));
        const std::optional<double> lowest = numberOrNothing(st.value(1));
        if (highest) {
            summary.odometer = FloatToStr(*highest, fs);
            summary.odometerFromFuel = true;
        }
        if (lowest) {
            summary.firstOdometer = FloatToStr(*lowest, fs);
            summary.firstOdometerFromFuel = true;
        }
        summary.coveredDistance = FloatToStr(highest.value_or(0) - lowest.value_or(0), fs);
    }
    Statement st = db.prepare(
        QStringLiteral("SELECT FUELTYPE1, FUELTYPE2, CONSUMPTION FROM VEHICLE WHERE IDNAME = ?1"));
    st.bind(1, Value(vehicle));
    if (st.step()) {
        summary.fuelType1 = st.value(0).toString();
        summary.fuelType2 = st.value(1).toString();
        if (numberOrNothing(st.value(2)))
            summary.consumptionMode = static_cast<int>(st.value(2).toInt64(2));
    }
    return summary;
}

Co2Kind readCo2Kind(Connection& db, const QString& vehicle) {
    Statement st = db.prepare(QStringLiteral("SELECT CO2 FROM VEHICLE WHERE IDNAME = ?1"));
    st.bind(1, Value(vehicle));
    if (!st.step() || !numberOrNothing(st.value(0)))
        return Co2Kind::None;
    // A number outside the known kinds passes through and ends in co2Factor's default, so no CO2
    // figures come of it.
    return static_cast<Co2Kind>(st.value(0).toInt64(0));
}

bool FuelAverage(Connection& db, const QString& vehicle, const ConsumptionParams& params) {
    // Read inside the write transaction, so that no other writer changes the
    // fill-ups between reading and writing them.
    Transaction transaction(db);
    const std::vector<FillUpRow> rows = readFillUps(db, vehicle);
    if (rows.size() <= 2)
        return false; // the transaction rolls back; nothing was written

    const std::vector<FillUpUpdate> updates = recomputeConsumption(rows, params);
    Statement st = db.prepare(QStringLiteral(
        "UPDATE FUEL SET MILEAGE = COALESCE(?2, MILEAGE), CONSUMPTION = COALESCE(?3, CONSUMPTION), "
        "DISTANCEPERUNIT = COALESCE(?4, DISTANCEPERUNIT), CO2AVERAGE = COALESCE(?5, CO2AVERAGE), "
        "CO2WEIGTH = COALESCE(?6, CO2WEIGTH) WHERE ID = ?1"));
    std::size_t r = 0;
    for (const FillUpUpdate& update : updates) {
        // Ends because each update's id was taken from one of the rows, and r never has to go
        // back.
        while (rows[r].id != update.id) // both in the order of `rows`
            ++r;
        if (!update.changes(rows[r]))
            continue;
        st.bind(1, Value(static_cast<long long>(update.id)));
        st.bind(2, optionalValue(update.mileage));
        st.bind(3, optionalValue(update.consumption));
        st.bind(4, optionalValue(update.distancePerUnit));
        st.bind(5, optionalValue(update.co2Average));
        st.bind(6, optionalValue(update.co2Weight));
        st.step();
        // The statement is reused for the next row, and SQLite accepts new bindings only after a
        // reset.
        st.reset();
    }
    transaction.commit();
    return true;
}

std::array<std::optional<FuelTypeTotals>, 2> FuelAverageNew(Connection& db, const QString& vehicle,
                                                            const QString& fuelType1,
                                                            const QString& fuelType2) {
    // Zeros are left out because they mark rows without an interval. Each remaining fill-up weighs
    // the same whatever distance it covers: 8 and 6 average to 7.
    Statement average =
        db.prepare(QStringLiteral("SELECT AVG(CONSUMPTION) FROM FUEL WHERE CONSUMPTION <> 0 "
                                  "AND FUELTYPE = ?1 AND VEHICLEID = ?2"));
    Statement sum = db.prepare(
        QStringLiteral("SELECT SUM(QUANTITY) FROM FUEL WHERE FUELTYPE = ?1 AND VEHICLEID = ?2"));
    const auto number = [&](Statement& st, const QString& fuelType) {
        st.reset();
        st.bind(1, Value(fuelType));
        st.bind(2, Value(vehicle));
        st.step();
        // AVG and SUM over no rows give NULL, hence an unset figure rather than 0.
        return numberOrNothing(st.value(0));
    };
    const auto totals = [&](const QString& fuelType) -> std::optional<FuelTypeTotals> {
        if (fuelType.isEmpty())
            return std::nullopt;
        return FuelTypeTotals{number(average, fuelType), number(sum, fuelType)};
    };
    return {totals(fuelType1), totals(fuelType2)};
}
