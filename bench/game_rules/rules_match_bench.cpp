// Whole matches on the table value alone, on one core: what the rules cost a simulation or a
// server with no engine, scene or clock around them. Each iteration shuffles, deals and plays a
// match to its winner. The computer player is the game's own (as bluff-sim --rules-only plays
// it); the random player picks uniformly among the moves the table allows, never timing out or
// leaving.
#include <benchmark/benchmark.h>

#include "game/rules/computer_policy.h"
#include "random_play.h"

namespace {

using bluff::rules::ComputerMove;
using bluff::rules::Move;
using bluff::rules::TableState;
using bluff::rules::Watch;
using bluff::rules::testing::RandomMove;
using bluff::rules::testing::RandomPolicy;
using bluff::rules::testing::SeededRng;
using bluff::rules::testing::ShuffledPack;

template <class ChooseMove>
void PlayMatches(benchmark::State& state, ChooseMove choose) {
  const int seats = static_cast<int>(state.range(0));
  SeededRng rng(42);
  int64_t moves = 0;
  for (auto _ : state) {
    TableState table(seats);
    table.Apply(Move::Deal(ShuffledPack(rng)));
    while (!table.Over()) {
      if (!table.Apply(choose(table, rng)).ok()) {
        state.SkipWithError("a player's move was refused");
        return;
      }
      ++moves;
    }
    benchmark::DoNotOptimize(table.winner);
  }
  const auto matches = static_cast<double>(state.iterations());
  state.counters["matches/s"] = benchmark::Counter(matches, benchmark::Counter::kIsRate);
  state.counters["moves/match"] = static_cast<double>(moves) / matches;
}

void BM_ComputerMatch(benchmark::State& state) {
  Watch watch;
  watch.playerSeat = 0;  // seat 0 is the person's seat, played by the same policy
  PlayMatches(state, [&watch](const TableState& t, SeededRng& rng) {
    return ComputerMove(t, t.turn, watch, rng);
  });
}
BENCHMARK(BM_ComputerMatch)->Arg(2)->Arg(3)->Arg(4);

void BM_RandomMatch(benchmark::State& state) {
  const RandomPolicy policy;
  PlayMatches(
      state, [&policy](const TableState& t, SeededRng& rng) { return RandomMove(t, policy, rng); });
}
BENCHMARK(BM_RandomMatch)->Arg(2)->Arg(3)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
