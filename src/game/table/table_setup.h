#pragma once
// The way into an offline table and the game scene's panels around it: the seat count and stake
// choice, the stake taken from the scene's balance and the wallet, the computer seats dressed,
// the seat layout by seat count, the pack dealt. Also the balance labels, the local profile, the
// advert and lucky-draw hooks, the scene start from the title scene's hand-over, and leaving the
// table. It lives on the table's object and drives the table through its public entry points.
//
// The implementation: table_setup.cpp (the scene start, the table choice, the seats),
// table_setup_online.cpp and _private.cpp (the ways into an online table), _rematch.cpp (the
// result's countdown, the wishes, the waiting screen) and table_setup_profile.cpp (coins,
// profile, adverts, rewards and the lucky draw).
#include <array>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/table/table_network.h"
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
  // A private table's screens.
  engine::GameObject* mCreateOrJoinScreen = nullptr;
  engine::GameObject* mCreatingRoomScreen = nullptr;  // creating or joining: one screen
  engine::Text* mCreateOrJoiningLabel = nullptr;      // "Creating Room" or "Joining Room"
  engine::Text* mJoiningRoomDetail = nullptr;         // the code and who is there yet
  engine::GameObject* mRoomCreatedScreen = nullptr;
  engine::Text* mRoomCodeLabel = nullptr;
  engine::Text* mRoomSeatsLabel = nullptr;
  engine::GameObject* mJoinRoomScreen = nullptr;
  engine::InputField* mJoinRoomInputField = nullptr;
  engine::Button* mJoinButton = nullptr;
  engine::GameObject* mCreateOrJoinFailedScreen = nullptr;
  engine::Text* mCreateOrJoinFailed = nullptr;  // the failure's title
  engine::Text* mCreateOrJoinFailedDetail = nullptr;
  engine::GameObject* mNoHostScreen = nullptr;
  engine::GameObject* mShareToast = nullptr;
  engine::Text* mShareToastText = nullptr;
  // The rematch: the result screen's countdown, the waiting screen (the table's
  // mRematchWaitScreen) with its clock, the stop-waiting confirmation, and the exit of a player
  // whose coins no longer cover the stake.
  engine::Text* mRematchTimerLabel = nullptr;
  engine::Text* mRematchWaitClock = nullptr;
  engine::GameObject* mStopWaitingWindow = nullptr;
  engine::GameObject* mNotEnoughCoinsForRematchScreen = nullptr;
};

// It is also the table's host until a HUD wraps it (ITableHost): the scene's current panel, the
// result screen, the lost connection and the host gone, as its panels see them.
class TableSetup : public engine::Behaviour, public ITableHost {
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
  void AttachPanels(const TableSetupPanels& panels);
  const TableSetupPanels& panels() const { return mPanels; }

  // --- the scene's current panel and its start ---------------------------------------------------
  ScreenID screenID() const { return mScreenID; }
  void SetScreenID(ScreenID screen) { mScreenID = screen; }
  // ITableHost: the table reports the screens it opens.
  ScreenID CurrentScreen() const override { return mScreenID; }
  void OnResultScreen() override;
  void ShowDisconnectedScreen() override;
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
  void OnCloseLeaveMatchmaking();      // the confirmation's stay button: matchmaking goes on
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

  // --- a private table (table_setup_private.cpp) -----------------------------------------------
  // Why creating or joining a private table failed; each has its own line on the failure screen.
  enum class PrivateRoomFailure {
    CreateRefused,  // the service would not open the room (also: no free code found)
    UnknownCode,    // no room has this code (or it is not a private table)
    RoomFull,
    TableStarted,  // the room is closed: its match has begun
    Unreachable,   // the room service cannot be reached, or the connection dropped
  };
  static constexpr int kCodeAttempts = 20;  // codes drawn before creating gives up
  static constexpr float kToastSeconds = 2.5f;
  void OnPrivateTable();       // the create-or-join screen
  void OnCreatPrivateRoom();   // its create button: the table choice (seats and stake)
  void OnCreatePrivateRoom();  // the table chosen: a fresh code, then the room service
  void OnJoinPrivateRoom();    // its join button: the code field
  void OnJoin();               // the code field's join button
  void OnJoinCodeEdited();     // the join button is live exactly while the field holds a code
  void NewRoomCode();          // the creator's code is taken: another one
  void OnRoomCreated();        // the creator is in its room: the code is shown
  void OnJoinedPrivateRoom();  // a joiner is in the room: it waits on the joining screen
  void ShowRoomSeats(int here, int seats);
  void OnFailedToCreateRoom(PrivateRoomFailure why);
  void OnFailedToJoinRoom(PrivateRoomFailure why);
  static std::string FailureTitle(PrivateRoomFailure why);
  static std::string FailureDetail(PrivateRoomFailure why);
  void ShareCode();
  void ShowToast(const std::string& text);
  void NoHostFound() override;  // the creator left before the table filled
  // The back steps of the private-table screens.
  void OnBackFromTableSettings();
  void OnBackFromCreateOrJoin();
  void OnBackFromRoomCreated();
  void OnBackFromJoinRoom();
  bool IsPrivateRoom() const { return mPrivateRoom; }
  // A start straight into creating or joining (the app's --private flag): taken once, by the
  // create-or-join screen.
  enum class PrivateEntry { None, Create, Join };
  static inline thread_local PrivateEntry privateEntry = PrivateEntry::None;
  static inline thread_local std::string privateEntryCode;
  // With Create: the hand-over's seat count and stake are the table's; no table choice.
  static inline thread_local bool privateEntryTableChosen = false;
  // The room is entered and the table waits to fill (a private table has no matchmaking timer).
  bool IsWaitingForPlayers() const { return mFindingMatch || mPrivateWaiting; }
  bool mCreateMode = false;  // this client creates the private room (false: joins one)
  int mRoomData = 0;         // the room code; its decimal text is the room's name
  bool mPrivateWaiting = false;
  std::string mLastShareText;  // what the share button shared last

  // --- the rematch (table_setup_rematch.cpp) ---------------------------------------------------
  static constexpr float kRematchCountdown = 15.f;
  static constexpr float kRematchWaitLimit = 20.f;
  static constexpr const char* kRematchCountdownText = "New match starts in ";
  // Where this client is on the way from a result to its rematch.
  enum class RematchStage {
    None,     // a match is on (or none was played)
    Offered,  // the result screen counts down
    Waiting,  // this seat's wish is sent; the others' are collected
    Agreed,   // the table is reset; the match starts with the master's word
  };
  RematchStage rematchStage() const { return mRematchStage; }
  bool IsRematchUnderWay() const { return mRematchStage != RematchStage::None; }
  void OnRematchOffered();  // the countdown began
  void OnRematch();         // the countdown ended: play again (offline) or send the wish
  // A seat's wish arrived; when every seat of the table wants the rematch, it is agreed.
  void OnRematchWanted(Turn seat);
  bool WantsRematchAt(int index) const { return mWantsRematch[static_cast<size_t>(index)]; }
  void OnOnlineRematch();  // agreed: the table reset, the master starts the match
  void PrepareRematch();   // this client's side of an agreed rematch: screens away, table reset
  // The master started the rematch without the missing wishes: the table is an online one with
  // substitutes from now on, not a private table any more.
  void OnRematchFallback();
  void OnRematchWaitTimedOut();  // 20 s on the waiting screen
  void RematchLoadAI();          // alone in the room: the rematch against the computer, offline
  bool CoinsCoverRematch() const;
  void NotEnoughCoinsForRematch();
  void CloseWaitingForRematch();    // the back key on the waiting screen: the confirmation
  void OnCloseWaitingForRematch();  // the confirmation's leave button: away from the table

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
  void OnDestroy() override;

 private:
  void OnTableStarted();
  void ChooseSeats(Mode mode, bool offline);
  void ShowTable();  // the table is the scene's panel, its back button live
  engine::Routine FillTick(engine::Image* tick);
  void TakeStake(int stake);
  void ApplySeatLayout();
  void DressComputerSeat(int index, int avatar, const std::string& name);
  void ShowFailureText(PrivateRoomFailure why);

  GameManager& mGame;
  TableSetupPanels mPanels;
  engine::Subscription mTableStarted;
  engine::Subscription mPotChanged;
  engine::Subscription mCodeEdited, mCodeEditEnded;
  ScreenID mScreenID = ScreenID::Game;
  bool mEnterFromHandOver = false;
  bool mPrivateRoom = false;
  int mBetAmount = 0;
  bool mWalletCharged = false;  // the wallet has paid this table's stake
  RematchStage mRematchStage = RematchStage::None;
  std::array<bool, 4> mWantsRematch{};  // by position: P1WantsRematch to P4WantsRematch
  struct HomePlaces {  // where the builder put each seat and its markers, taken at the first layout
    bool taken = false;
    std::array<engine::Vec3, 4> seats{}, claims{}, passes{};
  } mHomePlaces;
};

}  // namespace bluff
