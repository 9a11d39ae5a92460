#pragma once
// A pop-up page over a screen; at most one is open at a time. Opening and closing animate like
// screens (and share Game::tweeningUI with them) but never change the UI state.
#include <functional>

#include "engine/core/component.h"
#include "engine/math.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/canvas_group.h"
#include "game/common/ui_pages.h"

namespace bluff {

class UIWindow : public engine::Behaviour {
 public:
  using WindowTweenCallback = std::function<void()>;
  static constexpr float WINDOWANIMATIONTIME = 0.5f;
  static constexpr float kFadeOutTime = 0.4f;

  UIWindows windowName = UIWindows::GuestLoginWindow;
  engine::Vec2 panelEntryPos{0, -1000};
  engine::Vec2 panelExitPos{0, -1000};
  bool showBannerAd = true;
  engine::CanvasGroup* canvasGroup = nullptr;  // found on first need; may stay null
  engine::RectTransform* myTrans = nullptr;    // found on first need

  UIWindows WindowName() const { return windowName; }
  bool hasBannerAd() const { return showBannerAd; }
  bool IsActive() const;
  static bool tweening();
  static void SetTweening(bool tweening);

  // Ignored (no callback) while a page animates.
  void ShowWindow(WindowTweenCallback callback = {});
  void CloseWindow(bool forceClose) { CloseWindow(forceClose, {}); }
  void CloseWindow(bool forceClose, WindowTweenCallback callback);

 protected:
  void OnDestroy() override;

 private:
  void TakeComponents();
  void InitWindow();
  // The banner belongs to the screen under the window.
  static void RestoreScreenBanner();

  bool animating_ = false;  // this page holds Game::tweeningUI
};

}  // namespace bluff
