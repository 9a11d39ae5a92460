// The title scene's menus: settings (sound switches, language, log-out), the rate prompt and the
// windows reached from the main menu.
#include "engine/core/engine.h"
#include "engine/services/platform_services.h"
#include "engine/services/player_prefs.h"
#include "game/account/backend_manager.h"
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/config/game_skin_data.h"
#include "game/economy/ads_manager.h"
#include "game/economy/daily_reward_wheel.h"
#include "game/economy/game_redirect_system.h"
#include "game/scenes/intro_screen_ui_controller.h"
#include "game/ui/dialog_box.h"
#include "game/ui/localization.h"
#include "game/ui/sound_manager.h"

namespace bluff {
namespace {

// Without a sound manager this does nothing, so callers need no check of their own.
void PlayTap() {
  if (SoundManager* sound = SoundManager::instance())
    sound->PlayOneShot(AudioClips::ButtonTap, 1.f);
}

void HideBanner() {
  if (AdsManager* ads = AdsManager::instance()) ads->HideBanner();
}

}  // namespace

// --- settings ------------------------------------------------------------------------------------

void IntroScreenUIController::ShowSettingsScreen() {
  // The settings screen is shown from the callback of hiding the main menu. The two refreshes
  // below do not wait for that callback, so they must not depend on the settings screen being
  // visible.
  HideScreen(UIScreens::MainMenuScreen, false, [this] { ShowScreen(UIScreens::SettingsScreen); });
  UpdateSelectedLangColor();
  RefreshTickMarks();
}

// The ticks are read from SoundManager each time and not remembered here, so they follow the real
// switches. Both toggles call this after switching, as the old value would be painted otherwise.
void IntroScreenUIController::RefreshTickMarks() {
  if (toggleMusicTickMark) toggleMusicTickMark->SetActive(SoundManager::IsMusicEnabled());
  if (toggleSFXTickMark) toggleSFXTickMark->SetActive(SoundManager::IsSFXEnabled());
}

void IntroScreenUIController::ToggleMusic() {
  if (SoundManager* sound = SoundManager::instance()) sound->ToggleMusic();
  RefreshTickMarks();
}

void IntroScreenUIController::ToggleSFX() {
  if (SoundManager* sound = SoundManager::instance()) sound->ToggleFX();
  RefreshTickMarks();
}

// Buttons and languages are matched by position: text i belongs to kLanguageCodes[i]. The two
// lists must keep the same order, and there must not be more texts than codes. Empty entries are
// skipped.
void IntroScreenUIController::UpdateSelectedLangColor() {
  const LanguageCode current = CurrentLanguage();
  for (size_t i = 0; i < langButtonTexts.size(); ++i)
    if (langButtonTexts[i])
      langButtonTexts[i]->color =
          kLanguageCodes[i] == current ? langSelectedColor : langDeselectedColor;
}

void IntroScreenUIController::ChangeLanguage(LanguageCode code) {
  // Records that a language was chosen, next to the code itself, before anything on screen
  // changes.
  PlayerPreference::defaultLangSelected(true);
  engine::PlayerPrefs::SetString("defaultSelectedLangCode", std::string(LanguageCodeName(code)));
  PlayTap();
  SetLanguage(code);
  // Has to follow SetLanguage, because the colours are taken from the current language; called
  // earlier, it would highlight the old one.
  UpdateSelectedLangColor();
  if (BackendManager* backend = BackendManager::Current())
    backend->LogEvent(GameEvents::ChangeLanguage,
                      EventBody{"ChangeLanguage", std::string(LanguageCodeName(code))});
  if (Game::uiScreen() == UIScreens::LoginScreen) {
    // Fetched after SetLanguage, so the tip is looked up in the language just picked.
    DialogBox::ShowToastMessage(GetLocTxt(LKeys::TIPSELECTLANG), kToastTime);
    ShowLoginScreenButtons(true);
  }
  // The labels of the pages set by code follow the language too.
  if (Game::uiScreen() >= UIScreens::MainMenuScreen) OnPlayerXPModified();
}

void IntroScreenUIController::LogOutFromBackend() {
  DialogBox::Show(GetLocTxt(LKeys::ALERT), GetLocTxt(LKeys::AREYOUSURETOLOGOUT),
                  GetLocTxt(LKeys::LOGOUT), GetLocTxt(LKeys::CANCEL),
                  [this](bool yes, bool cancelled) {
                    // Nothing is touched until the player confirms; cancelling leaves the login,
                    // the avatar and the offline flag as they were.
                    if (!yes || cancelled) return;
                    if (guestNameInputField) guestNameInputField->SetText("");
                    PlayerPreference::isLoggedIn(false);
                    // A negative index means no avatar chosen: the profile window's update then
                    // refuses to go on until one is picked.
                    PlayerProfile::guestAvatarIndex(-1);
                    Game::playingOffline = false;
                    // Subscribed before the login screen is asked for, so a backend set-up that
                    // completes from here on reaches OnBackendSetupComplete.
                    setup_complete_ = BackendManager::onBackendSetupCompleteEvent.Subscribe(
                        [this](bool success) { OnBackendSetupComplete(success); });
                    // The steps are chained through callbacks: first the profile window is hidden,
                    // then the login screen is shown, and only then are its avatars painted with
                    // none selected and its buttons set.
                    HideWindow(UIWindows::ProfileWindow, [this] {
                      ShowScreen(UIScreens::LoginScreen, [this] {
                        PaintGuestAvatars(-1);
                        ShowLoginScreenButtons(false);
                      });
                    });
                  });
}

// --- the rate prompt -----------------------------------------------------------------------------

void IntroScreenUIController::Rate() {
  // The prompt is due at launches 5, 10, 15 and so on. The test for fewer than 2 matters for a
  // count of 0, which is also divisible by 5. It is skipped as well when offline, once rated, or
  // when already shown.
  const int launches = PlayerPreference::launchCount();
  if (launches < 2 || launches % 5 != 0 || !Game::isConnectedToInternet() ||
      PlayerPreference::didRate() || Game::didShowRateUsDialog)
    return;
  // Set before the dialog opens, so another call to Rate cannot bring up a second one, whatever
  // the answer.
  Game::didShowRateUsDialog = true;
  DialogBox::Show(
      GameSkinData::currentGameData().gameTitle(), GetLocTxt(LKeys::RATEUSREQUEST),
      GetLocTxt(LKeys::RATENOW), GetLocTxt(LKeys::LATER), [this](bool yes, bool cancelled) {
        // Both answers are logged, "True" or "False"; only a yes that was not cancelled goes on to
        // RateNow.
        const bool rate = yes && !cancelled;
        if (BackendManager* backend = BackendManager::Current())
          backend->LogEvent(GameEvents::RateUs, EventBody{"RateUs", rate ? "True" : "False"});
        if (rate) RateNow();
      });
}

// A desktop build has no app store: the game's page is the project's download page.
void IntroScreenUIController::RateNow() {
  // Tested again because the connection may have dropped while the dialog was open. Returning
  // before didRate is set means the prompt can come back at a later launch.
  if (!Game::isConnectedToInternet()) return;
  // Stored as soon as the player agrees, before the page opens; there is no answer to wait for
  // that would tell whether a rating was given.
  PlayerPreference::didRate(true);
  if (engine::PlatformServices* platform = engine::CurrentPlatformOrNull())
    platform->OpenUrl(GameRedirectSystem::kDownloadPage);
}

// --- windows of the main menu --------------------------------------------------------------------

bool IntroScreenUIController::OnlineActionAllowed(bool needsAccount) {
  // Being offline settles the answer, so the session is asked about only with a connection, and
  // only if the caller needs the account.
  if (!CheckIfConnectedToInternet(true)) return false;
  return !needsAccount || CheckIfLoggedInToCurrentSession(true);
}

void IntroScreenUIController::ShowComingSoon() {
  PlayTap();
  DialogBox::Show(GetLocTxt(LKeys::ALERT), GetLocTxt(LKeys::COMINGSOON), GetLocTxt(LKeys::OK));
}

void IntroScreenUIController::ShowFreeRewardWindow() {
  HideBanner();
  // The order counts: the checks and the manager test come before the tap sound, so a refused
  // press is silent.
  if (!OnlineActionAllowed(true) || !freeRewardManager) return;
  PlayTap();
  ShowWindow(UIWindows::DailyRewardWindow);
  // Called once the window has been requested, each time it is opened.
  freeRewardManager->Init();
}

// The free-coins button: a rewarded video, paid when the player has read what it brought.
void IntroScreenUIController::ShowRewardAd() {
  if (!CheckIfConnectedToInternet(true)) return;
  AdsManager* ads = AdsManager::instance();
  // Tested before the tap sound, so a press with no video to play gives only the toast.
  if (!ads || !ads->rewardVideoReady()) {
    DialogBox::ShowToastMessage(GetLocTxt(LKeys::NOADSTOSHOW), kToastTime);
    return;
  }
  PlayTap();
  ads->ShowRewardVideo([](RewardAdCallback result) {
    // Ends without a dialog when the video was not watched through or its amount is not positive;
    // coins can therefore only be added, never taken.
    if (!result.completed || result.amount <= 0) return;
    const int amount = result.amount;
    // The coins are added in the dialog's callback, not when the video ends. The lambda holds its
    // own copy of the amount and uses nothing of this controller.
    DialogBox::Show(
        GetLocTxt(LKeys::FREECOINS),
        GetLocTxt(LKeys::YOUGOT) + " " + std::to_string(amount) + " " + GetLocTxt(LKeys::COINS) +
            ".\n " + GetLocTxt(LKeys::WATCHGAINANDGETMOREREAWRDS),
        GetLocTxt(LKeys::OK), [amount](bool, bool) { PlayerProfile::AddCoins(amount); });
  });
}

void IntroScreenUIController::ShowLeaderboardWindow() {
  // Comes before the checks, so a refusal still leaves the banner hidden.
  HideBanner();
  if (OnlineActionAllowed(true)) ShowWindow(UIWindows::LeaderboardWindow);
}

void IntroScreenUIController::ShowAchievementsWindow() {
  HideBanner();
  if (OnlineActionAllowed(true)) ShowWindow(UIWindows::AchievementsWindow);
}

void IntroScreenUIController::ShowFriendsWindow() {
  // Opens under the same conditions as the two windows above but does not touch the banner.
  if (OnlineActionAllowed(true)) ShowWindow(UIWindows::FriendsWindow);
}

}  // namespace bluff
