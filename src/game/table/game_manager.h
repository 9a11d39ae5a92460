#pragma once
// The table controller of the game scene: the view and controller of one match's TableState. It
// turns taps, computer choices and network messages into the table's moves, applies them, and
// animates what they cause; the rules themselves live in game/rules. It also owns the turn timer
// and the table's windows and set-up panels.
//
// The implementation is split by concern: game_manager.cpp (lifecycle, the table value, windows,
// selection), _seats (positions and containers, sorting), _turns (deal, turn starts, timer),
// _lay (laying and claiming), _call (calling "Open"), _pass (passes and timeouts), _result
// (winner and result), _ai (the computer seats' turns and their calls), _setup (the offline
// table, stakes, coins and the scene's panels).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/rules/table_state.h"
#include "game/table/ai_manager.h"
#include "game/table/card.h"
#include "game/table/table_network.h"
#include "game/table/table_scene.h"
#include "game/table/table_types.h"

namespace bluff {

// Given to a handler that runs as a queued network job; invoked once when its work is over.
using JobQueueComplete = std::function<void()>;

class GameManager : public engine::Behaviour, public TableScene {
 public:
  static constexpr float kPanelTween = 0.5f;
  static constexpr float kPanelOutTween = 1.f;
  static constexpr engine::Vec3 kPanelAbove{0, 1000, 0};
  static constexpr engine::Vec3 kPanelHome{0, 0, 0};
  static constexpr engine::Vec3 kPanelRight{1000, 0, 0};
  static constexpr std::array<float, 5> kTiltAngles = {15, -15, 7, -7, 0};
  static constexpr const char* kLifeSprite = "UI/life_heart_full";
  static constexpr const char* kLifeLostSprite = "UI/life_heart_empty";
  static constexpr float kFindHandDelay = 1.f;
  static constexpr float kAICallEndDelay = 1.f;
  static constexpr int kFirstRunCoins = 5000;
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

  // --- collaborators (do-nothing defaults until the online and computer layers plug in) --------
  void SetNetwork(ITableNetwork* network) { mNetwork = network ? network : &NullNetwork(); }
  void SetAI(ITableAI* ai) { mAI = ai ? ai : &NullAI(); }
  void SetHost(ITableHost* host) { mHost = host ? host : &NullHost(); }
  ITableNetwork& network() const { return *mNetwork; }
  void Bind(engine::Button* button, std::function<void()> handler);  // for this table's life
  void HideTableUI();  // every window, screen, marker and sign hidden: the scene's start state

  // --- the match as the rules see it -------------------------------------------------------------
  const rules::TableState& table() const { return mTable; }
  // Puts a whole position on the table (a snapshot, a test): the cards go where it says.
  void RestoreTable(const rules::TableState& table);
  Turn mCurrentTurn() const { return ToTurn(mTable.turn); }
  Turn mOpenCardsTurn() const;
  // The recent lay (one still to settle first) and the pile (with it), as card objects. The
  // lists are rebuilt in place at each call, so two calls in one expression share one list.
  const std::vector<Card*>& mOpenCards() const;
  const std::vector<Card*>& mCenterCards() const;
  std::string mRoundBluffValue() const;     // the round's claim, "" before its first lay
  bool mClaimedThisRound() const { return mTable.rank != rules::kNoRank || !mPendingLay.empty(); }
  int LivesAt(int index) const;
  bool OutOfLivesAt(int index) const;
  bool PassedAt(int index) const;
  int mLocalLives() const { return LivesAt(0); }
  int mRemoteLives() const { return LivesAt(1); }
  int mRemoteLives2() const { return LivesAt(2); }
  int mRemoteLives3() const { return LivesAt(3); }
  bool P1OutOfLives() const { return OutOfLivesAt(0); }
  bool P2OutOfLives() const { return OutOfLivesAt(1); }
  bool P3OutOfLives() const { return OutOfLivesAt(2); }
  bool P4OutOfLives() const { return OutOfLivesAt(3); }

  // --- mode, seats and positions (index = screen position - 1) ---------------------------------
  Mode mode() const { return mMode; }
  void SetMode(Mode mode) { mMode = mode; }
  int GetMaxPlayers() const { return bluff::GetMaxPlayers(mMode); }
  bool Is2PlayerMode() const { return mMode == Mode::TwoPlayer; }
  bool Is3PlayerMode() const { return mMode == Mode::ThreePlayer; }
  bool Is4PlayerMode() const { return mMode == Mode::FourPlayer; }
  bool IsOfflineAI() const { return mIsAIMode && !mFakeMultiplayer; }  // no turn timer
  bool IsOnline() const { return !mIsAIMode; }  // moves travel as messages
  void SetAIMode(bool on) { mIsAIMode = on; }
  bool IsAIMode() const { return mIsAIMode; }
  void SetFakeMultiplayer(bool on) { mFakeMultiplayer = on; }
  Turn localSeat() const { return mTurn; }
  void SetLocalSeat(Turn seat) { mTurn = seat; }
  int PositionIndexOf(Turn seat) const;
  Turn SeatAtPosition(int index) const;
  engine::GameObject* GetCardParent(Turn seat) const;
  engine::GameObject* HandAtPosition(int index) const;
  int GetIndexForTurnIndicator() const { return PositionIndexOf(mCurrentTurn()); }
  bool LocalSeatIs(Turn seat) const { return seat == mTurn; }
  int LocalHandSize() const { return static_cast<int>(mPlayer1Hand->childCount()); }
  // Online computer substitutes, by position (2 to 4: index 1 to 3).
  void SetSubstitute(int index, bool on);
  bool IsSubstituteAt(int index) const;
  bool IsFakeAITurn() const {  // with two seats never
    return !Is2PlayerMode() && IsSubstituteAt(GetIndexForTurnIndicator());
  }

  // --- hands and selection -----------------------------------------------------------------------
  void SortHand();
  void OnSelectCardsForRound(Card* card);
  void OnDeselectCardsForRound(Card* card);
  void ClearSelection();
  Card* CardOf(int uid) const;

  // --- deal and turns --------------------------------------------------------------------------
  void StartGame(JobQueueComplete callback = {});
  void OnLocalPlayerTurn();
  void OnRemotePlayerTurn();
  void OnTurnEnd();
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
  std::vector<Card*> ParseCardList(const std::string& cards) const;  // malformed entries skipped
  void RandomAngle(Card* card);
  // A computer seat's whole lay: the cards and, for a round's first lay, the claim.
  void LayFor(Turn seat, const std::vector<Card*>& cards, const std::string& rank);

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
  // A computer caller turns the card in `slot` over.
  void PickFor(int slot);
  void SelectOpenID_AI(const std::string& rank);  // a substitute's pick online
  void OnOpen_AI(const std::string& rank, int slot);  // a computer's call resolved offline
  void CallDetails_AI();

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
  bool IsResultDeclared() const { return mResultDeclared; }
  int GetTableCoins() const;
  static void OnLocalWin();
  static void OnLocalLoss();

  // --- computer seats (game_manager_ai.cpp) ----------------------------------------------------
  void OnAITurn();  // a computer seat is to act: plays it while the match is live
  void OnBluff_AI();  // the player's follow-on lay offline: settled with the round's rank
  void ContinueAITurn();  // a computer takes a seat over in the middle of its turn
  // Names for computer seats, each drawn uniformly from its own list.
  static std::string GetGirlsName();
  static std::string GetBoysName();
  static std::string GetGirlsName1();

  // --- the offline table, stakes, coins and the scene's panels (game_manager_setup.cpp) ---------
  ScreenID mScreenID = ScreenID::Game;
  // The registered game scene reads the title scene's hand-over a second after it starts.
  bool mEnterFromHandOver = false;
  bool mPrivateRoom = false;
  int Coins = 0;
  int GetCoins() const { return Coins; }
  void SetCoins(int coins) { Coins = coins; }  // the scene's balance, not stored
  // The scene's coin balance from the stored profile; a first run is granted the starting coins.
  void LoadCoins();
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
  void ResetScreens();  // scene start: every panel hidden, the hand-over read a second later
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
  static std::string AvatarSprite(int index);  // an index into the configuration's avatars
  static int AvatarCount();

  // --- windows ---------------------------------------------------------------------------------
  static void ShowWindow(engine::GameObject* window);
  static void HideWindow(engine::GameObject* window);
  void SlideIn(engine::GameObject* panel, engine::Vec3 from = kPanelAbove);
  void SlideOut(engine::GameObject* dialog, engine::GameObject* window);  // up over 1 s, hidden
  void HideAllMarkers();
  void ClearMarkerFlags() { handledBluffCount = handlePassCount = handleTimeoutCount = false; }
  void SetRoundLabel(const std::string& text);
  void SetInfoLine(const std::string& text);

  // === the view's own state of the match ========================================================
  Turn mP1Turn = Turn::Turn1, mP2Turn = Turn::Other, mP3Turn = Turn::Other, mP4Turn = Turn::Other;
  std::vector<Card*> mCardsForRound;      // the local selection
  std::vector<Card*> mShuffleOpenCards;   // the called lay in the call window's order
  GameState mGameState = GameState::YetToPlay;
  bool isLocalTurn = false;
  bool mCorrectBluff = false;
  int mRoundCardCount = 0;
  Turn mPassedTurn = Turn::Other, mTimeoutTurn = Turn::Other, mLastPlayedTurn = Turn::Other,
       mWinnerTurn = Turn::Other;
  bool handledBluffCount = false, handlePassCount = false, handleTimeoutCount = false;
  float onlineTimer = kTurnTime;
  int mTimerIndex = 0;
  bool mOngoingRound = false;
  bool mCloseToTimeout = false;
  bool mIsInMatch = false;
  bool mEndGame = false;
  int mTimeOuts = 0;
  int mTableChipsBet = 0;
  int mBetAmount = 0;
  std::array<int, 4> mProfileBetCoins{};
  // The stake of the seat at a position (index 0: the local seat's, mTableChipsBet).
  void SetSeatStake(int index, int coins);

  engine::Event<void(Turn)> onResultDeclared;  // a result was declared, with the winning seat

 protected:
  void Start() override;
  void Update() override;

 private:
  static ITableNetwork& NullNetwork();
  static ITableAI& NullAI();
  static ITableHost& NullHost();

  // The table: one place applies a move; refusals are logged and change nothing.
  bool Play(const rules::Move& move, rules::Events* events = nullptr);
  std::vector<Card*> CardsOf(const rules::CardList& cards) const;
  void CardsInto(const rules::CardList& cards, std::vector<Card*>& out) const;
  void PutCardsWhereTheTableSays();
  // turns
  engine::Routine StartRoundTimerAfterDelay(JobQueueComplete callback);
  void BeginTurnOf(Turn seat);
  void ShowOnlyTurnIndicator(int index);
  void RoundHandler(float dt);
  // lay
  void SettleLay(int rank, JobQueueComplete callback);
  void WithdrawPendingLay();
  // computer seats
  engine::Routine OnPlayAITurn(Turn seat);
  void AfterComputerCall();
  // call
  bool ResolveCall(bool callerWasRight);
  int CardForVerdict(bool callerWasRight) const;
  void CallDetails();
  void ShowCallers();
  void FillOpenView(bool faceDown);
  void ShowVerdictBadges(bool callerWasRight);
  void DisableSlots();
  engine::Routine RevealAll(JobQueueComplete callback);
  engine::Routine CloseOpenWindowRoutine(bool callerWasRight, JobQueueComplete callback);
  void RedrawLivesRow(int index);
  void MoveCardsTo(const std::vector<Card*>& cards, engine::GameObject* container, bool faceUp);
  void ShowEliminations();
  bool CheckGameEndAfterCall();
  // pass
  void PlaySign(engine::GameObject* sign, Turn seat);
  void ShowRoundDiscarded(const std::vector<Card*>& pile);
  // result
  engine::Routine DeclareAfterDelay(Turn seat, bool local, JobQueueComplete callback);
  void FillRow(int index, bool winner, int pot);
  std::string PictureAt(int index) const;
  std::string NameAt(int index) const;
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

  rules::TableState mTable;
  std::vector<Card*> mPendingLay;  // laid, its rank (or its claim message) still to come
  Turn mPendingLaySeat = Turn::Other;
  std::string mPendingClaim;       // a computer's claim for the lay it just sent
  int mPickedUid = -1;
  mutable std::vector<Card*> mOpenCardsList, mCenterCardsList;             // the card a caller turned over
  Turn mCaller = Turn::Other, mCalled = Turn::Other;  // the call under way
  bool mLocalHandHidden = false;
  Turn mTurn = Turn::Turn1;  // the local seat
  Mode mMode = Mode::TwoPlayer;
  bool mIsAIMode = true;
  bool mFakeMultiplayer = false;
  std::array<bool, 4> mSubstitutes{};
  ITableNetwork* mNetwork = &NullNetwork();
  ITableAI* mAI = &NullAI();
  ITableHost* mHost = &NullHost();
  std::vector<engine::Subscription> mTaps;
  bool mResultDeclared = false;
};

}  // namespace bluff
