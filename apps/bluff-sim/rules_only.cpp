#include "rules_only.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/rules/computer_policy.h"
#include "game/rules/invariants.h"
#include "game/rules/seeded_rng.h"
#include "game/rules/table_state.h"

namespace bluff::sim {
namespace {

// A match's only source of chance: the shuffle and every choice of the computer policy, drawn in
// a fixed order, so that a seed replays the match.
using MatchRng = rules::SeededRng;

// No match of the computer policy comes near this (they take tens of moves); one still going
// then is a failure, not a slow match.
constexpr int kMaxMoves = 10000;

rules::CardList Shuffled(MatchRng& rng) {
  std::array<rules::CardId, rules::kPackSize> ids{};
  std::iota(ids.begin(), ids.end(), rules::CardId{0});
  for (int i = rules::kPackSize - 1; i > 0; --i)
    std::swap(ids[static_cast<size_t>(i)], ids[static_cast<size_t>(rng.Range(0, i + 1))]);
  rules::CardList pack;
  for (rules::CardId id : ids) pack.push_back(id);
  return pack;
}

const char* KindName(rules::MoveKind kind) {
  switch (kind) {
    case rules::MoveKind::Deal:
      return "deal";
    case rules::MoveKind::Lay:
      return "lay";
    case rules::MoveKind::Call:
      return "call";
    case rules::MoveKind::Pass:
      return "pass";
    case rules::MoveKind::TimeOut:
      return "time-out";
    case rules::MoveKind::Leave:
      return "leave";
  }
  return "unknown move";
}

struct MatchTally {
  std::optional<std::string> violation;
  int winner = rules::kNoSeat;
  long long turns = 0, lays = 0, calls = 0, passes = 0;
};

// Applies one move and checks the step, which begins with the position after it
// (rules::CheckPosition); the broken rule, if any.
std::optional<std::string> Step(rules::TableState& table, const rules::Move& move, int index) {
  const rules::TableState before = table;
  const rules::TableState::Result result = table.Apply(move);
  std::optional<std::string> broken;
  if (!result.ok())
    broken = std::string("the move was refused: ") + result.refused;
  else
    broken = rules::CheckStep(before, move, result, table);
  if (!broken) return std::nullopt;
  return "move " + std::to_string(index) + " (" + KindName(move.kind) + " by seat " +
         std::to_string(move.seat) + "): " + *broken;
}

MatchTally PlayMatch(int seats, int stake, uint64_t seed) {
  MatchTally tally;
  MatchRng rng(seed);
  rules::TableState table(seats);
  for (int s = 0; s < seats; ++s) table.stakes[static_cast<size_t>(s)] = stake;
  if ((tally.violation = rules::CheckPosition(table))) return tally;
  if ((tally.violation = Step(table, rules::Move::Deal(Shuffled(rng)), 0))) return tally;
  rules::Watch watch;
  watch.playerSeat = 0;
  for (int index = 1; !table.Over(); ++index) {
    if (index > kMaxMoves) {
      tally.violation = "no winner after " + std::to_string(kMaxMoves) + " moves";
      return tally;
    }
    const rules::Move move = rules::ComputerMove(table, table.turn, watch, rng);
    if ((tally.violation = Step(table, move, index))) return tally;
    ++tally.turns;
    tally.lays += move.kind == rules::MoveKind::Lay ? 1 : 0;
    tally.calls += move.kind == rules::MoveKind::Call ? 1 : 0;
    tally.passes += move.kind == rules::MoveKind::Pass ? 1 : 0;
  }
  tally.winner = table.winner;
  return tally;
}

}  // namespace

MatchTotals RunRulesOnly(const RunOptions& options) {
  return PlayBatch<MatchTotals>(options, [&](uint64_t seed, int /*thread*/, MatchTotals& mine) {
    const MatchTally t = PlayMatch(options.seats, options.stake, seed);
    mine.Count(seed, t.turns, t.lays, t.calls, t.passes, t.winner, t.violation);
  });
}

int RulesOnlyMain(const RunOptions& options, bool json) {
  const MatchTotals totals = RunRulesOnly(options);
  if (json) {
    nlohmann::json doc = TotalsJson(options, totals);
    doc["mode"] = "rules-only";
    return Report(doc.dump(2) + "\n", totals);
  }
  TextExtras extras;
  extras.mode = ", rules only";
  extras.replayFlags = "--rules-only ";
  return Report(TotalsText(options, totals, extras), totals);
}

}  // namespace bluff::sim
