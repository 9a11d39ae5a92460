// Cost of one TweenManager::Update with many live tweens, as a busy table scene would have.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/tween.h"

namespace engine {
namespace {

void BM_UpdateLiveFloatTweens(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<float> values(count);
  TweenManager tweens;
  for (size_t i = 0; i < count; ++i) {
    float* value = &values[i];
    tweens.To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.f, 0.5f)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, LoopType::Yoyo);  // endless, so every update moves every tween
  }
  tweens.Update(0);  // start them all, so the measured steps are plain steps
  for (auto _ : state) {
    tweens.Update(1.f / 60);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UpdateLiveFloatTweens)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
