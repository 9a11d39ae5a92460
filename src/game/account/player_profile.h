#pragma once
// The local player's stored profile values the game scene needs: the coin balance ("Coins").
// Kept in the stored preferences of the calling thread.
#include <string_view>

namespace bluff {

class PlayerProfile {
 public:
  static constexpr std::string_view kCoinsKey = "Coins";

  PlayerProfile() = delete;
  static int GetCoins();
  // Stores the balance at once.
  static void SetCoins(int coins);
};

}  // namespace bluff
