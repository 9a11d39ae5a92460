/*
 * Opens and closes a page, either at once or through a slide with a fade, using Game::tweeningUI
 * as a lock shared by the pages. The move tween carries the control flow: its start takes the
 * lock, and its completion releases it, finishes the page change and runs the callback. The alpha
 * tween runs beside it for the same time and signals nothing.
 */
#include "game/ui/ui_screen.h"

#include "engine/core/game_object.h"
#include "game/common/game.h"
#include "game/ui/ui_advert_hooks.h"
#include "game/ui/ui_page_tween.h"

namespace bluff {

bool UIScreen::IsActive() const {
  return gameObject()->activeSelf();
}
bool UIScreen::tweening() {
  return Game::tweeningUI;
}
void UIScreen::SetTweening(bool tweening) {
  Game::tweeningUI = tweening;
}

// Pointers already set are kept. The canvas group may still be null afterwards, so its users test
// it.
void UIScreen::TakeComponents() {
  if (!myRect) myRect = &transform();
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void UIScreen::ResetScreen() {
  if (canvasGroup) canvasGroup->alpha = 0;
}

void UIScreen::InitScreen() {
  UIAdvertHooks::SetBannerVisible(showBannerAd);
}

void UIScreen::ShowScreen(ScreenTweenCallback callback) {
  if (Game::tweeningUI) return;
  TakeComponents();
  if (!hasEntryAnimation) {
    Game::tweeningUI = false;
    myRect->SetAnchoredPosition({0, 0});
    gameObject()->SetActive(true);
    if (canvasGroup) canvasGroup->alpha = 1;
    Game::SetUIState(screenName);
    if (callback) callback();
  } else {
    if (canvasGroup) {
      ResetScreen();
      TweenAlpha(canvasGroup, 0, 1, SCREENANIMATIONTIME, engine::Ease::OutCirc, this);
    }
    PlayPageSound();
    // Placed before activation, so the page does not appear at its old position first.
    myRect->SetAnchoredPosition(panelEntryPos);
    gameObject()->SetActive(true);
    move_tween_ = TweenAnchoredPosition(myRect, panelEntryPos, {0, 0}, SCREENANIMATIONTIME,
                                        engine::Ease::OutCirc, this)
                      .OnStart([this] {
                        InitScreen();
                        // animating_ records that this page holds the shared flag, so that
                        // OnDestroy releases it only for its own animation.
                        Game::tweeningUI = animating_ = true;
                      })
                      .OnComplete([this, callback] {
                        // Released before the callback runs, because a callback that opens or
                        // closes another page would otherwise be ignored.
                        Game::tweeningUI = animating_ = false;
                        Game::SetUIState(screenName);
                        if (callback) callback();
                      });
  }
  // With an entry animation this changes as soon as the slide is set up, while the UI state waits
  // for the slide to end.
  Game::activeScreen = this;
}

void UIScreen::CloseScreen(bool forceClose, ScreenTweenCallback callback) {
  if (Game::tweeningUI) return;
  if (!hasExitAnimation) {
    Game::tweeningUI = false;
    TakeComponents();
    if (canvasGroup) canvasGroup->alpha = 0;
    FinishClose(callback);
    return;
  }
  // A forced close, or closing a page that is already inactive, skips the slide but still runs the
  // callback, so a close-then-open chain carries on.
  if (!forceClose && IsActive()) {
    TakeComponents();
    if (canvasGroup) TweenAlpha(canvasGroup, 1, 0, kExitTime, engine::Ease::InCirc, this);
    move_tween_ =
        TweenAnchoredPosition(myRect, {0, 0}, panelExitPos, kExitTime, engine::Ease::InCirc, this)
            .OnStart([this] { Game::tweeningUI = animating_ = true; })
            .OnComplete([this, callback] {
              Game::tweeningUI = animating_ = false;
              // Hidden before the callback, so whatever it opens does not overlap this page.
              gameObject()->SetActive(false);
              if (callback) callback();
            });
    return;
  }
  FinishClose(callback);
}

void UIScreen::FinishClose(const ScreenTweenCallback& callback) {
  Game::tweeningUI = false;
  gameObject()->SetActive(false);
  if (callback) callback();
}

void UIScreen::OnDestroy() {
  // A page destroyed mid-animation never completes it; the shared flag must not stay set.
  if (animating_) Game::tweeningUI = false;
}

}  // namespace bluff
