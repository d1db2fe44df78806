// RefreshAll of the data module over the large database: every dataset of
// the module and of the pages open, as after a full start-up, and read again.

#include "app/pages.h"
#include "benchdatabase.h"
#include "data/dbmodule.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RefreshAll(benchmark::State& state) {
    Tdbmodule module;
    addPageDatasets(module);
    module.connect(benchDatabase());
    module.openAll();
    for (auto _ : state)
        module.RefreshAll();
    double datasets = 0;
    double rows = 0;
    for (const auto& dataset : module.datasets()) {
        if (dataset->isOpen()) {
            ++datasets;
            rows += dataset->recordCount();
        }
    }
    state.counters["datasets"] = datasets;
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(BM_RefreshAll)->Unit(benchmark::kMillisecond);
