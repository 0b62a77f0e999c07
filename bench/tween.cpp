// One tween pass over 1,000 running tweens, as a busy screen has them: endless yoyo moves of
// Vector3 values through getter and setter, with a back ease.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/TweenScheduler.h"

namespace {

using namespace engine;

void BM_TweenUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenScheduler tweens;
    std::vector<Vector3> values(count);
    for (int i = 0; i < count; ++i) {
        Vector3* v = &values[i];
        tweens.To([v] { return *v; }, [v](Vector3 p) { *v = p; }, Vector3(100, 50, 0), 0.5f + 0.001f * i)
            .SetEase(Ease::OutBack)
            .SetLoops(-1, LoopType::Yoyo);
    }
    tweens.Update(0.016f, 0.016f);  // past the start-up of every tween
    for (auto _ : state) {
        tweens.Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenUpdate)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
