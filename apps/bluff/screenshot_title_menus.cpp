/*
 * Opens the title scene's menu windows in turn and saves a picture of each. Every stop follows the
 * same order: open, wait while the game runs on so the window can settle, then shoot. A scoped
 * object pretends the player is online and logged in throughout, and puts the earlier state back
 * when the function returns.
 */
#include "screenshot_title_menus.h"

#include "engine/services/platform_services.h"
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/ui/dialog_box.h"

namespace bluff {
namespace {

// Online and logged in while it lives; the run's own state afterwards.
class PretendSession {
 public:
  // The initialisers save the current state before the body changes it. Without platform services
  // wasOffline_ is false and the offline switch is left alone.
  PretendSession()
      : platform_(engine::CurrentPlatformOrNull()),
        wasOffline_(platform_ && platform_->forceOffline()),
        loggedIn_(UIController::loggedInToCurrentSession),
        backendID_(PlayerProfile::backendID()),
        loginType_(PlayerPreference::loginType()) {
    PlayerPreference::loginType(LoginType::Guest);
    if (platform_) platform_->SetForceOffline(false);
    UIController::loggedInToCurrentSession = [] { return true; };
    // An id already present is kept and appears in the picture; only an empty one is filled in.
    if (backendID_.empty()) PlayerProfile::backendID("3F9A61C2D4E8B7A0");
  }
  ~PretendSession() {
    if (platform_) platform_->SetForceOffline(wasOffline_);
    UIController::loggedInToCurrentSession = loggedIn_;
    // Restores the saved id even when it was empty, so the sample id does not outlast the session.
    PlayerProfile::backendID(backendID_);
    PlayerPreference::loginType(loginType_);
  }
  PretendSession(const PretendSession&) = delete;
  PretendSession& operator=(const PretendSession&) = delete;

 private:
  // Keep this member ahead of wasOffline_: members initialise in declaration order, and that one
  // reads platform_.
  engine::PlatformServices* platform_;
  bool wasOffline_;
  std::function<bool()> loggedIn_;
  std::string backendID_;
  LoginType loginType_;
};

}  // namespace

void ShootTitleMenus(IntroScreenUIController& title, const TourCamera& camera) {
  PretendSession session;
  title.ShowPlayerProfileWindow();
  camera.wait(1.6);
  title.CopyUserID();
  camera.wait(0.3);
  camera.shot("profile.png");
  title.ShowUpdateProfileWindow();
  camera.wait(2.2);
  title.SelectUpdateAvatar(5);
  camera.wait(0.3);
  camera.shot("update_profile.png");
  title.CloseUpdateProfileWindow();
  camera.wait(1.6);
  // Everything is hidden and given a second to go, so the store opens over a clear menu.
  title.HideAllWindows(false);
  camera.wait(1);

  title.ShowStoreWindow();
  camera.wait(1.2);
  camera.shot("store.png");

  // The sample text is set in the callback passed to ShowWindow, not before the call. It captures
  // title by reference, so title must still exist when it runs.
  title.ShowWindow(UIWindows::TitleNewsWindow, [&title] {
    title.titleNewsTitleText->text = "Private tables are here";
    title.titleNewsBodyText->text =
        "Create a table, share its four-digit code and play Bluff with your friends.\n\n"
        "New this week: the leaderboards reset every Monday.";
  });
  camera.wait(1.6);
  camera.shot("news.png");

  title.ShowGameRulesWindow();
  camera.wait(1.6);
  camera.shot("title_rules.png");
  title.HideAllWindows(false);
  camera.wait(1);

  title.ShareTheGame();
  camera.wait(0.8);
  camera.shot("share_toast.png");
  // Gives the toast time to leave before the tour's next stop; the pretended session lasts until
  // this wait ends.
  camera.wait(3.5);
}

}  // namespace bluff
