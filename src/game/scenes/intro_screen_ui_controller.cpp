// The title scene's start, splash, language choice, guest login, main menu and back key.
#include "game/scenes/intro_screen_ui_controller.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"
#include "engine/tween/tween.h"
#include "game/account/backend_manager.h"
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/account/player_progress.h"
#include "game/common/game.h"
#include "game/config/game_skin_data.h"
#include "game/economy/ads_manager.h"
#include "game/economy/bad_word_filter.h"
#include "game/economy/game_redirect_system.h"
#include "game/economy/title_data_feed.h"
#include "game/economy/user_name.h"
#include "game/scenes/title_feedback.h"
#include "game/ui/counter_tween.h"
#include "game/ui/dialog_box.h"
#include "game/ui/game_manager_ui.h"
#include "game/ui/localization.h"

namespace bluff {
namespace {

// Takes the player from the splash to the main menu and then keeps that menu's labels current.
// InitApp goes straight to the menu when a session or offline play is already running; otherwise a
// timer leads to CloseSplashScreen, which chooses between a stored login, the guest login and
// offline play. These routes meet in ContinueToMainMenu, reached directly or through the backend's
// set-up event. From then on profile events repaint name, level and coins, with the running tweens
// held in members so that a new one can replace the old. The page state in Game decides what the
// back key does and whether a page change has to wait.
constexpr float kLevelTweenDelay = 0.5f;
constexpr float kPageRetry = 0.1f;

}  // namespace

// --- start-up ------------------------------------------------------------------------------------

void IntroScreenUIController::InitApp() {
  UIController::InitApp();
  if (versionLabel) versionLabel->text = std::string("V ") + GameManager_UI::kApplicationVersion;
  // Registers this controller with the app object; OnDestroy takes the pointer back.
  if (GameManager_UI* app = GameManager_UI::instance()) app->introScreenUIController = this;
  SetupGuestAvatars();
  if (auto* redirect = gameObject()->GetComponent<GameRedirectSystem>())
    redirect->GetIosMoreGamesURL(false);

  const BackendManager* backend = BackendManager::Current();
  // Either condition means the login question was settled earlier in this run, so the splash and
  // its timer are skipped.
  if ((backend && backend->loggedInToCurrentSession()) || Game::playingOffline) {
    ContinueToMainMenu();  // back from a match
    return;
  }
  ShowScreen(UIScreens::SplashScreen);
  Invoke("CloseSplashScreen", splashScreenDisplayDuration, [this] { CloseSplashScreen(); });
}

void IntroScreenUIController::OnEnable() {
  // The callbacks capture this, so their handles are kept in members and given up in OnDisable; a
  // disabled controller must not go on repainting labels.
  subscriptions_.push_back(
      PlayerProfile::onPlayerXPModifiedEvent.Subscribe([this](int) { OnPlayerXPModified(); }));
  subscriptions_.push_back(PlayerProfile::onPlayerNameUpdatedEvent.Subscribe(
      [this](const std::string& name) { SetNameLabel(name); }));
  subscriptions_.push_back(PlayerProfile::SubscribeCoinEvents(
      [this](int previous, int current) { OnPlayerCoinsUpdated(previous, current); }));
  subscriptions_.push_back(BackendManager::onLoginEvent.Subscribe(
      [this](bool success, LoginType, bool, const std::string&) { OnLogin(success); }));
  subscriptions_.push_back(
      BackendManager::onLoginStatusEvent.Subscribe([this](const std::string& status) {
        if (splashScreenStatusLabel) splashScreenStatusLabel->text = status;
      }));
  // The scene's labels follow the language by themselves; the texts set here follow it too.
  language_changed_ = LocalizationService().OnLanguageChanged(
      [this](const std::string&) { RefreshCodeSetTexts(); });
  // Reads the stored seats and stakes on each enable, so the table labels and the fields used by
  // LoadGameScene start from the saved values.
  HandleTableSettings();
}

void IntroScreenUIController::OnDisable() {
  subscriptions_.clear();
  setup_complete_ = {};
  language_changed_ = {};
}

// Pending invokes and the coin count-up hold a plain this, so both have to be stopped before the
// object goes.
void IntroScreenUIController::OnDestroy() {
  CancelInvoke();
  coins_tween_.Kill();
  level_tween_.Kill();
  panel_tween_.Kill();
  profile_level_tween_.Kill();
  copied_hint_tween_.Kill();
  avatar_scroll_tween_.Kill();
  update_avatar_taps_.clear();
  // Clears the app's pointer only while it still names this object; if another controller has
  // registered since, its entry must survive.
  if (GameManager_UI* app = GameManager_UI::instance(); app && app->introScreenUIController == this)
    app->introScreenUIController = nullptr;
}

void IntroScreenUIController::SetupGuestAvatars() {
  const auto& sprites = GameSkinData::currentGameData().guestAvatars();
  // Stops at the shorter of the two lists, so neither the cells nor the configured sprites are
  // read past their end.
  for (size_t i = 0; i < guestAvatars.size() && i < sprites.size(); ++i) {
    guestAvatars[i].index = static_cast<int>(i);
    if (guestAvatars[i].avatarSprite) guestAvatars[i].avatarSprite->sprite = sprites[i];
  }
  PaintGuestAvatars(PlayerProfile::guestAvatarIndex());
}

void IntroScreenUIController::PaintGuestAvatars(int selected) {
  PaintAvatarCells(guestAvatars, selected);
}

// Colours cells by comparing their index with the selection, so a value no cell carries clears the
// highlight: with indices from 0 up, -1 leaves each one in the deselected colour.
void IntroScreenUIController::PaintAvatarCells(const std::vector<UIGuestAvatar>& cells,
                                               int selected) const {
  for (const UIGuestAvatar& cell : cells)
    if (cell.bgSprite)
      cell.bgSprite->color =
          cell.index == selected ? guestAvatarSelectedColor : guestAvatarDeselectedColor;
}

// --- the splash ----------------------------------------------------------------------------------

void IntroScreenUIController::CloseSplashScreen() {
  // Outside the online game mode no backend is involved: the stored login flag alone decides
  // between the menu and the name window.
  if (!PlayerProfile::OnlineGameMode()) {
    if (PlayerPreference::isLoggedIn()) {
      ContinueToMainMenu();
    } else {
      ShowWindow(UIWindows::GuestLoginWindow);
      // Changes colours only; the avatar index stored in the profile stays as it was.
      PaintGuestAvatars(-1);
    }
    return;
  }
  if (Game::isConnectedToInternet()) {
    // Subscribed before Login is called below, so the set-up event of that login finds its
    // listener. OnBackendSetupComplete then opens the menu.
    setup_complete_ = BackendManager::onBackendSetupCompleteEvent.Subscribe(
        [this](bool success) { OnBackendSetupComplete(success); });
    BackendManager* backend = BackendManager::Current();
    if (backend && backend->loggedInToCurrentSession()) {
      // A session that is already open needs no second login, so the menu follows as soon as the
      // splash is hidden.
      HideScreen(UIScreens::SplashScreen, false, [this] { ContinueToMainMenu(); });
    } else if (PlayerPreference::isLoggedIn() && backend) {
      // Logs in again with the stored login type while the splash stays up and shows the status
      // texts. The menu is not opened here but by the set-up event.
      backend->Login(PlayerPreference::loginType());
    } else {
      ShowScreen(UIScreens::LoginScreen, [this] {
        PaintGuestAvatars(-1);
        ShowLoginScreenButtons(false);
      });
    }
    return;
  }
  // Offline: a stored login plays on with the stored values; a first start still gets its
  // language and name, and then plays offline.
  if (PlayerPreference::isLoggedIn()) {
    ContinueToMainMenu();
    return;
  }
  // Needs no connection: the language and name can be entered now, and SubmitUserName turns to
  // offline play if there is still no internet.
  ShowScreen(UIScreens::LoginScreen, [this] {
    PaintGuestAvatars(-1);
    ShowLoginScreenButtons(false);
  });
}

// A login that fails for a player who has never logged in: when the player has just typed a name
// (the backend could not be reached), the game goes on offline under that name rather than
// sending the player round the login again; otherwise back to the login screen. The next start
// tries the login again.
void IntroScreenUIController::OnLogin(bool success) {
  // Only a failed login of a player with no stored login is handled here. A success is left to the
  // set-up event, which opens the menu.
  if (success || PlayerPreference::isLoggedIn()) return;
  const BackendManager* backend = BackendManager::Current();
  // StoreGuestName fills guestname when a name is submitted, so a non-empty value shows that the
  // player has already been through the name window.
  if (backend && !backend->guestname.empty()) {
    PlayOffline();
    return;
  }
  ShowScreen(UIScreens::LoginScreen, [this] { ShowLoginScreenButtons(false); });
}

void IntroScreenUIController::PlayOffline() {
  spdlog::info("title: no backend to log in to; playing offline");
  // Set before the menu opens. The flag makes LoadGameScene refuse the online and private tables,
  // and lets InitApp skip the splash when this scene is loaded again.
  Game::playingOffline = true;
  ContinueToMainMenu();
}

// --- the login screen ----------------------------------------------------------------------------

void IntroScreenUIController::ShowLoginScreenButtons(bool addDelayToShowToast) {
  // The language comes first: until one has been chosen, only the language buttons appear and the
  // name window stays closed.
  if (!PlayerPreference::defaultLangSelected()) {
    if (selectLangButtons) selectLangButtons->SetActive(true);
    return;
  }
  if (selectLangButtons) selectLangButtons->SetActive(false);
  // With the delay the name window waits kLanguageTipDelay, 4 seconds, instead of opening at once.
  if (addDelayToShowToast)
    Invoke("ShowGuestLoginWindow", kLanguageTipDelay, [this] { ShowGuestLoginWindow(); });
  else
    ShowGuestLoginWindow();
}

void IntroScreenUIController::ShowGuestLoginWindow() {
  ShowWindow(UIWindows::GuestLoginWindow);
}

// Writes the choice to the profile immediately, not on submit; SubmitUserName reads it back from
// there.
void IntroScreenUIController::SelectAvatar(int index) {
  PaintGuestAvatars(index);
  PlayerProfile::guestAvatarIndex(index);
}

void IntroScreenUIController::StoreGuestName(const std::string& name) {
  // The backend object receives the name as typed, unlike the profile. OnLogin later tests this
  // copy.
  if (BackendManager* backend = BackendManager::Current()) backend->guestname = name;
  PlayerProfile::playerName(name);  // the profile stores it with blocked words masked
}

// Checks the cleaned name and then takes one of three ways: straight to the menu outside the
// online mode, offline play without a connection, or a guest login. Each failed check shows an
// alert and returns before anything is stored, so the window stays open with the player's input.
void IntroScreenUIController::SubmitUserName() {
  const bool onlineMode = PlayerProfile::OnlineGameMode();
  // A missing input field counts as an empty name. The length is measured after cleaning, so
  // characters removed by Clean do not help to reach the minimum.
  const std::string name = UserName::Clean(guestNameInputField ? guestNameInputField->text : "");
  const bool tooShort = name.size() < UserName::kMinLength;
  if (!onlineMode) {
    // This mode asks only for the length; the avatar and bad-word checks below apply to the online
    // mode.
    if (tooShort) return ShowAlert(LKeys::PLAYERNAMEERROR);
    StoreGuestName(name);
    // With no backend to confirm a login, the flag is set here; the next start then goes from the
    // splash straight to the menu.
    PlayerPreference::isLoggedIn(true);
    HideWindow(UIWindows::GuestLoginWindow, [this] { ContinueToMainMenu(); });
    return;
  }
  // A negative index means that no avatar has been picked yet; 0 is a valid choice.
  if (PlayerProfile::guestAvatarIndex() < 0) return ShowAlert(LKeys::CHOOSESUITABLEAVATAR);
  if (tooShort) return ShowAlert(LKeys::PLAYERNAMEERROR);
  if (BadWordFilter::ContainsBadWord(name)) return ShowAlert(LKeys::BADWORDINNAME);
  StoreGuestName(name);
  if (!Game::isConnectedToInternet()) {
    HideWindow(UIWindows::GuestLoginWindow, [this] { PlayOffline(); });
    return;
  }
  // The steps are chained through callbacks because a page change requested during an animation is
  // ignored. Login starts once the splash is up, where its status texts can be seen.
  HideWindow(UIWindows::GuestLoginWindow, [this] {
    ShowScreen(UIScreens::SplashScreen, [] {
      if (BackendManager* backend = BackendManager::Current()) backend->Login(LoginType::Guest);
    });
  });
}

// --- the main menu -------------------------------------------------------------------------------

void IntroScreenUIController::OnBackendSetupComplete(bool success) {
  // Drops the subscription first, so a later set-up event does not send the player back to the
  // menu from another page.
  setup_complete_ = {};
  // Runs on failure too, so the player is not left on the splash; only the backend data below
  // depends on success.
  ContinueToMainMenu();
  if (!success) return;
  if (BackendManager* backend = BackendManager::Current()) {
    // The redirect and cross-promotion documents of this set-up, for the redirect system.
    TitleDataFeed::SetupComplete(
        {{std::string(TitleDataFeed::kGameRedirectConfig), backend->gameRedirectConfig()},
         {std::string(TitleDataFeed::kCrossPromotionData), backend->crossPromotionDataJSON()}});
    backend->GetLocalPlayerTitleData(std::string(Game::GamesPlayedKey),
                                     [](bool found, const std::string& value) {
                                       // Stays 0 when the key is missing or the text is not a
                                       // number or is too large for an int. "12" gives 12, while
                                       // "abc" makes stoi throw and leaves 0.
                                       int count = 0;
                                       if (found) {
                                         try {
                                           count = std::stoi(value);
                                         } catch (const std::exception&) {
                                         }
                                       }
                                       PlayerProfile::gamesPlayed(count);
                                     });
  }
  Invoke("CheckForPebbleAds", 1.f, [this] {
    // The component is looked up when the timer fires, and its absence simply skips the check.
    if (auto* redirect = gameObject()->GetComponent<GameRedirectSystem>())
      redirect->CheckForPebbleAds(PlayerPreference::launchCount(), Game::isConnectedToInternet());
  });
}

void IntroScreenUIController::ContinueToMainMenu() {
  // A page change asked for while a page animates is ignored; this one must happen.
  if (Game::tweeningUI) {
    // Tries again every 0.1 seconds until the animation has ended. Nothing below has run by then,
    // so a retry repeats no work.
    Invoke("ContinueToMainMenu", kPageRetry, [this] { ContinueToMainMenu(); });
    return;
  }
  // Only an overlay that is up: hiding it also clears a message dialog's flag.
  if (DialogBox::showingLoadingScreen()) DialogBox::HideLoadingScreen();
  ShowProfilePicture(mainMenuProfileImage, nullptr);
  ShowScreen(UIScreens::MainMenuScreen, [this] {
    // Started from the page's callback, so the 3 seconds before the rate prompt count from when
    // the menu is shown.
    Invoke("Rate", kRateDelay, [this] { Rate(); });
    const BackendManager* backend = BackendManager::Current();
    // The rename tip is meant for guests whose account is new in this session; other logins do not
    // see it.
    if (backend && backend->loggedInToCurrentSession() && backend->isNewAccount() &&
        PlayerPreference::loginType() == LoginType::Guest)
      DialogBox::ShowToastMessage(GetLocTxt(LKeys::TIPYOUCANCHANGEUSERNAME), kToastTime);
  });
  const bool online = PlayerProfile::OnlineGameMode();
  for (engine::GameObject* button : onlineOnlyButtons)
    if (button) button->SetActive(online);
  if (freeRewardButton)
    freeRewardButton->SetActive(online && freeRewardManager != nullptr);
  SetNameLabel(PlayerProfile::playerName());
  // A count-up still running would overwrite the exact total set on the next line.
  coins_tween_.Kill();
  SetCoinsLabel(PlayerProfile::totalCoins());
  if (AdsManager* ads = AdsManager::instance()) ads->Init(true);
  OnPlayerXPModified();
}

// The chosen guest avatar at once; the profile's picture replaces it (and the loader goes) when
// one comes.
void IntroScreenUIController::ShowProfilePicture(engine::Image* picture,
                                                 engine::GameObject* loader) {
  const auto& avatars = GameSkinData::currentGameData().guestAvatars();
  const int avatar = PlayerProfile::guestAvatarIndex();
  // The index may be negative when nothing is chosen, or too large if the configured list is
  // shorter; in both cases the picture keeps its current sprite.
  if (picture && avatar >= 0 && avatar < static_cast<int>(avatars.size()))
    picture->sprite = avatars[static_cast<size_t>(avatar)];
  if (loader) loader->SetActive(true);
  // The profile's picture may arrive after these objects are gone, so the callback holds weak
  // references and tests each before use.
  engine::WeakRef<engine::Image> weakPicture(picture);
  engine::WeakRef<engine::GameObject> weakLoader(loader);
  PlayerProfile::GetLocalPlayerProfileImage([weakPicture, weakLoader](const std::string& sprite) {
    // An empty result keeps the guest avatar, and the loader stays visible.
    if (sprite.empty()) return;
    if (engine::Image* image = weakPicture.get()) image->sprite = sprite;
    if (engine::GameObject* spinner = weakLoader.get()) spinner->SetActive(false);
  });
}

void IntroScreenUIController::SetNameLabel(const std::string& name) {
  // Keeps at most six chars: "Benjamin" shows as "Benjam", and shorter or empty names pass
  // unchanged.
  if (mainMenuProfileNameLabel) mainMenuProfileNameLabel->text = name.substr(0, kNameLabelLength);
}

void IntroScreenUIController::SetCoinsLabel(int coins) {
  shown_coins_ = coins;
  if (mainMenuCoinsLabel) mainMenuCoinsLabel->text = std::to_string(coins);
}

void IntroScreenUIController::OnPlayerCoinsUpdated(int previous, int current) {
  // Two counters writing the same label would make it flicker between their values. The new one
  // starts from the event's previous amount, not from the number on display.
  coins_tween_.Kill();
  coins_tween_ = TweenCounter(previous, current, this, [this](int coins) { SetCoinsLabel(coins); });
}

void IntroScreenUIController::OnPlayerXPModified() {
  // Must come first, because the level and the fraction read below are the results of this call.
  PlayerProgress::OnXPChanged();  // the level and the level achievements
  if (mainMenuLevelLabel)
    mainMenuLevelLabel->text = GetLocTxt(LKeys::LEVEL) + " " + std::to_string(Game::curLevel);
  TweenLevelSlider(mainMenuProfileLevelSlider, level_tween_, Game::normalizedXP);
}

void IntroScreenUIController::TweenLevelSlider(engine::Image* slider, engine::Tween& tween,
                                               float target) {
  if (!slider) return;
  // Read before the tween starts, as it also decides the duration below. A target under the
  // current fill means the bar has to fall back, as after a level-up: 0.9 to 0.2 takes 0.1
  // seconds, while 0.2 to 0.6 takes a full second.
  const float from = slider->fillAmount;
  // The handle belongs to the caller, one for each slider, so only the earlier animation of this
  // same bar is stopped.
  tween.Kill();
  engine::WeakRef<engine::Image> weak(slider);
  tween = engine::TweenTo<float>([weak] { return weak.get() ? weak.get()->fillAmount : 0.f; },
                                 [weak](float v) {
                                   if (engine::Image* image = weak.get()) image->SetFillAmount(v);
                                 },
                                 target, target < from ? 0.1f : 1.f)
              .SetEase(engine::Ease::InCubic)
              .SetDelay(kLevelTweenDelay)
              .SetTarget(this);
}

void IntroScreenUIController::RefreshCodeSetTexts() {
  // Relies on the order of UIScreens: pages before the main menu do not show the level text yet.
  if (Game::uiScreen() >= UIScreens::MainMenuScreen) OnPlayerXPModified();
  const UIWindow* profile = GetWindow(UIWindows::ProfileWindow);
  if (profile && profile->IsActive()) FillProfileLevel();
}

// --- the back key --------------------------------------------------------------------------------

void IntroScreenUIController::HandleBack() {
  if (AdsManager* ads = AdsManager::instance()) ads->ShowBanner();
  // During a slide, a page animation or a loading overlay the press is dropped, so no second
  // transition starts on a half-moved page.
  if (Game::tweeningUI || slidingPanel_ || DialogBox::showingLoadingScreen()) return;
  if (PanelActive(mTableScreen)) {
    CloseTableSettings();
    return;
  }
  if (PanelActive(mNotEnoughCoins)) return BackFromNotEnoughCoins();
  if (PanelActive(mNoInternetFoundScreen)) return BackFromNoInternetFound();
  if (DialogBox::showingDialog()) {
    DialogBox::CloseDialogWithCancelCallback();
    return;
  }
  // Leaving the update-profile window puts back the avatar it opened with.
  if (const UIWindow* update = GetWindow(UIWindows::UpdateProfileWindow);
      update && update->IsActive()) {
    CloseUpdateProfileWindow();
    return;
  }
  const UIScreens state = Game::uiScreen();
  // From the settings page onwards, back first closes open windows and then goes to the enumerator
  // just before the current one, so the order of UIScreens is also the order of navigation.
  if (state >= UIScreens::SettingsScreen) {
    if (IsAnyWindowOpen())
      HideAllWindows(false);
    else
      ShowScreen(static_cast<UIScreens>(static_cast<int>(state) - 1));
    return;
  }
  if (state == UIScreens::LoginScreen || state == UIScreens::MainMenuScreen) {
    const UIWindow* guest = GetWindow(UIWindows::GuestLoginWindow);
    if (guest && guest->IsActive()) {
      // Leaving the name window brings the language buttons back, so the login page still offers a
      // way on.
      if (selectLangButtons) selectLangButtons->SetActive(true);
      HideWindow(UIWindows::GuestLoginWindow);
    } else if (IsAnyWindowOpen()) {
      HideAllWindows(false);
    } else {
      AskToQuit();
    }
  }
}

void IntroScreenUIController::AskToQuit() {
  // The ad waits 0.7 seconds behind the dialog and appears only if one is ready at that moment.
  Invoke("ShowInterstitial", 0.7f, [] {
    if (AdsManager* ads = AdsManager::instance(); ads && ads->interstitialAdReady())
      ads->ShowInterstitial();
  });
  DialogBox::Show(
      GetLocTxt(LKeys::QUIT), GetLocTxt(LKeys::QUITCONFIRMATION), GetLocTxt(LKeys::QUIT),
      GetLocTxt(LKeys::CANCEL),
      [this](bool yes, bool cancelled) {
        if (!yes || cancelled) return;
        // Preferences are written out before the quit request, while the program is certain to be
        // running.
        engine::PlayerPrefs::Save();
        engine().RequestQuit();
      },
      false, false, /*skipCallbackDelay=*/true);
}

bool IntroScreenUIController::PanelActive(const engine::GameObject* panel) const {
  return panel && panel->activeSelf();
}

}  // namespace bluff
