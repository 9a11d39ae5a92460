#pragma once
// The game scene's HUD controller: the gameplay and pause screens, the rules, how-to-play and
// chat windows, the coin balance label, the sound switches, quitting, and the back key, which it
// hands to the scene's panels when none of its own pages wants it. Counts the match as played.
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/text.h"
#include "game/ui/counter_tween.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game_over_panel.h"

namespace bluff {

class GameSceneUIController : public UIController {
 public:
  static constexpr float kCountMatchDelay = 2.f;
  static constexpr float kCoinsTweenDelay = kCounterTweenDelay;
  static constexpr float kCoinsTweenTime = kCounterTweenTime;
  static constexpr float kLoadingAdDelay = 0.01f;
  static constexpr const char* kLoadingAdText = "Loading Ad";  // shown as it stands
  static constexpr const char* kCountMatchInvoke = "CountMatchAsPlayed";

  // The scene's objects.
  engine::Text* gamePlayScreenCoinsLabel = nullptr;
  engine::GameObject* toggleMusicTickMark = nullptr;
  engine::GameObject* toggleSFXTickMark = nullptr;
  engine::GameObject* mBackButton = nullptr;
  engine::GameObject* mCoinsButton = nullptr;
  UIGameOverPanel* gameOverPanel = nullptr;  // the result animation over the result page
  // The match controller's side, set by the scene; each may be empty (a HUD without a table).
  struct MatchHooks {
    std::function<bool()> isGameScreen;         // the table is the current panel
    std::function<void()> onBackButtonHandler;  // the back key on the table's other panels
    std::function<bool()> matchStarted;         // a match has been dealt at this table
    std::function<int()> totalCoins;            // the balance shown when the HUD starts
    std::function<void()> disconnect;           // from the room service
    std::function<void()> showInterstitial;
    std::function<void(bool paused)> onPauseChanged;
    // One more game played and its experience, on the player's profile.
    std::function<void()> countMatch;
    // Subscriptions, held while the controller is enabled: the wallet's balance changes
    // (previous, current) and the profile's experience.
    std::function<engine::Subscription(std::function<void(int, int)>)> coinEvents;
    std::function<engine::Subscription(std::function<void(int)>)> xpEvents;
  };
  MatchHooks match;

  bool gamePaused() const { return game_paused_; }
  bool matchCounted() const { return match_counted_; }
  int shownCoins() const { return shown_coins_; }

  void InitApp() override;
  void HandleBack() override;

  // Bound to the HUD's buttons.
  void TogglePauseScreen();
  void QuitGame();
  void ToggleMusic();
  void ToggleSFX();
  void ContinueToMenu();
  void ShowGameRulesWindow() { ShowWindow(UIWindows::GameRulesWindow); }
  void ShowHowToPlayWindow() { ShowWindow(UIWindows::HowToPlayWindow); }
  void ShowChatWindow() { ShowWindow(UIWindows::ChatWindow); }
  void CloseChatWindow() { HideWindow(UIWindows::ChatWindow); }
  void CloseWindow(UIWindows window) { HideWindow(window); }

  // The table's result screen is up: its way on replaces the gameplay bar (and the pause page).
  void ShowGameOverScreen();
  // The result gave way to a rematch: the gameplay bar again.
  void ShowGameplayScreen();

  // The balance changed from `previous` to `current`: the label counts over to it.
  void OnPlayerCoinsUpdated(int previous, int current);
  void OnPlayerXPModified(int xp);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void SetCoinsLabel(int coins);
  void RefreshTickMarks();
  void CountMatch();
  engine::Routine CloseThenLeave();
  engine::Routine ShowWhenPagesSettle(UIScreens screen);

  bool game_paused_ = false;
  bool match_counted_ = false;
  // The loading overlay was up when the frame's input arrived: its own back handling had the
  // key first, even if it closed the overlay earlier in this frame.
  bool overlay_was_up_ = false;
  int shown_coins_ = 0;
  engine::Tween coins_tween_;
  bool count_pending_ = false;  // due, waiting for the match to start
  engine::Subscription coins_subscription_;
  engine::Subscription xp_subscription_;
};

}  // namespace bluff
