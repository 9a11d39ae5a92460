#pragma once
// Base of the scene controllers: owns the scene's screens and windows, opens and closes them by
// name, and hears the back key. A page change closes the open page first and opens the next one
// when that close completes, because a change asked for while a page animates is ignored.
//
// Frame order: the back key is checked in LateUpdate, after every Update, so that the dialog's own
// back handling (in its Update) has run first in the same frame.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "game/common/ui_pages.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_window.h"

namespace bluff {

class UIController : public engine::Behaviour {
 public:
  using ScreenTweenCallback = UIScreen::ScreenTweenCallback;
  using WindowTweenCallback = UIWindow::WindowTweenCallback;

  // Filled by the scene; entries may be null.
  std::vector<UIScreen*> screens;
  std::vector<UIWindow*> windows;
  // The list sizes when the controller started: pages added later are not hidden by HideAll*.
  int screensCount = 0;
  int windowsCount = 0;

  // Whether the backend session logged in during this run; the backend installs it.
  static inline thread_local std::function<bool()> loggedInToCurrentSession;

  virtual void HandleBack() {}
  // Runs once when the controller starts. Derived controllers call it first.
  virtual void InitApp();

  void HideAllScreens();
  void HideAllWindows(bool forceClose);
  // Closes the open screen (if any), then opens `screenName`. An unknown name does nothing.
  void ShowScreen(UIScreens screenName, ScreenTweenCallback callback = {}, bool forceClose = false);
  // Closes the named screen; an unknown name calls `callback` at once.
  void HideScreen(UIScreens state, bool forceClose, ScreenTweenCallback callback = {});
  // Closes the open window (if any), then opens `windowName` if it exists.
  void ShowWindow(UIWindows windowName, WindowTweenCallback callback = {}, bool forceClose = false);
  // Closes the named window, animated; an unknown name calls `callback` at once.
  void HideWindow(UIWindows windowName, WindowTweenCallback callback = {});
  bool IsAnyWindowOpen() const;

  // Game::isConnectedToInternet(); when offline and asked, first a "no internet" dialog whose
  // answer runs `noInternetCallback`.
  bool CheckIfConnectedToInternet(bool showDialog, std::function<void()> noInternetCallback = {});
  // Whether the backend session is logged in; when not and asked, an alert whose answer runs
  // `loginCallback`.
  bool CheckIfLoggedInToCurrentSession(bool showDialog, std::function<void()> loginCallback = {});

 protected:
  void Start() override { InitApp(); }
  void LateUpdate() override;
  UIWindow* GetWindow(UIWindows windowName) const;

 private:
  UIScreen* GetScreen(UIScreens screenName) const;
  void ShowScreenNow(UIScreens screenName, ScreenTweenCallback callback);
};

// Loads the texts of the assets folder when nothing has loaded them yet, in the stored language.
void EnsureLocalizationLoaded();

}  // namespace bluff
