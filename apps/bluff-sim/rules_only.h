#pragma once
// bluff-sim --rules-only: whole matches on the table's rules alone (rules::TableState), with no
// engine, scene or clock. Every seat is played by the computer policy (rules::ComputerMove); seat
// 0 is the person's seat for what the computer watches, played by the same policy. The rules'
// invariants are checked after every move.
#include <cstdint>
#include <string>
#include <vector>

namespace bluff::sim {

struct RulesOnlyOptions {
  int seats = 4;
  int stake = 100;
  int matches = 1000;
  uint64_t seed = 1;  // match i plays with seed + i
  int threads = 1;
};

struct RulesOnlyFailure {
  uint64_t seed = 0;
  std::string violation;  // the first rule broken, with the move it broke at
};

struct RulesOnlySummary {
  int matches = 0;
  std::vector<long long> winsBySeat;  // seat 0 (the person's seat) first
  long long turns = 0, lays = 0, calls = 0, passes = 0;
  double wallSeconds = 0;
  std::vector<RulesOnlyFailure> failures;  // by seed
  double matchesPerSecond() const { return wallSeconds > 0 ? matches / wallSeconds : 0; }
};

RulesOnlySummary RunRulesOnly(const RulesOnlyOptions& options);

std::string FormatRulesOnlyText(const RulesOnlyOptions& options, const RulesOnlySummary& summary);
std::string FormatRulesOnlyJson(const RulesOnlyOptions& options, const RulesOnlySummary& summary);

// Runs the matches, prints the summary (as JSON when asked) and returns the exit status: 1 when
// a match broke an invariant.
int RulesOnlyMain(const RulesOnlyOptions& options, bool json);

}  // namespace bluff::sim
