/*
 * Slides and fades a pop-up page in and out and switches the advert banner to match.
 * Game::tweeningUI is the shared lock: both ShowWindow and CloseWindow return at once while it is
 * set, the slide's start sets it and the slide's completion clears it. The object is active from
 * the start of the opening slide to the end of the closing one.
 */
#include "game/ui/ui_window.h"

#include "engine/core/game_object.h"
#include "game/common/game.h"
#include "game/ui/ui_advert_hooks.h"
#include "game/ui/ui_page_tween.h"
#include "game/ui/ui_screen.h"

namespace bluff {

bool UIWindow::IsActive() const {
  return gameObject()->activeSelf();
}
bool UIWindow::tweening() {
  return Game::tweeningUI;
}
void UIWindow::SetTweening(bool tweening) {
  Game::tweeningUI = tweening;
}

void UIWindow::TakeComponents() {
  if (!myTrans) myTrans = &transform();
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void UIWindow::InitWindow() {
  UIAdvertHooks::SetBannerVisible(showBannerAd);
}

void UIWindow::RestoreScreenBanner() {
  UIScreen* screen = Game::activeScreen.get();
  // With no active screen the banner is hidden.
  UIAdvertHooks::SetBannerVisible(screen && screen->hasBannerAd());
}

void UIWindow::ShowWindow(WindowTweenCallback callback) {
  if (Game::tweeningUI) return;
  TakeComponents();
  if (canvasGroup) {
    // Made transparent before the object is activated, so it does not flash at full opacity.
    canvasGroup->alpha = 0;
    PlayPageSound();
    TweenAlpha(canvasGroup, 0, 1, WINDOWANIMATIONTIME, engine::Ease::OutCirc, this);
  }
  TweenAnchoredPosition(myTrans, panelEntryPos, {0, 0}, WINDOWANIMATIONTIME, engine::Ease::OutCirc,
                        this)
      .OnStart([this] {
        gameObject()->SetActive(true);
        InitWindow();
        Game::tweeningUI = animating_ = true;
      })
      .OnComplete([this, callback] {
        Game::tweeningUI = animating_ = false;
        if (callback) callback();
      });
  Game::activeWindow = this;
}

void UIWindow::CloseWindow(bool forceClose, WindowTweenCallback callback) {
  if (Game::tweeningUI) return;
  if (!forceClose && IsActive()) {
    TakeComponents();
    // The fade is shorter than the slide (0.4 against 0.5), so the page is already invisible when
    // the slide's completion deactivates it.
    if (canvasGroup) TweenAlpha(canvasGroup, 1, 0, kFadeOutTime, engine::Ease::InCirc, this);
    TweenAnchoredPosition(myTrans, {0, 0}, panelExitPos, WINDOWANIMATIONTIME, engine::Ease::InCirc,
                          this)
        .OnStart([this] {
          RestoreScreenBanner();
          Game::tweeningUI = animating_ = true;
        })
        .OnComplete([this, callback] {
          Game::tweeningUI = animating_ = false;
          gameObject()->SetActive(false);
          if (callback) callback();
        });
    return;
  }
  // A forced close, or one of an inactive window, skips the animation and runs the callback before
  // returning.
  RestoreScreenBanner();
  Game::tweeningUI = false;
  gameObject()->SetActive(false);
  if (callback) callback();
}

void UIWindow::OnDestroy() {
  // Only the window that set the shared flag releases it; otherwise destroying an idle window
  // would unlock another page's animation.
  if (animating_) Game::tweeningUI = false;
}

}  // namespace bluff
