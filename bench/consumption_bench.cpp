// The recomputation of one vehicle's fill-ups (FuelAverage) against what any
// writer of the same data cannot avoid: a bare UPDATE of the same five
// columns of the same rows in one transaction. Both run on a small database
// of their own (one vehicle, 5 000 fill-ups), not on the large fleet.

#include "base/consumption.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFillUps = 5000;
const QString kVehicle = QStringLiteral("BENCH-1");
const QString kPetrol = QStringLiteral("Petrol");

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// One vehicle with 5 000 petrol fill-ups: every fifth one partial, every
// 97th marked as following a missed one.
const QString& consumptionDatabase() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("consumption.db3"));
        createDatabase(file, QStringLiteral("bench"), 1000);
        Connection db;
        db.open(file);
        Transaction transaction(db);
        db.exec(QStringLiteral("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('4', 'Petrol', 1);"
                               "INSERT INTO VEHICLE (IDNAME, FUELTYPE1, CONSUMPTION, CO2) "
                               "VALUES ('BENCH-1', 'Petrol', 2, 1);"));
        Statement insert = db.prepare(QStringLiteral(
            "INSERT INTO FUEL (VEHICLEID, FUELTYPE, DATE, ODOMETER, QUANTITY, UNITPRICE, COST, "
            "FULL, MISSED, NOTE) VALUES (?1, ?2, ?3, ?4, ?5, 1.5, ?5 * 1.5, ?6, ?7, ?8)"));
        double odometer = 10000;
        for (int i = 0; i < kFillUps; ++i) {
            odometer += 350 + (i * 37) % 300;
            const bool full = i % 5 != 4;
            insert.bind(1, Value(kVehicle));
            insert.bind(2, Value(kPetrol));
            insert.bind(3, Value(QStringLiteral("2010-01-01")));
            insert.bind(4, Value(odometer));
            insert.bind(5, Value(full ? 25.0 + (i * 13) % 20 : 10.0 + i % 7));
            insert.bind(6, Value(full));
            insert.bind(7, Value(i % 97 == 50));
            insert.bind(8, Value(QStringLiteral("fill-up %1").arg(i)));
            insert.step();
            insert.reset();
        }
        transaction.commit();
        return file;
    }();
    return path;
}

ConsumptionParams benchParams() {
    ConsumptionParams params;
    params.fuelType1 = kPetrol;
    params.unit = ConsumptionUnit::QuantityPer100Distance;
    params.co2Kind = Co2Kind::PetrolLitreKm;
    params.round = roundingByPattern(QStringLiteral("0.00"), FormatSettings{});
    return params;
}

// Empties the five computed columns, so that the next writer writes every row.
void clearComputed(Connection& db) {
    Transaction transaction(db);
    Statement st = db.prepare(QStringLiteral(
        "UPDATE FUEL SET MILEAGE = NULL, CONSUMPTION = NULL, DISTANCEPERUNIT = NULL, "
        "CO2AVERAGE = NULL, CO2WEIGTH = NULL WHERE VEHICLEID = ?1"));
    st.bind(1, Value(kVehicle));
    st.step();
    transaction.commit();
}

// The fill-ups as the computation reads them.
std::vector<FillUpRow> benchRows(Connection& db) {
    std::vector<FillUpRow> rows;
    Statement st = db.prepare(QStringLiteral(
        "SELECT ID, ODOMETER, QUANTITY, FULL, MISSED FROM FUEL WHERE VEHICLEID = ?1"));
    st.bind(1, Value(kVehicle));
    while (st.step()) {
        FillUpRow row;
        row.id = st.value(0).toInt64(0);
        row.fuelType = kPetrol;
        row.odometer = st.value(1).toDouble(0);
        row.quantity = st.value(2).toDouble(0);
        row.full = st.value(3).toInt64(0) != 0;
        row.missed = st.value(4).toInt64(0) != 0;
        rows.push_back(row);
    }
    return rows;
}

// The values FuelAverage writes, as the bare UPDATE binds them (NULL where it
// writes nothing, which is what the cleared row keeps).
struct RowValues {
    std::int64_t id;
    Value values[5];
};

std::vector<RowValues> expectedValues(Connection& db) {
    const std::vector<FillUpRow> rows = benchRows(db);
    const auto value = [](const std::optional<double>& v) { return v ? Value(*v) : Value(); };
    std::vector<RowValues> result;
    for (const FillUpUpdate& u : recomputeConsumption(rows, benchParams()))
        result.push_back({u.id,
                          {value(u.mileage), value(u.consumption), value(u.distancePerUnit),
                           value(u.co2Average), value(u.co2Weight)}});
    return result;
}

void bareUpdate(Connection& db, const std::vector<RowValues>& rows) {
    Transaction transaction(db);
    Statement st = db.prepare(QStringLiteral(
        "UPDATE FUEL SET MILEAGE = ?2, CONSUMPTION = ?3, DISTANCEPERUNIT = ?4, CO2AVERAGE = ?5, "
        "CO2WEIGTH = ?6 WHERE ID = ?1"));
    for (const RowValues& row : rows) {
        st.bind(1, Value(static_cast<long long>(row.id)));
        for (int c = 0; c < 5; ++c)
            st.bind(c + 2, row.values[c]);
        st.step();
        st.reset();
    }
    transaction.commit();
}

// Side by side in every iteration, each from cleared columns: FuelAverage
// (the reported time) and the bare UPDATE.
void BM_ConsumptionFuelAverage(benchmark::State& state) {
    Connection db;
    db.open(consumptionDatabase());
    const ConsumptionParams params = benchParams();
    const std::vector<RowValues> values = expectedValues(db);
    double recomputeTotal = 0;
    double bareTotal = 0;
    for (auto _ : state) {
        clearComputed(db);
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(FuelAverage(db, kVehicle, params));
        const Clock::time_point recomputed = Clock::now();
        clearComputed(db);
        const Clock::time_point bareStart = Clock::now();
        bareUpdate(db, values);
        const Clock::time_point bareDone = Clock::now();
        state.SetIterationTime(seconds(start, recomputed));
        recomputeTotal += seconds(start, recomputed);
        bareTotal += seconds(bareStart, bareDone);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(values.size());
    state.counters["recompute_ms"] = recomputeTotal / n * 1000;
    state.counters["bare_update_ms"] = bareTotal / n * 1000;
    state.counters["recompute/bare"] = recomputeTotal / bareTotal;
}

// The usual case after a save: the values are already in place and
// FuelAverage reads, recomputes and finds nothing to write.
void BM_ConsumptionFuelAverageUnchanged(benchmark::State& state) {
    Connection db;
    db.open(consumptionDatabase());
    const ConsumptionParams params = benchParams();
    FuelAverage(db, kVehicle, params);
    for (auto _ : state)
        benchmark::DoNotOptimize(FuelAverage(db, kVehicle, params));
}

// The pure computation alone, rows already in memory.
void BM_ConsumptionPure(benchmark::State& state) {
    Connection db;
    db.open(consumptionDatabase());
    const std::vector<FillUpRow> rows = benchRows(db);
    const ConsumptionParams params = benchParams();
    for (auto _ : state)
        benchmark::DoNotOptimize(recomputeConsumption(rows, params));
    state.counters["rows"] = static_cast<double>(rows.size());
}

} // namespace

BENCHMARK(BM_ConsumptionFuelAverage)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ConsumptionFuelAverageUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsumptionPure)->Unit(benchmark::kMillisecond);
