#pragma once
// What the leaderboard window asks of the backend: the top of a statistic's board, and the
// player's own place with the players just above and below.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bluff {

struct LeaderboardEntry {
  std::string displayName;
  std::string playerId;
  std::string avatarUrl;  // a guest avatar's index as text, or a picture's web address
  int position = 0;       // 0-based place on the board
  int value = 0;          // the statistic
};

class ILeaderboardSource {
 public:
  using Answer = std::function<void(bool ok, std::vector<LeaderboardEntry> entries)>;
  virtual ~ILeaderboardSource() = default;
  // The first `maxCount` places, best first. Offline or logged out nothing is asked and `done`
  // never runs.
  virtual void GetTopPlayersLeaderboard(std::string_view statistic, int maxCount, Answer done) = 0;
  // Up to `maxCount` places centred on the local player, in board order; empty when the
  // player has no value on the board.
  virtual void GetLeaderboardAroundPlayer(std::string_view statistic, int maxCount,
                                          Answer done) = 0;
};

}  // namespace bluff
