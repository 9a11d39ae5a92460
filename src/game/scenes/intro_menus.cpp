// The title scene's settings (sound switches, language, links, log-out), the rate prompt and the
// store pages.
#include "engine/core/engine.h"
#include "engine/services/platform_services.h"
#include "engine/services/player_prefs.h"
#include "game/account/achievements_handler.h"
#include "game/account/backend_manager.h"
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/config/game_skin_data.h"
#include "game/economy/game_redirect_system.h"
#include "game/scenes/intro_screen_ui_controller.h"
#include "game/scenes/title_feedback.h"
#include "game/ui/dialog_box.h"
#include "game/ui/localization.h"
#include "game/ui/sound_manager.h"

namespace bluff {
namespace {

void OpenAddress(const std::string& url) {
  if (engine::PlatformServices* platform = engine::CurrentPlatformOrNull()) platform->OpenUrl(url);
}

}  // namespace

// --- settings ------------------------------------------------------------------------------------

void IntroScreenUIController::ShowSettingsScreen() {
  HideScreen(UIScreens::MainMenuScreen, false, [this] { ShowScreen(UIScreens::SettingsScreen); });
  UpdateSelectedLangColor();
  RefreshTickMarks();
}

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

void IntroScreenUIController::UpdateSelectedLangColor() {
  const LanguageCode current = CurrentLanguage();
  for (size_t i = 0; i < langButtonTexts.size(); ++i)
    if (langButtonTexts[i])
      langButtonTexts[i]->color =
          kLanguageCodes[i] == current ? langSelectedColor : langDeselectedColor;
}

void IntroScreenUIController::ChangeLanguage(LanguageCode code) {
  PlayerPreference::defaultLangSelected(true);
  engine::PlayerPrefs::SetString("defaultSelectedLangCode", std::string(LanguageCodeName(code)));
  PlayTapSound();
  SetLanguage(code);
  UpdateSelectedLangColor();
  if (BackendManager* backend = BackendManager::Current())
    backend->LogEvent(GameEvents::ChangeLanguage,
                      EventBody{"ChangeLanguage", std::string(LanguageCodeName(code))});
  if (Game::uiScreen() == UIScreens::LoginScreen) {
    DialogBox::ShowToastMessage(GetLocTxt(LKeys::TIPSELECTLANG), kToastTime);
    ShowLoginScreenButtons(true);
  }
}

void IntroScreenUIController::ShowTermsOfUse() {
  if (CheckIfConnectedToInternet(true))
    OpenAddress(GameSkinData::currentGameData().privacyPolicyURL());
}

// Counts towards its achievement even offline (the tracker decides what it keeps).
void IntroScreenUIController::ShowFacebookPage() {
  if (CheckIfConnectedToInternet(true))
    OpenAddress(GameSkinData::currentGameData().facebookPageURL());
  CountAchievementSteps("likefacebookpage");
}

void IntroScreenUIController::LogOutFromBackend() {
  DialogBox::Show(GetLocTxt(LKeys::ALERT), GetLocTxt(LKeys::AREYOUSURETOLOGOUT),
                  GetLocTxt(LKeys::LOGOUT), GetLocTxt(LKeys::CANCEL),
                  [this](bool yes, bool cancelled) {
                    if (!yes || cancelled) return;
                    if (guestNameInputField) guestNameInputField->SetText("");
                    PlayerPreference::isLoggedIn(false);
                    PlayerProfile::guestAvatarIndex(-1);
                    Game::playingOffline = false;
                    setup_complete_ = BackendManager::onBackendSetupCompleteEvent.Subscribe(
                        [this](bool success) { OnBackendSetupComplete(success); });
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
  const int launches = PlayerPreference::launchCount();
  if (launches < 2 || launches % 5 != 0 || !Game::isConnectedToInternet() ||
      PlayerPreference::didRate() || Game::didShowRateUsDialog)
    return;
  Game::didShowRateUsDialog = true;
  DialogBox::Show(
      GameSkinData::currentGameData().gameTitle(), GetLocTxt(LKeys::RATEUSREQUEST),
      GetLocTxt(LKeys::RATENOW), GetLocTxt(LKeys::LATER), [this](bool yes, bool cancelled) {
        const bool rate = yes && !cancelled;
        if (BackendManager* backend = BackendManager::Current())
          backend->LogEvent(GameEvents::RateUs, EventBody{"RateUs", rate ? "True" : "False"});
        if (rate) RateNow();
      });
}

// A desktop build has no app store: the game's page is the project's download page.
void IntroScreenUIController::RateNow() {
  if (!CheckIfConnectedToInternet(true)) return;
  PlayerPreference::didRate(true);
  OpenAddress(GameRedirectSystem::kDownloadPage);
}

// --- the store pages
// ------------------------------------------------------------------------------

// The publisher's page: on the desktop the project's download page, which lists its games.
void IntroScreenUIController::ShowMoreGamesWindow() {
  if (!CheckIfConnectedToInternet(true)) return;
  if (auto* redirect = gameObject()->GetComponent<GameRedirectSystem>())
    redirect->GetIosMoreGamesURL(true);
}

}  // namespace bluff
