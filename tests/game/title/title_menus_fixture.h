#pragma once
// The title scene's main menu reached as a returning player: logged in, offline (the network
// gone after the login), or without a backend session (the backend down at the start); the
// daily reward's hook counts its openings.
#include "game/config/achievement.h"
#include "game/social/backend_social_sources.h"
#include "title_fixture.h"

namespace bluff::testing {

enum class Session { Online, Offline, NoSession };

inline const char* SessionName(Session s) {
  return s == Session::Online ? "Online" : s == Session::Offline ? "Offline" : "NoSession";
}

class TitleMenus : public TitleTest {
 protected:
  TitleMenus() {
    // The catalogue the app gives the session, so that the achievements window has its rows.
    BackendManager::config.achievements =
        LoadAchievements(ConfigResources(std::filesystem::path(BLUFF_TEST_ASSETS) / "config"));
  }

  // A returning player's start, up to the main menu: logged in, or with the backend down (the
  // menu is reached without a session); offline is the logged-in menu with the network gone.
  void ToTheMainMenu(Session session) {
    ReturningPlayerReachesTheMainMenu(session);
    Wait(1);
    Settle();
    if (session == Session::Offline) SetOnline(false);
  }
  void ReturningPlayerReachesTheMainMenu(Session session) {
    if (session == Session::NoSession) BackendDown();
    PlayerPreference::isLoggedIn(true);
    PlayerPreference::loginType(LoginType::Guest);
    PlayerPreference::defaultLangSelected(true);
    PlayerPreference::playerName("Marit");
    PlayerProfile::guestAvatarIndex(4);
    // The session as the boot scene makes it, with the social windows' sources beside it.
    CreateSession().gameObject()->AddComponent<BackendSocialSources>();
    Launch();
    ASSERT_TRUE(Until([&] { return OnMainMenu(); }, 20s));
    const BackendManager* backend = BackendManager::Current();
    ASSERT_EQ(backend && backend->loggedInToCurrentSession(), session != Session::NoSession);
  }
  // No dialog, overlay or window left over from the last entry.
  void Settle() {
    if (DialogBox::showingDialog()) DialogBox::ForceCloseDialogWithCancelCallback();
    if (DialogBox::showingLoadingScreen()) DialogBox::HideLoadingScreen();
    title().HideAllWindows(true);
    Wait(0.7);
  }
  bool ToastShows(LKeys key) {
    Dialog* box = dialog();
    return box && box->toastScreen->activeInHierarchy() && box->toastText->text == GetLocTxt(key);
  }
  void Back() {
    events().QueueKeyDown(engine::Key::Escape);
    events().QueueKeyUp(engine::Key::Escape);
    Frame();
  }
};

}  // namespace bluff::testing
