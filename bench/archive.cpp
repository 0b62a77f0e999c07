// Building the cloud archive's upload text from the pool: it must grow linearly with the pool.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/storage/StorageMgr.h"

namespace {

using Sticker::StorageMgr;

void BM_ArchiveBatchText(benchmark::State& state) {
    std::vector<StorageMgr::Category> pool;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        pool.push_back({1, "Glimmerfold_counter_" + std::to_string(i), StorageMgr::Json(static_cast<int>(i))});
    for (auto _ : state) benchmark::DoNotOptimize(StorageMgr::BatchText(pool));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ArchiveBatchText)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
