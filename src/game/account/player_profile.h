#pragma once
// The local player's values, each read from and written to the stored preferences of the calling
// thread; the backend copy joins in once a backend session applies an online wallet.
//
// Two balances exist: the wallet ("coins", reached through totalCoins, AddCoins and SubtractCoins)
// and the game scene's own balance ("Coins", GetCoins and SetCoins), which the scene charges and
// credits alongside the wallet.
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace bluff {

class PlayerProfile {
 public:
  static constexpr std::string_view kCoinsKey = "Coins";  // the game scene's balance

  PlayerProfile() = delete;

  static inline thread_local engine::Event<void(const std::string&)> onPlayerNameUpdatedEvent;
  static inline thread_local engine::Event<void(int)> onPlayerXPModifiedEvent;

  static std::string playerName();
  static void playerName(const std::string& name);
  static std::string backendID();
  static void backendID(const std::string& id);
  static int guestAvatarIndex();
  static void guestAvatarIndex(int index);
  static int playerXP();
  static void playerXP(int xp);
  // Adds (increase) or takes away `amount`; an increase also counts as steps of the XP
  // achievements (player_progress.cpp).
  static void UpdatePlayerXP(int amount, bool increase);
  static int gamesPlayed();
  static void gamesPlayed(int count);

  // The wallet. It never checks that a payment is affordable: callers do. Offline the stored
  // balance may go below zero.
  static int totalCoins();
  static void AddCoins(int amount);
  static void SubtractCoins(int amount);

  // The game scene's balance; every change is stored at once.
  static int GetCoins();
  static void SetCoins(int coins);

 private:
  static inline thread_local std::string _backendID;
  static inline thread_local int _xp = 0;
  static inline thread_local int _gamesPlayed = 0;
};

}  // namespace bluff
