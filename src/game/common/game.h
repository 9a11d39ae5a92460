#pragma once
// Game-wide static state: the UI state and its change event, the active page, the hand-over from
// the title scene to the game scene, run-wide flags, level state, and shared constants.
// Everything is per thread, like the engine, so a simulator can run one game per thread.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/common/ui_pages.h"

namespace bluff {

class UIScreen;
class UIWindow;

struct Game {
  Game() = delete;

  // --- constants -------------------------------------------------------------------------------
  static constexpr std::string_view IntroScene = "IntroScene";
  static constexpr std::string_view GameScene = "GameScene";
  static constexpr std::string_view GameSceneHUD = "GameSceneHUD";
  static constexpr std::string_view NonButtonChildTag = "NonButtonChild";
  static constexpr std::string_view CurrencyCode = "CN";
  static constexpr std::string_view PlayerXPKey = "playerXP";
  static constexpr std::string_view GamesPlayedKey = "gamesPlayed";
  static constexpr std::string_view FacebookIDKey = "facebookID";
  static constexpr std::string_view AchievementsKey = "achievements";
  static constexpr std::string_view WeeklyLeaderboard = "WeeklyLeaderboard";
  static constexpr std::string_view HighScoreLeaderboard = "HighScoreLeaderboard";

  // --- the title scene's choice, read by the game scene's match set-up --------------------------
  static inline thread_local bool FindOnlineMatch = false;  // a random online table
  static inline thread_local bool PlayWithBots = false;     // offline against computer players
  static inline thread_local bool PlayWithFriends = false;  // a private online table
  static inline thread_local int NoOfPlayers = 2;           // seats: 2, 3 or 4
  static inline thread_local int BetAmtForGame = 50;        // coin stake of the table
  static inline thread_local std::string roomName;          // the private room's name

  // --- UI state --------------------------------------------------------------------------------
  static UIScreens uiScreen() { return _uiScreen; }
  static UIScreens prevUIScreen() { return _prevUIScreen; }
  // The current state becomes the previous one, then subscribers hear of the new state.
  static void SetUIState(UIScreens state);
  static inline thread_local engine::Event<void(UIScreens)> onUIStateChangedEvent;
  static inline thread_local bool tweeningUI = false;  // a page is animating
  static inline thread_local engine::WeakRef<UIScreen> activeScreen;
  static inline thread_local engine::WeakRef<UIWindow> activeWindow;

  // --- events ----------------------------------------------------------------------------------
  static inline thread_local engine::Event<void(const std::string&)> onGameNotificationEvent;
  static inline thread_local engine::Event<void(const std::string& sender,
                                                const std::string& message)>
      onMessageRecievedEvent;

  // --- run-wide flags --------------------------------------------------------------------------
  static inline thread_local bool didShowRateUsDialog = false;
  static inline thread_local bool modifyUIWhilePlaying = false;
  static inline thread_local bool useGameSkinCleaner = false;  // forces configuration 0
  static inline thread_local bool showedPebbleAds = false;     // cross-promotion handled this run
  // The player went on without the backend in this run (it could not be reached at the login):
  // coming back from a match leads straight to the main menu.
  static inline thread_local bool playingOffline = false;

  // --- level state -----------------------------------------------------------------------------
  static inline thread_local int curLevel = 0;
  static inline thread_local int prevLevel = 0;  // 0: not yet known in this run
  static inline thread_local float normalizedXP = 0;
  // (curLevel, normalizedXP, didLevelup, curXp, xpForNextlevel)
  using OnPlayerXPUpdated = std::function<void(int, float, bool, float, float)>;
  // Going from level k to k + 1 costs 25k + 50 XP. Returns the level of `xp` (0 for none), with
  // the XP totals that reach it and the level after it.
  static int FindMyLevel(int xp, int& levelMin, int& nextLevelMax);
  // The level state for the profile's XP, then the callback (defined with the profile).
  static void GetPlayerLevel(const OnPlayerXPUpdated& callback);
  // The same for a given XP: updates the level state and reports a level-up seen in this run.
  static void GetPlayerLevel(int xp, const OnPlayerXPUpdated& callback);

  // --- reachability ----------------------------------------------------------------------------
  // Any reachability the platform reports counts (the "offline" setting forces none). A thread
  // without platform services has no device to ask and counts as offline.
  static bool isConnectedToInternet();

  // Back to the values of a fresh start (a new run, or between tests on one thread).
  static void ResetForNewRun();

 private:
  static inline thread_local UIScreens _uiScreen = UIScreens::SplashScreen;
  static inline thread_local UIScreens _prevUIScreen = UIScreens::SplashScreen;
};

}  // namespace bluff
