#pragma once
// The way into an offline table and the game scene's panels around it: the seat count and stake
// choice, the stake taken from the scene's balance and the wallet, the computer seats dressed,
// the seat layout by seat count, the pack dealt. Also the balance labels, the local profile, the
// advert and lucky-draw hooks, the scene start from the title scene's hand-over, and leaving the
// table. It lives on the table's object and drives the table through its public entry points.
//
// The implementation: table_setup.cpp (the scene start, the table choice, the seats) and
// table_setup_profile.cpp (coins, profile, adverts, rewards and the lucky draw).
#include <array>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/table/table_types.h"

namespace bluff {

class GameManager;

// The set-up's own objects. The builder of the set-up panels makes them, fills these in and
// hands them over.
struct TableSetupPanels {
  engine::GameObject* mTableSelection = nullptr;        // the table (stake) choice
  engine::GameObject* mSelectNoOfPlayers = nullptr;     // online seat count
  engine::GameObject* mSelectNoOfPlayers_AI = nullptr;  // offline seat count
  std::array<engine::Image*, 3> mSeatTicks{};           // online seat buttons' ticks, 2 to 4 seats
  std::array<engine::Image*, 3> mSeatTicks_AI{};        // offline ones
  engine::GameObject* mNotEnoughCoinsWindow = nullptr;
  engine::GameObject* mNotEnoughCoinsDialog = nullptr;
  engine::GameObject* mRewardCoinsWindow = nullptr;
  engine::GameObject* mLuckyDrawWindow = nullptr;
  engine::GameObject* mProfileWindow = nullptr;
  engine::GameObject* mNoInternetScreen = nullptr;
  engine::Button* mFreeCoinsButton = nullptr;
  engine::Text* mBetLabel = nullptr;
  std::array<engine::Text*, 3> mCoinLabels{};  // title, game and table panels; [0] the main one
  std::array<engine::GameObject*, 4> mSeatObjects{};  // avatar, name and lives row per position
  engine::GameObject* mFindingMatchScreen = nullptr;
  engine::Text* mFindingMatchLabel = nullptr;  // minutes and seconds spent finding a match
  engine::GameObject* mLeaveMatchmakingWindow = nullptr;
};

class TableSetup : public engine::Behaviour {
 public:
  static constexpr int kQuickStartStake = 50;
  static constexpr int kRewardVideoCoins = 1000;
  static constexpr engine::Vec3 kFourSeatMarkerPlace{190, 87, 0};
  static constexpr const char* kNameKey = "Name";
  static constexpr const char* kPhotoIDKey = "PhotoID";
  static constexpr const char* kPlayDateKey = "PlayDate";
  static constexpr const char* kGuestName = "Guest";
  // The scene loaded to leave the table (the app's first scene).
  static inline thread_local std::string firstSceneName = "BootScene";
  // True while the table is the current panel.
  static inline thread_local bool isGameScreen = false;

  // Goes on from the table's own start (see GameManager::onStarted).
  explicit TableSetup(GameManager& game);
  GameManager& game() const { return mGame; }
  void AttachPanels(const TableSetupPanels& panels) { mPanels = panels; }
  const TableSetupPanels& panels() const { return mPanels; }

  // --- the scene's current panel and its start ---------------------------------------------------
  ScreenID screenID() const { return mScreenID; }
  void SetScreenID(ScreenID screen) { mScreenID = screen; }
  // The registered game scene reads the title scene's hand-over a second after it starts.
  void SetEnterFromHandOver(bool on) { mEnterFromHandOver = on; }
  void ResetScreens();  // scene start: every panel hidden, the hand-over read a second later
  void CloseLoadingScreen();
  void NoInternetFound();
  void ResetGame();  // leaves the table for the app's first scene

  // --- the seat count and the table
  // ----------------------------------------------------------------
  void On2PlayerMode() { ChooseSeats(Mode::TwoPlayer, false); }
  void On3PlayerMode() { ChooseSeats(Mode::ThreePlayer, false); }
  void On4PlayerMode() { ChooseSeats(Mode::FourPlayer, false); }
  void On2PlayerMode_AI() { ChooseSeats(Mode::TwoPlayer, true); }
  void On3PlayerMode_AI() { ChooseSeats(Mode::ThreePlayer, true); }
  void On4PlayerMode_AI() { ChooseSeats(Mode::FourPlayer, true); }
  void OnSelectNumberOfPlayers();
  void OnSelectNoOfPlayers_AI();
  void OnCloseSelectNoOfPlayers();
  void OnSelectTable();
  void OnTableSelected(int stake);
  void AIModeTableSelected();
  void StartGameImmediately_PlayOffline();
  void OnPlayOffline();
  void SetOfflineTableSettings();
  void NotEnoughCoins();
  void CloseNotEnoughCoins();

  // --- a random online table (table_setup_online.cpp) -------------------------------------------
  static constexpr float kCloseRoomAfter = 15.f;
  static constexpr float kSubstitutesAfter = 20.f;
  void OnPlayOnlineMatch();
  void FindingMatchTimer(float dt);
  void TriggerFakeMultiplayer();
  void OnLeaveMatchmakingRequested();  // the leave button: the confirmation
  void OnLeaveMatchmaking();
  void StartGameImmediately_PlayOnline();
  static bool IsConnectedToInternet();
  // "StartMatch" arrived: the screens, the stake and the pot, then the table and pack.
  void StartOnlineMatch(bool isMaster);
  bool mFindingMatch = false;
  float timer = 0;  // seconds spent finding a match
  // The finding-match label: "00:07", "01:12".
  static std::string FindingMatchLabel(float seconds);
  // A substitute record (1 to 3): the name and avatar a computer substitute shows.
  struct SubstituteRecord {
    std::string name;
    int avatar = 0;
  };
  static SubstituteRecord Substitute(int record);
  void ShowPot();  // "Bet: " and the pot

  // --- coins and profile -------------------------------------------------------------------------
  void RefreshCoinLabels();
  void GiftChips(int coins);
  void LoadProfile();
  void SetProfileDetails(int avatarIndex, const std::string& name);
  void LoadLocalInformation();
  void OnEditProfile();
  void OnProfileSet();
  static std::string AvatarSprite(int index);  // an index into the configuration's avatars
  static int AvatarCount();

  // --- adverts, rewards and the lucky draw -------------------------------------------------------
  void OnShowRewardVideo();
  void OnRewardVideoAvailable();
  void OnRewardFailedToLoad();
  void OnRewardedCoins(int coins);
  void DisplayRewardedCoins();
  void CloseRewardedCoins();
  void OnShowInterstitial();
  void OnLuckyDraw();
  void CloseLuckyDraw();

 protected:
  void Update() override;

 private:
  void OnTableStarted();
  void ChooseSeats(Mode mode, bool offline);
  void ShowTable();  // the table is the scene's panel, its back button live
  engine::Routine FillTick(engine::Image* tick);
  void TakeStake(int stake);
  void ApplySeatLayout();
  void DressComputerSeat(int index, int avatar, const std::string& name);

  GameManager& mGame;
  TableSetupPanels mPanels;
  engine::Subscription mTableStarted;
  engine::Subscription mPotChanged;
  ScreenID mScreenID = ScreenID::Game;
  bool mEnterFromHandOver = false;
  bool mPrivateRoom = false;
  int mBetAmount = 0;
  bool mWalletCharged = false;  // the wallet has paid this table's stake
  struct HomePlaces {  // where the builder put each seat and its markers, taken at the first layout
    bool taken = false;
    std::array<engine::Vec3, 4> seats{}, claims{}, passes{};
  } mHomePlaces;
};

}  // namespace bluff
