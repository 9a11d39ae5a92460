#pragma once
// One offline match of the real game scene against computer players: its own engine on the
// fast-forward clock, its own prefs store, the title scene's hand-over set for an offline table,
// the local seat played by taps, and the rules' invariants checked after every frame.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/table/table_types.h"

namespace bluff::sim {

struct MatchConfig {
  int seats = 4;
  int stake = 100;
  uint64_t seed = 1;
  double timeLimit = 7200;  // game seconds; a match still going then is a failure
  // Where the match's prefs file would go; nothing is written there unless the game saves.
  std::filesystem::path prefsFile = std::filesystem::temp_directory_path() / "bluff-sim-prefs.json";
};

struct MatchReport {
  uint64_t seed = 0;
  std::optional<std::string> violation;  // the first rule broken, with when
  int winnerPosition = -1;               // 0 is the local seat
  long long turns = 0, lays = 0, calls = 0, passes = 0, missedTaps = 0;
  double gameSeconds = 0;
  long long frames = 0;
  bool ok() const { return !violation; }
};

MatchReport PlayOfflineMatch(const MatchConfig& config);

}  // namespace bluff::sim
