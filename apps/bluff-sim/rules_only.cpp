#include "rules_only.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/rules/computer_policy.h"
#include "game/rules/invariants.h"
#include "game/rules/table_state.h"

namespace bluff::sim {
namespace {

// A match's only source of chance: the shuffle and every choice of the computer policy, drawn in
// a fixed order, so that a seed replays the match.
class MatchRng {
 public:
  explicit MatchRng(uint64_t seed) : gen_(seed) {}
  // An integer in [lo, hi_exclusive); lo when the range is empty.
  int Range(int lo, int hi_exclusive) {
    if (hi_exclusive <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi_exclusive - 1)(gen_);
  }

 private:
  std::mt19937_64 gen_;
};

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

double PerMatch(long long total, int matches) {
  return matches > 0 ? static_cast<double>(total) / matches : 0;
}

}  // namespace

RulesOnlySummary RunRulesOnly(const RulesOnlyOptions& options) {
  RulesOnlySummary summary;
  summary.winsBySeat.assign(static_cast<size_t>(options.seats), 0);
  std::atomic<int> next{0};
  std::mutex lock;
  // Each thread sums its own matches and adds them in once, so that threads never wait on each
  // other while they play.
  auto work = [&]() {
    RulesOnlySummary mine;
    mine.winsBySeat.assign(static_cast<size_t>(options.seats), 0);
    for (int i = next++; i < options.matches; i = next++) {
      const uint64_t seed = options.seed + static_cast<uint64_t>(i);
      const MatchTally tally = PlayMatch(options.seats, options.stake, seed);
      ++mine.matches;
      mine.turns += tally.turns;
      mine.lays += tally.lays;
      mine.calls += tally.calls;
      mine.passes += tally.passes;
      if (tally.winner >= 0 && tally.winner < options.seats)
        ++mine.winsBySeat[static_cast<size_t>(tally.winner)];
      if (tally.violation) mine.failures.push_back({seed, *tally.violation});
    }
    std::lock_guard<std::mutex> guard(lock);
    summary.matches += mine.matches;
    summary.turns += mine.turns;
    summary.lays += mine.lays;
    summary.calls += mine.calls;
    summary.passes += mine.passes;
    for (size_t s = 0; s < mine.winsBySeat.size(); ++s) summary.winsBySeat[s] += mine.winsBySeat[s];
    summary.failures.insert(summary.failures.end(), mine.failures.begin(), mine.failures.end());
  };
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int t = 1; t < options.threads; ++t) threads.emplace_back(work);
  work();
  for (auto& thread : threads) thread.join();
  summary.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::sort(summary.failures.begin(), summary.failures.end(),
            [](const RulesOnlyFailure& a, const RulesOnlyFailure& b) { return a.seed < b.seed; });
  return summary;
}

std::string FormatRulesOnlyText(const RulesOnlyOptions& options, const RulesOnlySummary& s) {
  std::ostringstream out;
  out << "matches played: " << s.matches << " (" << options.seats << " seats, stake "
      << options.stake << ", seeds " << options.seed << " to "
      << options.seed + static_cast<uint64_t>(std::max(0, options.matches - 1))
      << ", rules only)\n";
  out << "wins per seat:";
  for (size_t p = 0; p < s.winsBySeat.size(); ++p)
    out << (p == 0 ? " player: " : ", computer " + std::to_string(p) + ": ") << s.winsBySeat[p];
  out << '\n';
  char line[256];
  std::snprintf(line, sizeof line,
                "per match: %.1f turns, %.1f lays, %.1f calls, %.1f passes\n"
                "speed: %.0f matches/s on %d threads, %.0f per thread\n",
                PerMatch(s.turns, s.matches), PerMatch(s.lays, s.matches),
                PerMatch(s.calls, s.matches), PerMatch(s.passes, s.matches), s.matchesPerSecond(),
                options.threads, s.matchesPerSecond() / std::max(1, options.threads));
  out << line;
  for (const RulesOnlyFailure& failure : s.failures)
    out << "INVARIANT VIOLATED with --rules-only --seed " << failure.seed << " --matches 1 --seats "
        << options.seats << " --stake " << options.stake << ": " << failure.violation << '\n';
  return out.str();
}

std::string FormatRulesOnlyJson(const RulesOnlyOptions& options, const RulesOnlySummary& s) {
  nlohmann::json failures = nlohmann::json::array();
  for (const RulesOnlyFailure& failure : s.failures)
    failures.push_back({{"seed", failure.seed}, {"violation", failure.violation}});
  const nlohmann::json doc = {
      {"mode", "rules-only"},
      {"seats", options.seats},
      {"stake", options.stake},
      {"seed", options.seed},
      {"threads", options.threads},
      {"matches", s.matches},
      {"winsPerSeat", s.winsBySeat},
      {"meanTurns", PerMatch(s.turns, s.matches)},
      {"meanLays", PerMatch(s.lays, s.matches)},
      {"meanCalls", PerMatch(s.calls, s.matches)},
      {"meanPasses", PerMatch(s.passes, s.matches)},
      {"matchesPerSecond", s.matchesPerSecond()},
      {"matchesPerSecondPerThread", s.matchesPerSecond() / std::max(1, options.threads)},
      {"failures", failures},
  };
  return doc.dump(2) + "\n";
}

int RulesOnlyMain(const RulesOnlyOptions& options, bool json) {
  const RulesOnlySummary summary = RunRulesOnly(options);
  const std::string text =
      json ? FormatRulesOnlyJson(options, summary) : FormatRulesOnlyText(options, summary);
  std::fputs(text.c_str(), stdout);
  if (summary.failures.empty()) return 0;
  std::fprintf(stderr, "bluff-sim: %zu matches broke an invariant; first seed %llu\n",
               summary.failures.size(),
               static_cast<unsigned long long>(summary.failures.front().seed));
  return 1;
}

}  // namespace bluff::sim
