// Whole offline matches per second on one core: the real game scene built, dealt and played to
// its result (the player's seat by taps, the others by the computer player), invariants checked
// after every frame, as bluff-sim plays them. items_per_second is matches per second.
#include <benchmark/benchmark.h>

#include "offline_match.h"

namespace {

void BM_OfflineMatch(benchmark::State& state) {
  bluff::sim::MatchConfig config;
  config.seats = static_cast<int>(state.range(0));
  uint64_t seed = 1;
  long long frames = 0, turns = 0;
  for (auto _ : state) {
    config.seed = seed++;
    const bluff::sim::MatchReport report = bluff::sim::PlayOfflineMatch(config);
    if (!report.ok()) state.SkipWithError(report.violation->c_str());
    frames += report.frames;
    turns += report.turns;
    benchmark::DoNotOptimize(report.winnerPosition);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_match"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["turns_per_match"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OfflineMatch)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
