#pragma once
// The title scene's controller: the splash, the first-run language choice, the guest login, the
// main menu with name, level and coins, the settings, the table choice and the start of a match
// (the hand-over fields of Game, read by the game scene). The builder of the scene
// (title_scene.cpp) makes the pages, fills in the fields below and binds the buttons.
//
// The implementation: intro_screen_ui_controller.cpp (start, splash, login, main menu, back key),
// intro_table_choice.cpp (the three tables and the start of a match), intro_menus.cpp
// (settings, language, links, log-out, the rate prompt and the store pages), intro_profile.cpp
// (the profile window and its editing) and intro_menu_windows.cpp (the other windows of the
// menu, news, the free rewards and sharing, each behind its connection and session checks).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/ui/language_code.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_controller.h"

namespace bluff {

class DailyRewardWheel;

// One selectable avatar cell of the guest login window.
struct UIGuestAvatar {
  engine::Image* avatarSprite = nullptr;
  engine::Image* bgSprite = nullptr;  // its colour shows the selection
  int index = 0;                      // into the configuration's guest avatars
  MarloUiFramework::UIButton* button = nullptr;
};

class IntroScreenUIController : public UIController {
 public:
  enum class Mode { TwoPlayer = 0, ThreePlayer = 1, FourPlayer = 2 };
  enum class Table { Online = 0, Offline = 1, Private = 2 };

  static constexpr int kDefaultSeats = 2;
  static constexpr int kDefaultStake = 50;
  static constexpr int kNameLabelLength = 6;
  static constexpr float kLanguageTipDelay = 4.f;
  static constexpr float kRateDelay = 3.f;
  static constexpr float kToastTime = 3.f;
  static constexpr float kUpdateAvatarScrollStart = 0.3f;
  static constexpr float kUpdateAvatarScrollTime = 1.f;
  static constexpr float kCopiedHintFadeTime = 1.f;
  static constexpr float kPanelSlideTime = 0.5f;
  static constexpr engine::Vec3 VectBluffWindow2{0, 1000, 0};
  static constexpr engine::Vec3 VectZero{0, 0, 0};

  // --- splash and login --------------------------------------------------------------------------
  float splashScreenDisplayDuration = 2.f;
  engine::Text* splashScreenStatusLabel = nullptr;
  engine::GameObject* selectLangButtons = nullptr;  // the login screen's language buttons
  engine::GameObject* guestAvatarParent = nullptr;
  std::vector<UIGuestAvatar> guestAvatars;
  engine::Color guestAvatarSelectedColor = engine::Color::Hex(0xffc83d);
  engine::Color guestAvatarDeselectedColor = engine::Color::Hex(0x2b3a55);
  engine::InputField* guestNameInputField = nullptr;

  // --- main menu ---------------------------------------------------------------------------------
  engine::Text* mainMenuProfileNameLabel = nullptr;
  engine::Text* versionLabel = nullptr;
  engine::Text* mainMenuCoinsLabel = nullptr;
  engine::Text* mainMenuLevelLabel = nullptr;
  engine::Image* mainMenuProfileImage = nullptr;
  engine::Image* mainMenuProfileLevelSlider = nullptr;  // its fill amount is the level's progress
  // share, achievements, store, friends, profile, leaderboard and news: online game mode only
  std::vector<engine::GameObject*> onlineOnlyButtons;
  // The daily reward's button: shown in the online game mode once a wheel is installed.
  engine::GameObject* freeRewardButton = nullptr;

  // --- profile window ----------------------------------------------------------------------------
  engine::Image* profileWindowPlayerProfileSprite = nullptr;
  engine::Text* profileWindowPlayerNameLabel = nullptr;
  engine::Text* profileWindowPlayerLevelLabel = nullptr;
  engine::Text* profileWindowPlayerCoinsLabel = nullptr;
  engine::GameObject* updateProfileButton = nullptr;
  engine::GameObject* profileLoader = nullptr;  // shown until the picture arrives
  engine::GameObject* profileWindowEditNameButton = nullptr;
  engine::Image* profileWindowProfileLevelSlider = nullptr;
  engine::Text* profileWindowGamePlayedStatsLabel = nullptr;
  engine::Text* accountIDLabel = nullptr;
  engine::Text* accountIDCopiedHintText = nullptr;

  // --- update-profile window ---------------------------------------------------------------------
  engine::GameObject* updateGuestAvatarParent = nullptr;  // the scroll view's content
  engine::InputField* updateGuestNameInputField = nullptr;
  std::vector<UIGuestAvatar> updateGuestAvatars;
  engine::ScrollRect* updateAvatarScrollView = nullptr;
  int tmpGuestAvatarIndex = -1;  // the avatar the profile had when the window opened
  int selectedUpdatePlayerProfileIndex = -1;

  // --- news window -------------------------------------------------------------------------------
  engine::Text* titleNewsTitleText = nullptr;
  engine::Text* titleNewsBodyText = nullptr;

  // --- daily reward ------------------------------------------------------------------------------
  DailyRewardWheel* freeRewardManager = nullptr;  // the wheel of DailyRewardWindow

  // --- settings ----------------------------------------------------------------------------------
  engine::GameObject* toggleMusicTickMark = nullptr;
  engine::GameObject* toggleSFXTickMark = nullptr;
  std::array<engine::Text*, kLanguageCodes.size()> langButtonTexts{};  // by LanguageCode
  engine::Color langSelectedColor = engine::Color::Hex(0xffc83d);
  engine::Color langDeselectedColor = engine::Color::White();

  // --- the table choice --------------------------------------------------------------------------
  engine::GameObject* mTitleScreen = nullptr;  // the main menu's panel with the three tables
  engine::GameObject* mTableScreen = nullptr;  // seats and stake of one table
  engine::GameObject* mNotEnoughCoins = nullptr;
  engine::GameObject* mNoInternetFoundScreen = nullptr;
  std::array<engine::Text*, 3> mCoinsTextLabel{};        // by Table
  std::array<engine::Text*, 3> mNumberOfPlayersLabel{};  // by Table
  std::array<engine::GameObject*, 3> mModeTicks{};       // 2, 3, 4 seats
  std::array<engine::Image*, 3> mModeTickImages{};
  int mPlayOnlineNoOfPlayers = kDefaultSeats, mPlayOfflineNoOfPlayers = kDefaultSeats,
      mPrivateTableNoOfPlayers = kDefaultSeats;
  int mPlayOnlineCoins = kDefaultStake, mPlayOfflineCoins = kDefaultStake,
      mPrivateTableCoins = kDefaultStake;
  bool mPlayOnlineFlag = false, mPlayOfflineFlag = false, mPrivateTableFlag = false;
  Mode mMode = Mode::TwoPlayer;

  // --- operations bound to the buttons -----------------------------------------------------------
  void ShowGuestLoginWindow();
  void SubmitUserName();
  void SelectAvatar(int index);
  void ShowLoginScreenButtons(bool addDelayToShowToast);
  void ContinueToMainMenu();

  void OnSetTableSettings() { OpenTablePanel(Table::Online); }
  void OnSetTableSettings1() { OpenTablePanel(Table::Offline); }
  void OnSetTableSettings2() { OpenTablePanel(Table::Private); }
  void On2PlayerMode() { ChooseMode(Mode::TwoPlayer); }
  void On3PlayerMode() { ChooseMode(Mode::ThreePlayer); }
  void On4PlayerMode() { ChooseMode(Mode::FourPlayer); }
  void OnChooseCoins(int coins) { OnTableSettingsSet(coins); }
  void OnTableSettingsSet(int coins);
  void CloseTableSettings();
  void LoadGameScene(int index);
  void NotEnoughCoins() { SlideInNotice(mNotEnoughCoins); }
  void NoInternetFound() { SlideInNotice(mNoInternetFoundScreen); }
  void BackFromNotEnoughCoins() { SlideOutNotice(mNotEnoughCoins); }
  void BackFromNoInternetFound() { SlideOutNotice(mNoInternetFoundScreen); }
  void AddCoinsForTesting(int amount);

  void ShowPlayerProfileWindow();
  void CopyUserID();
  void ShowUpdateProfileWindow();
  void SelectUpdateAvatar(int index);
  void SubmitUpdateUserName();
  void CloseUpdateProfileWindow();

  void ShowSettingsScreen();
  void ToggleMusic();
  void ToggleSFX();
  void ChangeLanguage(LanguageCode code);
  void ShowTermsOfUse();
  void ShowFacebookPage();
  void LogOutFromBackend();
  void Rate();
  void RateNow();
  void ShowMoreGamesWindow();

  void ShowTitleNewsWindow();
  void ShowFreeRewardWindow();
  void ShowRewardAd();
  void ShowGameRulesWindow();
  void ShowHowToPlayWindow();
  void ShowLeaderboardWindow();
  void ShowAchievementsWindow();
  void ShowFriendsWindow();
  void ShowStoreWindow();
  void ShareTheGame();
  void SharePrivateRoomCode();
  // The text shared last (also what went to the clipboard on the desktop).
  const std::string& lastShareText() const { return lastShareText_; }

  void HandleBack() override;
  void InitApp() override;

  // The stored table choices: seats and stake of each table ("Table1NOP" ... "Table3Coins").
  static int StoredSeats(Table table);
  static int StoredStake(Table table);
  // Written with the defaults whenever either value of a pair reads 0.
  static void EnsureStoredTableDefaults();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CloseSplashScreen();
  void OnLogin(bool success);
  void OnBackendSetupComplete(bool success);
  void SetupGuestAvatars();
  void PaintGuestAvatars(int selected);
  void PaintAvatarCells(const std::vector<UIGuestAvatar>& cells, int selected) const;
  void StoreGuestName(const std::string& name);
  void PlayOffline();
  void ShowProfilePicture(engine::Image* picture, engine::GameObject* loader);
  void SetNameLabel(const std::string& name);
  void SetCoinsLabel(int coins);
  void OnPlayerCoinsUpdated(int previous, int current);
  void OnPlayerXPModified();
  void UpdateSelectedLangColor();
  void RefreshCodeSetTexts();
  void TweenLevelSlider(engine::Image* slider, engine::Tween& tween, float target);
  void FillProfileLevel();
  void RebuildUpdateAvatars();
  void UpdateProfile(const std::string& typed);
  void Share(const std::string& text, const std::string& title, const std::string& subject);
  void RefreshTickMarks();
  void HandleTableSettings();
  void OpenTablePanel(Table table);
  void ChooseMode(Mode mode);
  void SlidePanel(engine::GameObject* panel, engine::Vec3 to, std::function<void()> then);
  void SlideInNotice(engine::GameObject* panel);
  void SlideOutNotice(engine::GameObject* panel);
  bool PanelActive(const engine::GameObject* panel) const;
  bool OnlineActionAllowed(bool needsAccount);
  void AskToQuit();

  std::vector<engine::Subscription> subscriptions_;
  engine::Subscription setup_complete_;
  std::vector<engine::Subscription> update_avatar_taps_;
  engine::Subscription language_changed_;
  engine::Tween coins_tween_, level_tween_, panel_tween_, profile_level_tween_, copied_hint_tween_,
      avatar_scroll_tween_;
  std::string lastShareText_;
  int shown_coins_ = 0;
  bool slidingPanel_ = false;
};

}  // namespace bluff
