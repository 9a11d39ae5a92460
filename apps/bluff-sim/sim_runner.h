#pragma once
// Runs many offline matches over several threads (one engine per thread) and sums them up.
#include <cstdint>
#include <string>
#include <vector>

#include "offline_match.h"

namespace bluff::sim {

struct RunOptions {
  int seats = 4;
  int stake = 100;
  int matches = 1000;
  uint64_t seed = 1;  // match i plays with seed + i
  int threads = 1;
};

struct RunSummary {
  int matches = 0;
  std::vector<long long> winsByPosition;  // position 1 (the local seat) first
  long long turns = 0, lays = 0, calls = 0, passes = 0, frames = 0, missedTaps = 0;
  double wallSeconds = 0;
  std::vector<MatchReport> failures;  // by seed
  double matchesPerSecond() const { return wallSeconds > 0 ? matches / wallSeconds : 0; }
};

RunSummary RunMatches(const RunOptions& options);

std::string FormatText(const RunOptions& options, const RunSummary& summary);
std::string FormatJson(const RunOptions& options, const RunSummary& summary);

}  // namespace bluff::sim
