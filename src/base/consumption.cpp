#include "base/consumption.h"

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
    if (d == 0 || q == 0) {
        update.consumption = 0.0;
        return;
    }
    std::optional<double> consumption;
    std::optional<double> base; // quantity per 100 distance units, for CO2AVERAGE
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
    if (firstPass && base && factor) {
        const double litres = inGallons(params.co2Kind) ? *base * kLitresPerGallon : *base;
        update.co2Average = params.round(litres * *factor / 100);
    }
    update.distancePerUnit = params.round(d / q);
}

// Where a pass over the rows of one fuel type stands: the previous odometer,
// the distance and quantity sums of the open interval and the full fill-ups
// so far (only whether there are fewer than 2 matters).
struct PassState {
    double p = 0;
    double d = 0;
    double q = 0;
    int n = 0;
};

// One pass over the rows of one fuel type; `order` holds the row indexes in
// ascending odometer order. The pass starts in `state`; with `startAfter` set
// it leaves the rows of its type alone up to and including that fill-up.
void runPass(std::span<const FillUpRow> rows, const std::vector<std::size_t>& order,
             const QString& fuelType, bool firstPass, const ConsumptionParams& params,
             PassState state, std::optional<std::int64_t> startAfter,
             std::vector<FillUpUpdate>& updates, std::vector<bool>& touched) {
    const std::optional<double> factor = firstPass ? co2Factor(params.co2Kind) : std::nullopt;
    double& p = state.p; // previous odometer
    double& d = state.d; // distance sum
    double& q = state.q; // quantity sum
    int& n = state.n;    // full fill-ups so far
    for (const std::size_t index : order) {
        const FillUpRow& row = rows[index];
        if (row.fuelType != fuelType)
            continue;
        if (startAfter) {
            if (row.id == *startAfter)
                startAfter.reset();
            continue;
        }
        FillUpUpdate& update = updates[index];
        update.id = row.id;
        touched[index] = true;
        const double c = row.odometer;
        if (row.full)
            ++n;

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
            update.consumption = 0.0;
            d = 0;
            q = 0;
        } else {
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
        if (factor) {
            const double litres =
                inGallons(params.co2Kind) ? row.quantity * kLitresPerGallon : row.quantity;
            update.co2Weight = params.round(litres * *factor / 1000);
        }
    }
}

// The rows of both fuel types from the given starts, in the order of `rows`
// (touched rows only).
std::vector<FillUpUpdate> recomputeFrom(std::span<const FillUpRow> rows,
                                        const ConsumptionParams& params,
                                        const std::array<PassState, 2>& states,
                                        const std::array<std::optional<std::int64_t>, 2>& after) {
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rows[a].odometer < rows[b].odometer;
    });

    std::vector<FillUpUpdate> updates(rows.size());
    std::vector<bool> touched(rows.size(), false);
    if (!params.fuelType1.isEmpty())
        runPass(rows, order, params.fuelType1, true, params, states[0], after[0], updates, touched);
    if (!params.fuelType2.isEmpty())
        runPass(rows, order, params.fuelType2, false, params, states[1], after[1], updates,
                touched);

    // Keep the touched rows, in place.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < updates.size(); ++i)
        if (touched[i])
            updates[kept++] = updates[i];
    updates.resize(kept);
    return updates;
}

bool differs(const std::optional<double>& written, const std::optional<double>& stored) {
    return written && (!stored || *stored != *written);
}

// ---------------------------------------------------------------- database

constexpr const char* kFillUpColumns =
    "SELECT ID, FUELTYPE, ODOMETER, QUANTITY, FULL, MISSED, MILEAGE, CONSUMPTION, "
    "DISTANCEPERUNIT, CO2AVERAGE, CO2WEIGTH FROM FUEL ";

FillUpRow readFillUp(const Statement& st) {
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
    return row;
}

std::vector<FillUpRow> readFillUps(Connection& db, const QString& vehicle) {
    std::vector<FillUpRow> rows;
    Statement st = db.prepare(QLatin1String(kFillUpColumns) +
                              QStringLiteral("WHERE VEHICLEID = ?1 ORDER BY ODOMETER, ID"));
    st.bind(1, Value(vehicle));
    while (st.step())
        rows.push_back(readFillUp(st));
    return rows;
}

bool isNumber(const Value& value) {
    return value.type() == Value::Type::Integer || value.type() == Value::Type::Real;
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
    return recomputeFrom(rows, params, {}, {});
}

QString odometerSourceCaption(bool fromFuel, const QString& sourceWord, const QString& fuelWord) {
    return fromFuel ? sourceWord + QLatin1Char(' ') + fuelWord : QStringLiteral("...");
}

// MAX and MIN side by side in one SELECT make the engine read every
// odometer of the vehicle; each in a query of its own is one step down the
// vehicle's odometer index.
FillUpOdometers fillUpOdometers(Connection& db, const QString& vehicle) {
    Statement st = db.prepare(QStringLiteral(
        "SELECT (SELECT MAX(ODOMETER) FROM FUEL WHERE VEHICLEID = ?1 AND ODOMETER IS NOT NULL), "
        "(SELECT MIN(ODOMETER) FROM FUEL WHERE VEHICLEID = ?1 AND ODOMETER IS NOT NULL)"));
    st.bind(1, Value(vehicle));
    st.step();
    return {numberOrNothing(st.value(0)), numberOrNothing(st.value(1))};
}

FuelSummary FuelStat(Connection& db, const QString& vehicle, const FormatSettings& fs) {
    FuelSummary summary;
    {
        const auto [highest, lowest] = fillUpOdometers(db, vehicle);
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
    return static_cast<Co2Kind>(st.value(0).toInt64(0));
}

namespace {

// Writes the updates that change their stored row; gives the IDs written.
std::vector<std::int64_t> writeUpdates(Connection& db, std::span<const FillUpRow> rows,
                                       std::span<const FillUpUpdate> updates) {
    std::vector<std::int64_t> written;
    Statement st = db.prepare(QStringLiteral(
        "UPDATE FUEL SET MILEAGE = COALESCE(?2, MILEAGE), CONSUMPTION = COALESCE(?3, CONSUMPTION), "
        "DISTANCEPERUNIT = COALESCE(?4, DISTANCEPERUNIT), CO2AVERAGE = COALESCE(?5, CO2AVERAGE), "
        "CO2WEIGTH = COALESCE(?6, CO2WEIGTH) WHERE ID = ?1"));
    std::size_t r = 0;
    for (const FillUpUpdate& update : updates) {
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
        st.reset();
        written.push_back(update.id);
    }
    return written;
}

Recomputation wholeRecomputation(Connection& db, const QString& vehicle,
                                 const ConsumptionParams& params) {
    Recomputation result;
    const std::vector<FillUpRow> rows = readFillUps(db, vehicle);
    if (rows.size() <= 2)
        return result;
    result.ran = true;
    result.whole = true;
    result.written = writeUpdates(db, rows, recomputeConsumption(rows, params));
    return result;
}

// The fill-up of `fuelType` after which a pass can start again: of the full
// fill-ups below `from`, in the order the pass walks them, the second-last,
// provided a third one stands before it (so the pass is past its lead-in
// there). Fill-ups without a number for an odometer are not searched; they
// only make the search fail, which is safe.
struct Restart {
    std::int64_t id = 0;
    double odometer = 0;
};

struct RestartSearch {
    std::optional<Restart> restart;
    bool rowsBelow = false; // the type has fill-ups below `from`
};

RestartSearch restartPoint(Connection& db, const QString& vehicle, const QString& fuelType,
                           double from) {
    Statement st = db.prepare(
        QStringLiteral("SELECT ID, ODOMETER, FULL FROM FUEL WHERE VEHICLEID = ?1 AND FUELTYPE = ?2 "
                       "AND ODOMETER < ?3 ORDER BY ODOMETER DESC, ID DESC"));
    st.bind(1, Value(vehicle));
    st.bind(2, Value(fuelType));
    st.bind(3, Value(from));
    RestartSearch search;
    int fulls = 0;
    std::optional<Restart> second;
    while (st.step()) {
        search.rowsBelow = true;
        if (!st.value(2).isTrue())
            continue;
        if (!isNumber(st.value(1)))
            return search;
        ++fulls;
        if (fulls == 2)
            second = Restart{st.value(0).toInt64(0), st.value(1).toDouble(0)};
        if (fulls == 3) {
            search.restart = second;
            return search;
        }
    }
    return search;
}

// The recomputation from the fill-ups at `from` onward, or nothing when it
// cannot show that it gives what the whole one gives.
std::optional<Recomputation> tailRecomputation(Connection& db, const QString& vehicle,
                                               const ConsumptionParams& params, double from) {
    if (!(from > 0))
        return std::nullopt;
    const std::array<QString, 2> types = {params.fuelType1, params.fuelType2};
    std::array<std::optional<Restart>, 2> restarts;
    double start = from;
    for (std::size_t k = 0; k < types.size(); ++k) {
        if (types[k].isEmpty())
            continue;
        const RestartSearch search = restartPoint(db, vehicle, types[k], from);
        // Without a point to start from, the rows of the type below the
        // change cannot be shown to hold what this pass gives them.
        if (search.rowsBelow && !search.restart)
            return std::nullopt;
        restarts[k] = search.restart;
        if (restarts[k])
            start = std::min(start, restarts[k]->odometer);
    }
    if (!(start > 0))
        return std::nullopt; // a NULL odometer is walked as 0: it would be missed

    // Text sorts after every number: a fill-up whose odometer is text, or
    // (from a restart on) NULL, would be walked elsewhere than read here.
    std::vector<FillUpRow> rows;
    {
        Statement st = db.prepare(
            QLatin1String(kFillUpColumns) +
            QStringLiteral("WHERE VEHICLEID = ?1 AND ODOMETER >= ?2 ORDER BY ODOMETER, ID"));
        st.bind(1, Value(vehicle));
        st.bind(2, Value(start));
        while (st.step()) {
            if (!isNumber(st.value(2)))
                return std::nullopt;
            rows.push_back(readFillUp(st));
        }
    }
    if (rows.size() <= 2)
        return std::nullopt; // maybe too few in all: the whole one decides

    std::array<PassState, 2> states;
    std::array<std::optional<std::int64_t>, 2> after;
    for (std::size_t k = 0; k < types.size(); ++k) {
        if (types[k].isEmpty())
            continue;
        if (restarts[k]) {
            if (std::none_of(rows.begin(), rows.end(),
                             [&](const FillUpRow& row) { return row.id == restarts[k]->id; }))
                return std::nullopt;
            states[k] = PassState{restarts[k]->odometer, 0, 0, 2};
            after[k] = restarts[k]->id;
            continue;
        }
        // A fuel type without fill-ups below the change: with none above it
        // either it has nothing to compute; otherwise its whole pass is
        // needed.
        const bool changed = std::any_of(rows.begin(), rows.end(), [&](const FillUpRow& row) {
            return row.fuelType == types[k] && row.odometer >= from;
        });
        if (changed)
            return std::nullopt;
        states[k] = PassState{};
        after[k] = -1; // no row has this ID: the pass touches nothing
    }

    const std::vector<FillUpUpdate> updates = recomputeFrom(rows, params, states, after);
    // The fill-ups below the change hold what the last recomputation gave
    // them; one that would change now shows that the parameters (unit,
    // offset, decimals, CO2, fuel types) or the rows changed since.
    std::size_t r = 0;
    for (const FillUpUpdate& update : updates) {
        while (rows[r].id != update.id)
            ++r;
        if (rows[r].odometer < from && update.changes(rows[r]))
            return std::nullopt;
    }
    Recomputation result;
    result.ran = true;
    result.written = writeUpdates(db, rows, updates);
    return result;
}

} // namespace

bool FuelAverage(Connection& db, const QString& vehicle, const ConsumptionParams& params) {
    // Read inside the write transaction, so that no other writer changes the
    // fill-ups between reading and writing them.
    Transaction transaction(db);
    const Recomputation result = wholeRecomputation(db, vehicle, params);
    if (!result.ran)
        return false; // the transaction rolls back; nothing was written
    transaction.commit();
    return true;
}

Recomputation FuelAverageFrom(Connection& db, const QString& vehicle,
                              const ConsumptionParams& params, double from) {
    Transaction transaction(db);
    std::optional<Recomputation> result = tailRecomputation(db, vehicle, params, from);
    if (!result)
        result = wholeRecomputation(db, vehicle, params);
    if (result->ran)
        transaction.commit();
    return *result;
}

std::array<std::optional<FuelTypeTotals>, 2> FuelAverageNew(Connection& db, const QString& vehicle,
                                                            const QString& fuelType1,
                                                            const QString& fuelType2) {
    // Both fuel types in one statement, one result row per type that has
    // fill-ups; a type without any has nothing to average or sum. The engine
    // reads the fuel type index, which holds every column used here, instead
    // of the rows; it gives each type's rows in the order of their IDs, the
    // order in which the sums were always added up.
    Statement st = db.prepare(QStringLiteral(
        "SELECT FUELTYPE, AVG(CASE WHEN CONSUMPTION <> 0 THEN CONSUMPTION END), SUM(QUANTITY) "
        "FROM FUEL WHERE VEHICLEID = ?1 AND FUELTYPE IN (?2, ?3) GROUP BY FUELTYPE"));
    st.bind(1, Value(vehicle));
    st.bind(2, Value(fuelType1));
    st.bind(3, Value(fuelType2));
    const std::array<QString, 2> types = {fuelType1, fuelType2};
    std::array<std::optional<FuelTypeTotals>, 2> totals;
    for (std::size_t k = 0; k < types.size(); ++k) {
        if (!types[k].isEmpty())
            totals[k] = FuelTypeTotals{};
    }
    while (st.step()) {
        const QString type = st.value(0).toString();
        for (std::size_t k = 0; k < types.size(); ++k) {
            if (totals[k] && types[k] == type)
                totals[k] =
                    FuelTypeTotals{numberOrNothing(st.value(1)), numberOrNothing(st.value(2))};
        }
    }
    return totals;
}
