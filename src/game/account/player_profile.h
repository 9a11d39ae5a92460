#pragma once
// The local player's values in memory, each routed value by value: to the backend's copy while
// the game is online (an online build and the device reachable), to the stored preferences
// otherwise.
//
// Two balances exist: the wallet ("coins" offline, the online `Currency` once a login created
// it; reached through totalCoins, AddCoins and SubtractCoins) and the game scene's own balance
// ("Coins", GetCoins and SetCoins), which the scene charges and credits alongside the wallet.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "game/economy/currency.h"

namespace bluff {

class PlayerProfile {
 public:
  static constexpr std::string_view kCoinsKey = "Coins";  // the game scene's balance

  PlayerProfile() = delete;

  static inline thread_local engine::Event<void(const std::string&)> onPlayerNameUpdatedEvent;
  static inline thread_local engine::Event<void(int)> onPlayerXPModifiedEvent;

  // The configuration's game mode is Online (no configuration: offline).
  static bool OnlineGameMode();
  // OnlineGameMode() and the device reports internet reachability.
  static bool Online();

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
  // balance may go below zero; the online one stops at zero.
  static int totalCoins();
  // A new online wallet with the backend's balance (each login), also stored as "coins".
  static void InitCurrency(int balance);
  // The backend's balance after a payment it made by key (a reward): the wallet moves to it with
  // one event from what it showed, and the coin sound plays for a rise; nothing is sent. Without
  // a wallet yet, InitCurrency.
  static void ApplyBackendBalance(int balance);
  static void AddCoins(int amount);
  static void SubtractCoins(int amount);
  // Whether changes go to the online wallet now (Online and a login made one).
  static bool UsesOnlineWallet();
  // Both balance events at once, (previous, current): the online wallet's and the stored one's.
  [[nodiscard]] static engine::Subscription SubscribeCoinEvents(
      std::function<void(int, int)> handler);

  // The local player's picture (an avatar's sprite path; empty for none): offline the stored
  // avatar; online only for a guest login, and the account's avatar when none is stored.
  static void GetLocalPlayerProfileImage(const std::function<void(const std::string&)>& done);

  // The game scene's balance; every change is stored at once.
  static int GetCoins();
  static void SetCoins(int coins);

  // Forgets the in-memory values (a new run, or between tests on one thread).
  static void ResetForNewRun();

 private:
  static inline thread_local std::string _backendID;
  // Until a login or a setter fills them they read as the stored values, so an online build
  // that has not logged in counts on from what the phone holds.
  static inline thread_local std::optional<int> _xp;
  static inline thread_local std::optional<int> _gamesPlayed;
  static inline thread_local std::optional<Currency> _currency;
};

}  // namespace bluff
