#pragma once
// Progress counted for every match the player starts, whatever its result: one more game played
// and 100 experience points, kept on the stored profile ("gamesPlayed", "playerXP").
#include "engine/core/event.h"

namespace bluff {

struct MatchProgress {
  MatchProgress() = delete;
  static constexpr int kXPPerMatch = 100;

  static int GamesPlayed();
  static int PlayerXP();
  // gamesPlayed + 1, then XP + kXPPerMatch; raises onPlayerXPModified with the new XP. Does
  // nothing on a thread without a stored profile.
  static void CountMatchPlayed();

  static inline thread_local engine::Event<void(int xp)> onPlayerXPModified;
};

}  // namespace bluff
