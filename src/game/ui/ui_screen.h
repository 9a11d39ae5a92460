#pragma once
// A full-screen page. Opening slides it in from panelEntryPos while it fades in, and sets the UI
// state once it is in; closing slides it out to panelExitPos. One flag (Game::tweeningUI) covers
// every page of the game: while any page animates, every open and close request is ignored
// without its callback, so page changes are chains of close-then-open.
#include <functional>

#include "engine/core/component.h"
#include "engine/math.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/canvas_group.h"
#include "game/common/ui_pages.h"

namespace bluff {

class UIScreen : public engine::Behaviour {
 public:
  using ScreenTweenCallback = std::function<void()>;
  static constexpr float SCREENANIMATIONTIME = 0.5f;
  static constexpr float kExitTime = 0.25f;

  UIScreens screenName = UIScreens::SplashScreen;
  engine::Vec2 panelEntryPos{0, 1000};
  engine::Vec2 panelExitPos{0, -1000};
  bool hasEntryAnimation = true;
  bool hasExitAnimation = true;
  bool showBannerAd = true;
  engine::RectTransform* myRect = nullptr;     // found on first need
  engine::CanvasGroup* canvasGroup = nullptr;  // found on first need; may stay null

  UIScreens ScreenName() const { return screenName; }
  bool hasBannerAd() const { return showBannerAd; }
  bool IsActive() const;
  static bool tweening();
  static void SetTweening(bool tweening);

  // Ignored (no callback) while a page animates.
  void ShowScreen(ScreenTweenCallback callback = {});
  void CloseScreen(bool forceClose, ScreenTweenCallback callback = {});

 protected:
  void OnDestroy() override;

 private:
  void TakeComponents();
  void ResetScreen();
  void InitScreen();
  void FinishClose(const ScreenTweenCallback& callback);

  engine::Tween move_tween_;
  bool animating_ = false;  // this page holds Game::tweeningUI
};

}  // namespace bluff
