#pragma once
// The table controller of the game scene: seats, hands, lives, the centre pile, the round's claim,
// the turn and its timer, and the table's windows. Every move enters through the same operations
// whether it comes from the local player's taps, a computer seat or the network.
//
// The implementation is split by concern: game_manager.cpp (lifecycle, windows, selection),
// _seats (positions and containers, sorting), _turns (deal, turn order, timer), _lay (laying and
// claiming), _call (calling "Open"), _pass (passes and timeouts), _result (winner and result),
// _ai (the computer seats' turns and their calls), _setup (the offline table, stakes, coins and
// the scene's panels).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/table/ai_manager.h"
#include "game/table/card.h"
#include "game/table/deck.h"
#include "game/table/open_view_card.h"
#include "game/table/player_bluff.h"
#include "game/table/result_handler.h"
#include "game/table/table_network.h"
#include "game/table/table_types.h"
#include "game/table/table_widgets.h"

namespace bluff {

// Given to a handler that runs as a queued network job; invoked once when its work is over.
using JobQueueComplete = std::function<void()>;

class GameManager : public engine::Behaviour {
 public:
  static constexpr float kPanelTween = 0.5f;
  static constexpr float kPanelOutTween = 1.f;
  static constexpr engine::Vec3 kPanelAbove{0, 1000, 0};
  static constexpr engine::Vec3 kPanelHome{0, 0, 0};
  static constexpr std::array<float, 5> kTiltAngles = {15, -15, 7, -7, 0};
  static constexpr const char* kLifeSprite = "UI/life_heart_full";
  static constexpr const char* kLifeLostSprite = "UI/life_heart_empty";

  // --- collaborators (do-nothing defaults until the online and computer layers plug in) --------
  void SetNetwork(ITableNetwork* network) { mNetwork = network ? network : &NullNetwork(); }
  void SetAI(ITableAI* ai) { mAI = ai ? ai : &NullAI(); }
  void SetHost(ITableHost* host) { mHost = host ? host : &NullHost(); }
  ITableNetwork& network() const { return *mNetwork; }
  // Routes a button's taps to a handler for as long as this table lives.
  void Bind(engine::Button* button, std::function<void()> handler);
  // Hides every window, screen, marker and sign of the table (the scene's start state).
  void HideTableUI();

  // --- the mode --------------------------------------------------------------------------------
  Mode mMode = Mode::TwoPlayer;
  int GetMaxPlayers() const { return bluff::GetMaxPlayers(mMode); }
  bool Is2PlayerMode() const { return mMode == Mode::TwoPlayer; }
  bool Is3PlayerMode() const { return mMode == Mode::ThreePlayer; }
  bool Is4PlayerMode() const { return mMode == Mode::FourPlayer; }
  // Offline against computer seats, no online substitutes: no turn timer.
  bool IsOfflineAI() const { return mIsAIMode && !mFakeMultiplayer; }
  // Moves travel as messages; in computer mode (with or without substitutes) they stay local.
  bool IsOnline() const { return !mIsAIMode; }

  // --- seats and positions (index = screen position - 1) ---------------------------------------
  int PositionIndexOf(Turn seat) const;
  Turn SeatAtPosition(int index) const;
  engine::GameObject* GetCardParent(Turn seat) const;
  engine::GameObject* HandAtPosition(int index) const;
  int GetIndexForTurnIndicator() const { return PositionIndexOf(mCurrentTurn); }
  int& LivesAt(int index);
  int LivesAt(int index) const { return const_cast<GameManager*>(this)->LivesAt(index); }
  bool& OutOfLivesAt(int index);
  bool OutOfLivesAt(int index) const { return const_cast<GameManager*>(this)->OutOfLivesAt(index); }
  bool& PassedAt(int index);
  bool LocalSeatIs(Turn seat) const { return seat == mTurn; }
  int LocalHandSize() const { return static_cast<int>(mPlayer1Hand->childCount()); }

  // --- hands and selection -----------------------------------------------------------------------
  void SortHand();
  void OnSelectCardsForRound(Card* card);
  void OnDeselectCardsForRound(Card* card);
  void ClearSelection();

  // --- deal and turns --------------------------------------------------------------------------
  void StartGame(JobQueueComplete callback = {});
  void OnLocalPlayerTurn();
  void OnRemotePlayerTurn();
  void OnTurnEnd();
  void IncrementTurn();
  void StartRoundTimer();
  void DoCurrentTurnChanges();
  void SetOnlineTimer(float seconds) { onlineTimer = seconds; }  // a received timer

  // --- laying and claiming ---------------------------------------------------------------------
  void OnBluff();
  void OnSelectedBluff(const std::string& rank);
  void OnPlayerSelectedBluff(const std::string& rank, JobQueueComplete callback = {});
  void OnRemoteBluff(const std::string& cards, bool claimed, Turn seat,
                     JobQueueComplete callback = {});
  void HandleBluffCounts(bool isPass);
  static std::string ConvertOpenCardsToString(const std::vector<Card*>& cards);
  // The cards a lay string names, in order; unknown or malformed entries are skipped.
  std::vector<Card*> ParseCardList(const std::string& cards) const;
  void RandomAngle(Card* card);

  // --- calling "Open" --------------------------------------------------------------------------
  void OnOpenBluff();
  void ShowOpenCards(JobQueueComplete callback = {});
  void SelectOpenID(const std::string& rank);
  void ShowSelectID(int slot);
  void OnOpenSlotTapped(int slot);  // one tap on a call-window slot: SelectOpenID, ShowSelectID
  void RemoteOpenIndex(int uid, int cardCount, bool callerWasRight, JobQueueComplete callback = {});
  void OnOpen(bool callerWasRight, JobQueueComplete callback = {});
  void ShowAllCardsInOpenView(JobQueueComplete callback = {});
  void CloseOpenWindow(bool callerWasRight, JobQueueComplete callback = {});
  void ReflectLivesChanges(Turn seat, int lives);
  void ReflectLivesVisualChanges();

  // --- passing and timeouts --------------------------------------------------------------------
  void OnPass();
  void OnPlayerSelectedPass(JobQueueComplete callback = {});
  void HandlePasses(bool isTimeoutFlag);
  void EndRoundForPlayer(Turn seat, JobQueueComplete callback = {});
  void OnTimeOut();

  // --- the end of the game ---------------------------------------------------------------------
  void DeclareLocalPlayerAsWinner(const std::string& text, Turn seat, int seatCount);
  void DeclareRemotePlayerAsWinner(const std::string& text, Turn seat, int seatCount);
  void ShowResultAfterDelay(const std::string& text, Turn seat, int seatCount,
                            JobQueueComplete callback = {});
  void ShowResultAfterDelay2(const std::string& text, Turn seat, int seatCount,
                             JobQueueComplete callback = {});
  void DeclareGameWinner(Turn seat);
  void ShowResult();
  int GetTableCoins() const;
  // The scene's coin balance from the stored profile; a first run is granted the starting coins.
  void LoadCoins();
  int GetCoins() const { return Coins; }
  static constexpr int kFirstRunCoins = 5000;
  static void OnLocalWin();
  static void OnLocalLoss();

  // --- computer seats (game_manager_ai.cpp) ----------------------------------------------------
  static constexpr float kFindHandDelay = 1.f;
  static constexpr float kAICallEndDelay = 1.f;
  AIManager* mAIManager = nullptr;  // set by the scene builder
  // A computer seat is to act: plays it while the match is live and not over.
  void OnAITurn();
  // The player's follow-on lay offline: settled with the round's rank.
  void OnBluff_AI();
  // Offline resolution of a computer's call on the picked slot; the game-end checks follow 1 s
  // later (OnOpen_AI2, _AI3, _AI4 for two, three and four seats).
  void OnOpen_AI(const std::string& rank, int slot);
  void OnOpen_AI2();
  void OnOpen_AI3();
  void OnOpen_AI4();
  // A substitute's pick online: the verdict without the checks of turn and time.
  void SelectOpenID_AI(const std::string& rank);
  void CallDetails_AI();
  // Whether the seat to act is an online computer substitute.
  bool IsFakeAITurn() const;
  // A computer takes a seat over in the middle of its turn.
  void ContinueAITurn();
  void SetAIMode(bool on) { mIsAIMode = on; }
  bool IsAIMode() const { return mIsAIMode; }
  bool IsResultDeclared() const { return mResultDeclared; }
  // Every hand of the mode holds cards (the computer may lay only then).
  bool AllHandsHoldCards() const;
  // Names for computer seats, each drawn uniformly from its own list.
  static std::string GetGirlsName();
  static std::string GetBoysName();
  static std::string GetGirlsName1();

  // --- the offline table, stakes, coins and the scene's panels (game_manager_setup.cpp) ---------
  static constexpr int kQuickStartStake = 50;
  static constexpr int kRewardVideoCoins = 1000;
  static constexpr engine::Vec3 kPanelRight{1000, 0, 0};
  static constexpr engine::Vec3 kFourSeatMarkerPlace{190, 87, 0};
  static constexpr const char* kNameKey = "Name";
  static constexpr const char* kPhotoIDKey = "PhotoID";
  static constexpr const char* kPlayDateKey = "PlayDate";
  static constexpr const char* kGuestName = "Guest";
  // The scene loaded to leave the table (the app's first scene).
  static inline thread_local std::string firstSceneName = "BootScene";
  // True while the table is the current panel.
  static inline thread_local bool isGameScreen = false;
  ScreenID mScreenID = ScreenID::Game;
  // The registered game scene reads the title scene's hand-over a second after it starts.
  bool mEnterFromHandOver = false;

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
  // Scene start: every panel hidden, the hand-over read a second later.
  void ResetScreens();
  void CloseLoadingScreen();
  void NoInternetFound();

  void RefreshCoinLabels();
  void GiftChips(int coins);
  void LoadProfile();
  void SetProfileDetails(int avatarIndex, const std::string& name);
  void LoadLocalInformation();
  void OnEditProfile();
  void OnProfileSet();
  void OnShowRewardVideo();
  void OnRewardVideoAvailable();
  void OnRewardFailedToLoad();
  void OnRewardedCoins(int coins);
  void DisplayRewardedCoins();
  void CloseRewardedCoins();
  void OnShowInterstitial();
  void OnLuckyDraw();
  void CloseLuckyDraw();
  void ResetGame();
  // The avatar picture of an index into the configuration's avatars.
  static std::string AvatarSprite(int index);
  static int AvatarCount();

  // --- windows ---------------------------------------------------------------------------------
  static void ShowWindow(engine::GameObject* window);
  static void HideWindow(engine::GameObject* window);
  // Shows a panel above the screen and slides it home.
  void SlideIn(engine::GameObject* panel, engine::Vec3 from = kPanelAbove);
  // Slides a dialog up out of view over 1 s, then hides `window`.
  void SlideOut(engine::GameObject* dialog, engine::GameObject* window);
  void HideAllMarkers();
  void ClearMarkerFlags() { handledBluffCount = handlePassCount = handleTimeoutCount = false; }
  void SetRoundLabel(const std::string& text) {
    if (mRoundLabel) mRoundLabel->text = text;
  }
  void SetInfoLine(const std::string& text) {
    if (mBluffInfoLabel) mBluffInfoLabel->text = text;
  }

  // === scene references (set by the scene builder) =============================================
  Deck* mDeck = nullptr;
  engine::GameObject* mPlayer1Hand = nullptr;  // local, bottom
  engine::GameObject* mPlayer2Hand = nullptr;  // left
  engine::GameObject* mPlayer3Hand = nullptr;  // top
  engine::GameObject* mPlayer4Hand = nullptr;  // right
  engine::GameObject* mCenterPile = nullptr;
  engine::GameObject* mGameScreen = nullptr;

  engine::GameObject* mLocalActionButtons = nullptr;
  engine::GameObject* mLayButton = nullptr;
  engine::GameObject* mPassButton = nullptr;
  engine::GameObject* mCallButton = nullptr;

  std::array<engine::GameObject*, 4> mTurnIndicators{};  // local timer, remote timers 1 to 3
  std::array<engine::Image*, 4> mPlayerTimersImage{};
  std::array<PlayerBluff*, 4> mPlayerBluffs{};
  std::array<PlayerBluff*, 4> mPlayerPasses{};
  std::array<engine::CanvasGroup*, 4> mPlayerCanvasGroup{};
  std::array<engine::Image*, 3> mLocalLivesImage{};
  std::array<engine::Image*, 3> mRemoteLivesImage{};
  std::array<engine::Image*, 3> mRemoteLivesImage2{};
  std::array<engine::Image*, 3> mRemoteLivesImage3{};
  std::array<engine::Image*, 4> mProfileSprites{};
  std::array<engine::Text*, 4> mProfileNames{};
  std::array<int, 4> mProfileBetCoins{};
  std::array<engine::Text*, 4> mHandCountLabels{};
  engine::Text* mRoundLabel = nullptr;

  engine::GameObject* mBluffWindow = nullptr;  // the rank picker
  engine::GameObject* mBluffWindowDialog = nullptr;
  engine::GameObject* mOpenWindow = nullptr;  // the call window
  engine::GameObject* mOpenWindowDialog = nullptr;
  std::array<OpenViewCard*, 6> mCardsInOpenView{};
  engine::GameObject* mCallerBustedBadge = nullptr;
  engine::GameObject* mCallerWonBadge = nullptr;
  engine::GameObject* mBlufferBustedBadge = nullptr;
  engine::GameObject* mBlufferWonBadge = nullptr;
  engine::Text* mBluffInfoLabel = nullptr;
  engine::Image* mBlufferPicture = nullptr;
  engine::Text* mBlufferName = nullptr;
  engine::Image* mCallerPicture = nullptr;
  engine::Text* mCallerName = nullptr;

  engine::GameObject* mPassObject = nullptr;     // the "pass" sign
  engine::GameObject* mTimeoutObject = nullptr;  // the "timeout" sign
  engine::GameObject* mSelectOneCardWindow = nullptr;
  engine::GameObject* mSixCardLimitWindow = nullptr;
  engine::GameObject* mWaitingForNextGame = nullptr;
  engine::GameObject* mResultScreen = nullptr;
  engine::GameObject* mRematchWaitScreen = nullptr;
  engine::GameObject* mBackButton = nullptr;
  // the set-up panels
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
  std::array<ResultHandler*, 4> mResultRows{};
  StatsHandler* mStatsHandler = nullptr;

  // === match state ==============================================================================
  Turn mTurn = Turn::Turn1;         // the local seat
  Turn mCurrentTurn = Turn::Turn1;  // the seat to act
  Turn mP1Turn = Turn::Turn1, mP2Turn = Turn::Other, mP3Turn = Turn::Other, mP4Turn = Turn::Other;

  int mLocalLives = kLivesPerSeat, mRemoteLives = kLivesPerSeat, mRemoteLives2 = kLivesPerSeat,
      mRemoteLives3 = kLivesPerSeat;
  bool P1OutOfLives = false, P2OutOfLives = false, P3OutOfLives = false, P4OutOfLives = false;
  bool mP2LostGame = false, mP3LostGame = false, mP4LostGame = false;
  bool mPlayer1Passed = false, mPlayer2Passed = false, mPlayer3Passed = false,
       mPlayer4Passed = false;
  bool m2ndPlayerAI = false, m3rdPlayerAI = false, m4thPlayerAI = false;

  std::vector<Card*> mCenterCards;
  std::vector<Card*> mOpenCards;
  std::vector<Card*>& mShuffleOpenCards = mOpenCards;  // the same list, in call-window order
  Turn mOpenCardsTurn = Turn::Other;
  std::vector<Card*> mCardsForRound;
  std::string mRoundBluffValue;
  bool mClaimedThisRound = false;
  bool mCorrectBluff = false;
  int mRoundCardCount = 0;
  Turn mPassedTurn = Turn::Other, mTimeoutTurn = Turn::Other, mLastPlayedTurn = Turn::Other,
       mWinnerTurn = Turn::Other;
  GameState mGameState = GameState::YetToPlay;
  bool isLocalTurn = false;
  bool handledBluffCount = false, handlePassCount = false, handleTimeoutCount = false;

  float onlineTimer = kTurnTime;
  int mTimerIndex = 0;
  bool mOngoingRound = false;
  bool mCloseToTimeout = false;
  bool mIsInMatch = false;
  bool mEndGame = false;
  int mTimeOuts = 0;
  bool mIsAIMode = true;
  bool mFakeMultiplayer = false;
  bool mPrivateRoom = false;

  int mTableChipsBet = 0;
  int mBetAmount = 0;
  int Coins = 0;

  // Raised when a result is declared, with the winning seat.
  engine::Event<void(Turn)> onResultDeclared;

 protected:
  void Start() override;
  void Update() override;

 private:
  static ITableNetwork& NullNetwork();
  static ITableAI& NullAI();
  static ITableHost& NullHost();

  // turns
  engine::Routine StartRoundTimerAfterDelay(JobQueueComplete callback);
  void BeginTurnOf(Turn seat);
  bool OpponentHandsAllNonEmpty() const;
  void ShowOnlyTurnIndicator(int index);
  void RoundHandler(float dt);
  // lay
  void MoveLayIntoCentre(bool faceDownTiltAndBack);
  void ClearAllPassFlags();
  // computer seats
  engine::Routine OnPlayAITurn(Turn seat);
  // call
  void ApplyCallVerdict(bool callerWasRight);
  void CallDetails();
  void ShowCallers();
  void FillOpenView(bool faceDown);
  void ShowVerdictBadges(bool callerWasRight);
  engine::Routine RevealAll(JobQueueComplete callback);
  engine::Routine CloseOpenWindowRoutine(bool callerWasRight, JobQueueComplete callback);
  void RedrawLivesRow(int index);
  void DiscardPile();
  void MovePileTo(engine::GameObject* container, bool faceUp);
  void EliminateLocalPlayer();
  bool CheckGameEndAfterCall();
  // pass
  void PlaySign(engine::GameObject* sign, Turn seat);
  bool RoundEndsOnPasses();
  void WithdrawUnsettledLay();
  // set-up
  void ChooseSeats(Mode mode, bool offline);
  engine::Routine FillTick(engine::Image* tick);
  void TakeStake(int stake);
  void ApplySeatLayout();
  void DressComputerSeat(int index, int avatar, const std::string& name);
  void SlideOutThen(engine::GameObject* panel, float seconds, std::function<void()> then);
  struct HomePlaces {
    bool taken = false;
    std::array<engine::Vec3, 4> seats{}, claims{}, passes{};
  } mHomePlaces;
  bool mWalletCharged = false;
  // result
  engine::Routine DeclareAfterDelay(Turn seat, bool local, JobQueueComplete callback);
  void FillRow(int index, bool winner, int pot);
  std::string PictureAt(int index) const;
  std::string NameAt(int index) const;

  ITableNetwork* mNetwork = &NullNetwork();
  ITableAI* mAI = &NullAI();
  ITableHost* mHost = &NullHost();
  std::vector<engine::Subscription> mTaps;
  bool mResultDeclared = false;
};

}  // namespace bluff
