// The fill-up dataset tblFuel over the whole FUEL table of the large
// database: reading it compared with a bare loop over the engine, the memory
// its rows take compared with their data, and writing back edited rows.

#include "benchdatabase.h"
#include "data/connection.h"
#include "data/dataset.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const QString kFuelSql = QStringLiteral("SELECT * FROM FUEL");

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// What a reader of the rows cannot avoid: prepare, step through every row and
// fetch every column value once. Gives the number of rows.
std::int64_t bareRead(Connection& db) {
    Statement statement = db.prepare(kFuelSql);
    sqlite3_stmt* stmt = statement.handle();
    const int columns = sqlite3_column_count(stmt);
    std::int64_t rows = 0;
    std::int64_t integers = 0;
    double reals = 0;
    std::size_t bytes = 0;
    unsigned char firstBytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                integers += sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                reals += sqlite3_column_double(stmt, c);
                break;
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                const int n = sqlite3_column_bytes(stmt, c);
                bytes += static_cast<std::size_t>(n);
                firstBytes ^= n ? text[0] : 0;
                break;
            }
            case SQLITE_BLOB: {
                const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, c));
                const int n = sqlite3_column_bytes(stmt, c);
                bytes += static_cast<std::size_t>(n);
                firstBytes ^= n ? blob[0] : 0;
                break;
            }
            default:
                break;
            }
        }
        ++rows;
    }
    benchmark::DoNotOptimize(integers);
    benchmark::DoNotOptimize(reals);
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(firstBytes);
    return rows;
}

// The size of the rows' values: 8 bytes per whole or real number, the bytes
// of texts (UTF-8) and blobs, nothing for NULL.
double fuelDataBytes(Connection& db) {
    Statement statement = db.prepare(kFuelSql);
    sqlite3_stmt* stmt = statement.handle();
    const int columns = sqlite3_column_count(stmt);
    double total = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                total += 8;
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                total += sqlite3_column_bytes(stmt, c);
                break;
            default:
                break;
            }
        }
    }
    return total;
}

// Bytes the heap has handed out, in the arenas and in mapped chunks.
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Bytes of the process in memory: also blocks mapped without malloc.
double residentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long long size = 0;
    unsigned long long resident = 0;
    if (!statm)
        return 0;
    if (std::fscanf(statm, "%llu %llu", &size, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

Connection openDatabase() {
    Connection db;
    db.open(benchDatabase());
    return db;
}

void BM_FuelBareLoop(benchmark::State& state) {
    Connection db = openDatabase();
    std::int64_t rows = 0;
    for (auto _ : state)
        rows = bareRead(db);
    state.counters["rows"] = static_cast<double>(rows);
}

// The time is that of Dataset::open; the bare loop runs right after it in the
// same iteration, so both see the same state of caches and the ratio is fair.
void BM_FuelDatasetOpen(benchmark::State& state) {
    Connection db = openDatabase();
    Dataset tblFuel(QStringLiteral("tblFuel"), kFuelSql, QStringLiteral("FUEL"));
    double openTotal = 0;
    double bareTotal = 0;
    for (auto _ : state) {
        tblFuel.close();
        const Clock::time_point start = Clock::now();
        tblFuel.open(db);
        const Clock::time_point opened = Clock::now();
        bareRead(db);
        const Clock::time_point read = Clock::now();
        state.SetIterationTime(seconds(start, opened));
        openTotal += seconds(start, opened);
        bareTotal += seconds(opened, read);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["rows"] = tblFuel.recordCount();
    state.counters["open_ms"] = openTotal / n * 1000;
    state.counters["bare_ms"] = bareTotal / n * 1000;
    state.counters["open/bare"] = openTotal / bareTotal;
}

// The memory the loaded rows hold, against the size of their values. Held is
// the growth of the resident memory over making and opening the dataset, with
// the heap's free pages given back to the system before, so reused heap counts
// too; it includes blocks the dataset maps itself, which the heap figure does
// not see. The engine's page cache is warm from the previous iteration and
// adds nothing.
void BM_FuelDatasetMemory(benchmark::State& state) {
    Connection db = openDatabase();
    const double dataBytes = fuelDataBytes(db);
    std::optional<Dataset> tblFuel;
    tblFuel.emplace(QStringLiteral("tblFuel"), kFuelSql, QStringLiteral("FUEL"));
    tblFuel->open(db);
    double held = 0;
    double heap = 0;
    for (auto _ : state) {
        tblFuel.reset();
        malloc_trim(0);
        const double residentBefore = residentBytes();
        const double heapBefore = heapInUse();
        tblFuel.emplace(QStringLiteral("tblFuel"), kFuelSql, QStringLiteral("FUEL"));
        tblFuel->open(db);
        held = residentBytes() - residentBefore;
        heap = heapInUse() - heapBefore;
    }
    const double rows = tblFuel->recordCount();
    state.counters["rows"] = rows;
    state.counters["bytes/row"] = held / rows;
    state.counters["heap_bytes/row"] = heap / rows;
    state.counters["data_bytes/row"] = dataBytes / rows;
    state.counters["held/data"] = held / dataBytes;
}

// Edits QUANTITY of 1000 rows spread over the table and writes them back;
// the time covers the edits and applyUpdates. Outside the time the rows get
// their old values back, so every iteration changes the same rows alike.
void BM_FuelApplyUpdates(benchmark::State& state) {
    constexpr int kRows = 1000;
    Connection db = openDatabase();
    Dataset tblFuel(QStringLiteral("tblFuel"), kFuelSql, QStringLiteral("FUEL"));
    tblFuel.open(db);
    const int quantity = tblFuel.columnIndex(u"QUANTITY");
    const int stride = tblFuel.recordCount() / kRows;
    std::vector<Value> original;
    for (int i = 0; i < kRows; ++i) {
        tblFuel.setRecNo(1 + i * stride);
        original.push_back(tblFuel.value(quantity));
    }
    const auto setQuantities = [&](auto quantityOf) {
        for (int i = 0; i < kRows; ++i) {
            tblFuel.setRecNo(1 + i * stride);
            tblFuel.edit();
            tblFuel.setValue(quantity, quantityOf(original[static_cast<std::size_t>(i)]));
            tblFuel.post();
        }
    };

    double editTotal = 0;
    double applyTotal = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        setQuantities([](const Value& v) { return Value(v.toDouble(0) + 1); });
        const Clock::time_point edited = Clock::now();
        tblFuel.applyUpdates(db);
        const Clock::time_point applied = Clock::now();
        editTotal += seconds(start, edited);
        applyTotal += seconds(edited, applied);

        state.PauseTiming();
        setQuantities([](const Value& v) { return v; });
        tblFuel.applyUpdates(db);
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["rows_changed"] = kRows;
    state.counters["table_rows"] = tblFuel.recordCount();
    state.counters["edit_ms"] = editTotal / n * 1000;
    state.counters["apply_ms"] = applyTotal / n * 1000;
}

} // namespace

BENCHMARK(BM_FuelBareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FuelDatasetOpen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FuelDatasetMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FuelApplyUpdates)->Unit(benchmark::kMillisecond);
