/*
 * Drives the game scene's HUD, testing each function in `match` before calling it so that the HUD
 * also runs without a table. Enabling subscribes to coin and XP changes; a coin change starts a
 * counting tween that writes the label, and disabling drops both subscriptions. A delayed invoke
 * only raises a flag, which LateUpdate turns into a counted match once play has begun. The result
 * page, the return to gameplay and quitting run as routines, because they may be asked for in the
 * middle of a page animation.
 */
#include "game/ui/game_scene_ui_controller.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "game/common/game.h"
#include "game/ui/counter_tween.h"
#include "game/ui/dialog_box.h"
#include "game/ui/localization.h"
#include "game/ui/sound_manager.h"

namespace bluff {

void GameSceneUIController::InitApp() {
  UIController::InitApp();
  ShowScreen(UIScreens::GameplayScreen);
  SetCoinsLabel(match.totalCoins ? match.totalCoins() : 0);
  Invoke(kCountMatchInvoke, kCountMatchDelay, [this] { count_pending_ = true; });
}

void GameSceneUIController::OnEnable() {
  if (match.coinEvents)
    coins_subscription_ = match.coinEvents(
        [this](int previous, int current) { OnPlayerCoinsUpdated(previous, current); });
  if (match.xpEvents) xp_subscription_ = match.xpEvents([this](int xp) { OnPlayerXPModified(xp); });
}

void GameSceneUIController::OnDisable() {
  coins_subscription_ = {};
  xp_subscription_ = {};
}

void GameSceneUIController::OnDestroy() {
  // The pending invoke and the tween both hold `this` in their callbacks, so they have to stop
  // before the object goes.
  CancelInvoke();
  coins_tween_.Kill();
}

// A table chosen in the scene starts after the HUD does: the match counts once it has started,
// so that leaving the table choice without playing counts nothing.
void GameSceneUIController::LateUpdate() {
  UIController::LateUpdate();
  // Read late in the frame, so the next frame's HandleBack still knows of an overlay that closed
  // just before it ran.
  overlay_was_up_ = DialogBox::showingLoadingScreen();
  // An empty `matchStarted` counts as started. With a table, if the flag rises at 2 s and the
  // cards are dealt at 9 s, the match counts in the frame at 9 s.
  if (count_pending_ && (!match.matchStarted || match.matchStarted())) CountMatch();
}

void GameSceneUIController::CountMatch() {
  count_pending_ = false;
  // The mark is not cleared again, so one controller counts one match, however often the flag is
  // raised.
  if (match_counted_) return;
  match_counted_ = true;
  if (match.countMatch) match.countMatch();
}

void GameSceneUIController::OnPlayerXPModified(int xp) {
  spdlog::debug("player XP now {}", xp);
}

void GameSceneUIController::SetCoinsLabel(int coins) {
  shown_coins_ = coins;
  if (gamePlayScreenCoinsLabel) gamePlayScreenCoinsLabel->text = std::to_string(coins);
}

void GameSceneUIController::OnPlayerCoinsUpdated(int previous, int current) {
  // Two running tweens would both write the label, so the old one goes first. The new count starts
  // from `previous`, not from the number on show: if 100 to 200 is cut short at 140, a change to
  // 250 counts from 200.
  coins_tween_.Kill();
  coins_tween_ = TweenCounter(previous, current, this, [this](int coins) { SetCoinsLabel(coins); });
}

// The first layer that wants the key uses it up: loading overlay, dialog, windows, later screens,
// then the table. The order matters, since a dialog over an open window must close alone and leave
// the window for the next press.
void GameSceneUIController::HandleBack() {
  if (DialogBox::showingLoadingScreen() || overlay_was_up_) return;
  if (DialogBox::showingDialog()) {
    DialogBox::CloseDialogWithCancelCallback();
    return;
  }
  if (IsAnyWindowOpen()) {
    HideAllWindows(false);
    return;
  }
  // Depends on the numeric order of UIScreens: a screen valued above GameplayScreen leaves for the
  // intro scene and does not reach the pause toggle.
  if (Game::uiScreen() > UIScreens::GameplayScreen) {
    ContinueToMenu();
    return;
  }
  if (match.isGameScreen && match.isGameScreen()) {
    TogglePauseScreen();
    return;
  }
  if (match.onBackButtonHandler) match.onBackButtonHandler();
}

void GameSceneUIController::TogglePauseScreen() {
  if (!Game::tweeningUI) {
    game_paused_ = !game_paused_;
    if (game_paused_) RefreshTickMarks();
    if (match.onPauseChanged) match.onPauseChanged(game_paused_);
  }
  // During an animation the flag has not flipped, so this asks for the page that already matches
  // it, and flag and page stay in step.
  ShowScreen(game_paused_ ? UIScreens::PauseScreen : UIScreens::GameplayScreen);
}

void GameSceneUIController::RefreshTickMarks() {
  if (toggleMusicTickMark) toggleMusicTickMark->SetActive(SoundManager::IsMusicEnabled());
  if (toggleSFXTickMark) toggleSFXTickMark->SetActive(SoundManager::IsSFXEnabled());
}

void GameSceneUIController::ToggleMusic() {
  if (SoundManager* sound = SoundManager::instance()) sound->ToggleMusic();
  if (toggleMusicTickMark) toggleMusicTickMark->SetActive(SoundManager::IsMusicEnabled());
}

void GameSceneUIController::ToggleSFX() {
  if (SoundManager* sound = SoundManager::instance()) sound->ToggleFX();
  if (toggleSFXTickMark) toggleSFXTickMark->SetActive(SoundManager::IsSFXEnabled());
}

void GameSceneUIController::QuitGame() {
  // Nothing is done until the player says yes. Then the match is disconnected first, the ad
  // follows 0.01 s later by its own invoke, and the scene change runs in a separate routine that
  // does not wait for the ad.
  DialogBox::Show(GetLocTxt(LKeys::QUIT), GetLocTxt(LKeys::QUITCONFIRMATION),
                  GetLocTxt(LKeys::QUIT), GetLocTxt(LKeys::CANCEL), [this](bool yes, bool) {
                    if (!yes) return;
                    if (match.disconnect) match.disconnect();
                    Invoke("ShowLoadingAd", kLoadingAdDelay, [this] {
                      DialogBox::ShowLoadingScreen(kLoadingAdText);
                      if (match.showInterstitial) match.showInterstitial();
                    });
                    StartRoutine(CloseThenLeave());
                  });
}

// A close asked for while a page animates is ignored without its callback; under the
// uncancellable overlay that would leave the player stuck, so the close waits for the page.
engine::Routine GameSceneUIController::CloseThenLeave() {
  co_await engine::WaitUntil([] { return !Game::tweeningUI; });
  HideScreen(UIScreens::PauseScreen, false, [this] {
    DialogBox::ShowLoadingScreen(GetLocTxt(LKeys::PLEASEWAIT));
    engine().LoadScene(std::string(Game::IntroScene), engine::LoadSceneMode::Single);
  });
}

void GameSceneUIController::ShowGameOverScreen() {
  // Left set, the flag would make the next pause toggle ask for the gameplay page instead of the
  // pause page.
  game_paused_ = false;
  StartRoutine(ShowWhenPagesSettle(UIScreens::GameOverScreen));
}

void GameSceneUIController::ShowGameplayScreen() {
  StartRoutine(ShowWhenPagesSettle(UIScreens::GameplayScreen));
}

// The result can arrive while a page animates, when a change would be ignored.
engine::Routine GameSceneUIController::ShowWhenPagesSettle(UIScreens screen) {
  if (Game::tweeningUI) co_await engine::WaitUntil([] { return !Game::tweeningUI; });
  ShowScreen(screen);
}

void GameSceneUIController::ContinueToMenu() {
  engine().LoadScene(std::string(Game::IntroScene), engine::LoadSceneMode::Single);
}

}  // namespace bluff
