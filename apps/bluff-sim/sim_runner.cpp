/*
 * Plays a batch of offline matches through PlayBatch and turns the totals into text or JSON. Each
 * match is set up from the run's options and its own seed, and its report is added to the summary
 * that PlayBatch hands to the callback. Both formatters start from the shared totals and add the
 * frames and missed taps that only these matches have.
 */
#include "sim_runner.h"

#include <cstdio>
#include <filesystem>

#include <unistd.h>
#include <nlohmann/json.hpp>

namespace bluff::sim {

RunSummary RunMatches(const RunOptions& options) {
  // Each thread's prefs file sits in a folder of its own under the temporary directory; the game
  // never saves during a match, so nothing is written there.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("bluff-sim-" + std::to_string(static_cast<long long>(::getpid())));
  RunSummary summary =
      PlayBatch<RunSummary>(options, [&](uint64_t seed, int thread, RunSummary& mine) {
        MatchConfig config;
        config.seats = options.seats;
        config.stake = options.stake;
        config.seed = seed;
        // Named by thread, so matches on one thread reuse a path that no other thread has.
        config.prefsFile = folder / ("prefs-" + std::to_string(thread) + ".json");
        const MatchReport r = PlayOfflineMatch(config);
        mine.Count(seed, r.turns, r.lays, r.calls, r.passes, r.winnerPosition, r.violation);
        mine.frames += r.frames;
        mine.missedTaps += r.missedTaps;
      });
  // With an error_code a failed removal is reported there instead of thrown, so it cannot cost the
  // finished summary.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return summary;
}

std::string FormatText(const RunOptions& options, const RunSummary& s) {
  char frames[64];
  std::snprintf(frames, sizeof frames, " (%.0f frames)", s.PerMatch(s.frames));
  TextExtras extras;
  extras.perMatch = frames;
  if (s.missedTaps > 0)
    extras.afterSpeed =
        "card taps that missed a card still flying in: " + std::to_string(s.missedTaps) + "\n";
  return TotalsText(options, s, extras);
}

std::string FormatJson(const RunOptions& options, const RunSummary& s) {
  nlohmann::json doc = TotalsJson(options, s);
  doc["meanFrames"] = s.PerMatch(s.frames);
  doc["missedTaps"] = s.missedTaps;
  return doc.dump(2) + "\n";
}

}  // namespace bluff::sim
