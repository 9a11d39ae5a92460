/*
 * Opens and closes the pages held in the screens and windows lists. Showing a page first closes
 * the one that is active and opens the new page from the close callback, so the two follow each
 * other; with nothing active it opens at once. InitApp has to run before the hide-all calls, as
 * they go by the counts it stores. The two checks at the end report a condition and can explain a
 * failure in a dialog.
 */
#include "game/ui/ui_controller.h"

#include "engine/services/player_prefs.h"
#include "engine/ui/input.h"
#include "game/common/game.h"
#include "game/ui/audio_clip_loader.h"
#include "game/ui/dialog_box.h"
#include "game/ui/localization.h"

namespace bluff {

// Returns early once the table has a language, so repeated calls cost nothing and keep the loaded
// texts. The language is "en" when there is no preference store or no stored code.
void EnsureLocalizationLoaded() {
  if (!LocalizationService().table().languages().empty()) return;
  const std::string stored = engine::PlayerPrefs::store()
                                 ? engine::PlayerPrefs::GetString("defaultSelectedLangCode", "en")
                                 : std::string("en");
  // The assets folder wherever the game was started from; the working directory otherwise.
  const engine::Resources* resources = GameResources();
  InitLocalization(resources ? resources->root() / "l10n" / "texts.csv" : kTextsFile, stored);
}

void UIController::InitApp() {
  // The hide-all calls stop at these counts, so a page added to a list later is not hidden by them
  // until InitApp runs again, although GetScreen and GetWindow do find it. Their second bound, the
  // list's size, covers a list that has become shorter.
  screensCount = static_cast<int>(screens.size());
  windowsCount = static_cast<int>(windows.size());
  EnsureLocalizationLoaded();
  HideAllScreens();
  HideAllWindows(true);
}

void UIController::LateUpdate() {
  if (engine::Input::GetKeyUp(engine::Key::Escape)) HandleBack();
}

void UIController::HideAllScreens() {
  for (int i = 0; i < screensCount && i < static_cast<int>(screens.size()); ++i)
    if (UIScreen* screen = screens[static_cast<size_t>(i)]; screen && screen->IsActive())
      screen->CloseScreen(true);
}

void UIController::HideAllWindows(bool forceClose) {
  for (int i = 0; i < windowsCount && i < static_cast<int>(windows.size()); ++i)
    if (UIWindow* window = windows[static_cast<size_t>(i)]; window && window->IsActive())
      window->CloseWindow(forceClose);
}

UIScreen* UIController::GetScreen(UIScreens screenName) const {
  for (UIScreen* screen : screens)
    if (screen && screen->ScreenName() == screenName) return screen;
  return nullptr;
}

UIWindow* UIController::GetWindow(UIWindows windowName) const {
  for (UIWindow* window : windows)
    if (window && window->WindowName() == windowName) return window;
  return nullptr;
}

void UIController::ShowScreen(UIScreens screenName, ScreenTweenCallback callback, bool forceClose) {
  // The first active screen is closed and the loop ends there. A requested screen that is itself
  // active is closed and then shown again.
  for (UIScreen* screen : screens) {
    if (screen && screen->IsActive()) {
      // The close completes frames later: the controller or the page may be gone by then.
      engine::WeakRef<UIController> self(this);
      screen->CloseScreen(forceClose, [self, screenName, callback] {
        if (UIController* controller = self.get()) controller->ShowScreenNow(screenName, callback);
      });
      return;
    }
  }
  ShowScreenNow(screenName, std::move(callback));
}

void UIController::ShowScreenNow(UIScreens screenName, ScreenTweenCallback callback) {
  // The screen is looked up only now, after the close, so one that has left the list meanwhile is
  // skipped, and its callback does not run.
  if (UIScreen* screen = GetScreen(screenName)) screen->ShowScreen(std::move(callback));
}

void UIController::HideScreen(UIScreens state, bool forceClose, ScreenTweenCallback callback) {
  if (UIScreen* screen = GetScreen(state)) {
    screen->CloseScreen(forceClose, std::move(callback));
  } else if (callback) {
    // With no such screen there is nothing to wait for, so the callback runs at once and a caller
    // that chains steps on it still goes on.
    callback();
  }
}

void UIController::ShowWindow(UIWindows windowName, WindowTweenCallback callback, bool forceClose) {
  UIWindow* target = GetWindow(windowName);
  for (UIWindow* window : windows) {
    if (window && window->IsActive()) {
      // The target is found before the close and held weakly, so a window destroyed in the
      // meantime is not opened. When the name is not in the list, the active window still closes
      // and nothing follows it.
      engine::WeakRef<UIWindow> next(target);
      window->CloseWindow(forceClose, [next, callback] {
        if (UIWindow* shown = next.get()) shown->ShowWindow(callback);
      });
      return;
    }
  }
  if (target) target->ShowWindow(std::move(callback));
}

void UIController::HideWindow(UIWindows windowName, WindowTweenCallback callback) {
  if (UIWindow* window = GetWindow(windowName)) {
    // Never a forced close; a caller that needs one uses HideAllWindows(true).
    window->CloseWindow(false, std::move(callback));
  } else if (callback) {
    callback();
  }
}

bool UIController::IsAnyWindowOpen() const {
  for (UIWindow* window : windows)
    if (window && window->IsActive()) return true;
  return false;
}

bool UIController::CheckIfConnectedToInternet(bool showDialog,
                                              std::function<void()> noInternetCallback) {
  // The result is returned at once, without waiting for the dialog. The callback runs when the
  // dialog reports back, whatever the answer, so with showDialog false or a working connection it
  // is not called.
  const bool online = Game::isConnectedToInternet();
  if (!online && showDialog) {
    DialogBox::Show(GetLocTxt(LKeys::NONET), GetLocTxt(LKeys::CHECKCONNECTION),
                    GetLocTxt(LKeys::OK), [noInternetCallback](bool, bool) {
                      if (noInternetCallback) noInternetCallback();
                    });
  }
  return online;
}

bool UIController::CheckIfLoggedInToCurrentSession(bool showDialog,
                                                   std::function<void()> loginCallback) {
  // With no session check installed the player counts as not logged in.
  const bool logged_in = loggedInToCurrentSession && loggedInToCurrentSession();
  if (!logged_in && showDialog) {
    DialogBox::Show(GetLocTxt(LKeys::ALERT), GetLocTxt(LKeys::NOTLOGGEDINMESSAGE),
                    GetLocTxt(LKeys::OK), [loginCallback](bool, bool) {
                      if (loginCallback) loginCallback();
                    });
  }
  return logged_in;
}

}  // namespace bluff
