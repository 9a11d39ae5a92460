#pragma once
// Runs many offline matches of the real game over several threads (one engine per thread) and
// sums them up.
#include <string>

#include "match_batch.h"
#include "offline_match.h"

namespace bluff::sim {

struct RunSummary : MatchTotals {
  long long frames = 0, missedTaps = 0;
  void Add(const RunSummary& other) {
    MatchTotals::Add(other);
    frames += other.frames;
    missedTaps += other.missedTaps;
  }
};

RunSummary RunMatches(const RunOptions& options);

std::string FormatText(const RunOptions& options, const RunSummary& summary);
std::string FormatJson(const RunOptions& options, const RunSummary& summary);

}  // namespace bluff::sim
