// A stored report over the whole FUEL table of the large database, as the
// Report page runs it: on the query-only connection, its first batch of rows
// read for the grid at once and the rest only as the grid scrolls. Measured
// against reading every row first, as a grid that loads its whole result
// before it shows anything would (the same statement opened as a Dataset,
// and the cursor read to its end).
//
// The goal: the time to the first rows does not grow with the table; the
// time to read all rows does.

#include "benchdatabase.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/readonlyquery.h"

#include <benchmark/benchmark.h>

namespace {

const QString kReportSql = QStringLiteral("SELECT * FROM FUEL ORDER BY DATE");
constexpr int kBatch = 256; // the batch the Report page's grid reads

Connection& mainConnection() {
    static Connection db;
    if (!db.isOpen())
        db.open(benchDatabase());
    return db;
}

void BM_StoredReportFirstRows(benchmark::State& state) {
    QueryOnlyConnection readOnly;
    Connection& db = readOnly.of(mainConnection());
    for (auto _ : state) {
        ResultCursor cursor(db, kReportSql);
        cursor.fetch(kBatch);
        benchmark::DoNotOptimize(cursor.rowCount());
    }
    state.counters["rows"] = kBatch;
}
BENCHMARK(BM_StoredReportFirstRows)->Unit(benchmark::kMillisecond);

// The same report without its ORDER BY: the engine hands the first rows
// over without reading the table, so the first screen no longer waits for a
// sort of every row.
void BM_StoredReportFirstRowsUnsorted(benchmark::State& state) {
    QueryOnlyConnection readOnly;
    Connection& db = readOnly.of(mainConnection());
    for (auto _ : state) {
        ResultCursor cursor(db, QStringLiteral("SELECT * FROM FUEL"));
        cursor.fetch(kBatch);
        benchmark::DoNotOptimize(cursor.rowCount());
    }
    state.counters["rows"] = kBatch;
}
BENCHMARK(BM_StoredReportFirstRowsUnsorted)->Unit(benchmark::kMillisecond);

// Scrolling one more screen after the first.
void BM_StoredReportNextBatch(benchmark::State& state) {
    QueryOnlyConnection readOnly;
    Connection& db = readOnly.of(mainConnection());
    // The first screen is already shown: the statement has done its
    // sorting before the user scrolls.
    ResultCursor cursor(db, kReportSql);
    cursor.fetch(kBatch);
    for (auto _ : state) {
        if (cursor.fetch(kBatch) == 0) {
            state.PauseTiming();
            cursor = ResultCursor(db, kReportSql);
            cursor.fetch(kBatch);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StoredReportNextBatch)->Unit(benchmark::kMicrosecond);

void BM_StoredReportAllRowsCursor(benchmark::State& state) {
    QueryOnlyConnection readOnly;
    Connection& db = readOnly.of(mainConnection());
    int rows = 0;
    for (auto _ : state) {
        ResultCursor cursor(db, kReportSql);
        cursor.fetchAll();
        rows = cursor.rowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StoredReportAllRowsCursor)->Unit(benchmark::kMillisecond);

void BM_StoredReportAllRowsDataset(benchmark::State& state) {
    QueryOnlyConnection readOnly;
    Connection& db = readOnly.of(mainConnection());
    int rows = 0;
    for (auto _ : state) {
        Dataset dataset(QStringLiteral("tblStatistics"), QString());
        openReadOnly(dataset, db, kReportSql);
        rows = dataset.recordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StoredReportAllRowsDataset)->Unit(benchmark::kMillisecond);

} // namespace
