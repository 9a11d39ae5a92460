#pragma once
// The table controller of the game scene: the view and controller of one match's TableState. It
// turns taps, computer choices and network messages into the table's moves, applies them, and
// animates what they cause; the rules themselves live in game/rules. It also owns the turn timer
// and the scene's coin balance, which the result pays. Who sits where is its TableSeats; the
// objects it drives are the builder's TableScene; the way into a table is TableSetup's.
//
// The implementation is split by concern: game_manager.cpp (lifecycle, the table value,
// selection), _seats (containers, sorting), _turns (deal, turn starts, timer), _lay (laying and
// claiming), _call (calling "Open"), _pass (passes and timeouts), _result (winner and result),
// _ai (the computer seats' moves and their calls), _snapshot (building and applying snapshots),
// _takeover (leaves, substitutes and the lost connection), _rematch (the table made new).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/rules/table_state.h"
#include "game/table/card.h"
#include "game/table/table_network.h"
#include "game/table/table_scene.h"
#include "game/table/table_seats.h"
#include "game/table/table_types.h"

namespace bluff {

// Given to a handler that runs as a queued network job; invoked once when its work is over.
using JobQueueComplete = std::function<void()>;

struct Snapshot;

class GameManager : public engine::Behaviour, public TableSeats, private TableScene {
 public:
  static constexpr float kAICallEndDelay = 1.f;
  static constexpr int kFirstRunCoins = 5000;

  // --- the scene's objects: the builder makes them and hands them over --------------------------
  void AttachScene(const TableScene& scene) { static_cast<TableScene&>(*this) = scene; }
  const TableScene& scene() const { return *this; }
  void SetBackButton(engine::GameObject* button) { mBackButton = button; }  // the HUD's

  // --- collaborators (do-nothing defaults until the online and computer layers plug in) --------
  void SetNetwork(ITableNetwork* network) { mNetwork = network ? network : &NoTableNetwork(); }
  void SetAI(ITableAI* ai) { mAI = ai ? ai : &NoTableAI(); }
  void SetHost(ITableHost* host) { mHost = host ? host : &DefaultTableHost(); }
  ITableNetwork& network() const { return *mNetwork; }
  ITableHost& host() const { return *mHost; }
  void Bind(engine::Button* button, std::function<void()> handler);  // for this table's life
  engine::Event<void()> onStarted;  // the table's own start is done; the set-up goes on from it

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
  std::string mRoundBluffValue() const;  // the round's claim, "" before its first lay
  bool mClaimedThisRound() const { return mTable.rank != rules::kNoRank || !mPendingLay.empty(); }
  int LivesAt(int index) const;  // by position (index = screen position - 1)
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

  // --- hands and selection -----------------------------------------------------------------------
  engine::GameObject* GetCardParent(Turn seat) const;
  engine::GameObject* HandAtPosition(int index) const;
  int GetIndexForTurnIndicator() const { return PositionIndexOf(mCurrentTurn()); }
  int LocalHandSize() const { return static_cast<int>(mPlayer1Hand->childCount()); }
  bool IsFakeAITurn() const {  // with two seats never
    return !Is2PlayerMode() && IsSubstituteAt(GetIndexForTurnIndicator());
  }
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
  // A computer seat's whole lay: the cards and, for a round's first lay, the claim.
  void LayFor(Turn seat, const std::vector<Card*>& cards, const std::string& rank);
  void OnBluff_AI();  // the player's follow-on lay offline: settled with the round's rank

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
  void SelectOpenID_AI(const std::string& rank);      // a substitute's pick online
  void OnOpen_AI(const std::string& rank, int slot);  // a computer's call resolved offline
  void CallDetails_AI();
  void ContinueAITurn();  // a computer takes a seat over in the middle of its turn

  // --- passing and timeouts --------------------------------------------------------------------
  void OnPass();
  void OnPlayerSelectedPass(JobQueueComplete callback = {});
  void HandlePasses(bool isTimeoutFlag);
  void EndRoundForPlayer(Turn seat, JobQueueComplete callback = {});
  void OnTimeOut();

  // --- online match start: the table reset, the players' information, the shared pack ---------
  // The table and pack for a new online match; the master shuffles and shares the pack.
  void StartOnlineMatch(bool isMaster);
  // Another seat's avatar, name and stake arrived (the pot follows the stakes).
  void ShareInformation(Turn seat, int avatar, const std::string& name, int stake, bool fromMaster);
  void MarkAsFakePlayer(Turn seat);  // the master plays that seat
  void CardShuffleSyntax();          // the master's pack as its two texts, shared
  // Deals from the master's pack order; an order that does not read is refused, the callback
  // still runs.
  void LoadCardShuffleSyntax(const std::string& names, const std::string& uids,
                             JobQueueComplete callback = {});
  bool IsPrivateTable() const { return mPrivateTable; }
  void SetPrivateTable(bool on) { mPrivateTable = on; }
  engine::Event<void()> onPotChanged;  // a seat's stake changed: the pot label follows
  // Moves the table has played since the deal, and a change of the table (restored: put on it
  // whole, e.g. from a snapshot), for the clients' digest comparison.
  int movesPlayed() const { return mMovesPlayed; }
  engine::Event<void(bool restored)> onTableChanged;
  // A lay waits for its claim: the seat that laid it, or Turn::Other.
  Turn PendingLaySeat() const { return mPendingLay.empty() ? Turn::Other : mPendingLaySeat; }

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
  engine::Event<void(Turn)> onResultDeclared;  // a result was declared, with the winning seat

  // --- snapshots: a returning client rebuilds its table from the master's ---------------------
  // The local table as a snapshot text (see snapshot_text.h).
  std::string LatestStateData() const;
  // The "LatestState" job: shows the fetch dialog, applies the snapshot, then completes the job.
  // A snapshot that does not parse or does not fit this table is refused and changes nothing.
  void RecievedLatestStateData(const std::string& snapshot, JobQueueComplete callback);
  void FetchingLatestData();  // the fetch dialog, unless the result screen is up
  void FetchedLatestData();

  // --- leaves and takeover ---------------------------------------------------------------------
  // A seat (by its seat name, "Turn1".."Turn4") left the room during the match: a computer
  // substitute takes it over, played by the master client.
  void OnPlayerDisconnected(const std::string& seatName);
  void OnP3Disconnect(const std::string& seatName);
  void OnP4Disconnect(const std::string& seatName);
  void ShowPlayerQuitToast(const std::string& name);  // nothing for an empty name
  void ClosePlayerQuitToast();
  // A private table's host left before the match began: the host's no-host screen.
  void OnPlayerDisconnected_BeforeJoiningProom();
  // The local client lost the room: the disconnected screen.
  void OnDisconnectedFromGame();
  // A connection check finished: the seats that did not answer are taken over.
  void RemovePlayerFromTable(const std::vector<Turn>& answered);
  // This client may have become the master: confirm a lay's unconfirmed claim, and take over a
  // substitute's turn that nobody plays. `playersInRoom` is the room's count after the change.
  void OnMasterClientSwitched(int playersInRoom);
  bool mIsPlayingFakeTurn = false;  // the master already plays the current substitute's turn

  // --- the rematch (game_manager_rematch.cpp; the wishes and screens are TableSetup's) --------
  bool mIsARematch = false;  // the coming match is a rematch: the seats keep names and stakes
  // The table cleared for a new match: lives, flags, markers, windows, cards and queued moves.
  void OnRematchReset();
  // The rematch's connection check is complete: the remote seats that did not answer are played
  // by the computer (none at two seats); nobody else answered: the table plays offline.
  void SetRematchSubstitutes(const std::vector<Turn>& answered);

  // --- the scene's coin balance: the set-up takes the stake from it, the result pays into it ---
  int GetCoins() const { return Coins; }
  void SetCoins(int coins) { Coins = coins; }  // the scene's balance, not stored
  // The scene's coin balance from the stored profile; a first run is granted the starting coins.
  void LoadCoins();

  // === the view's own state of the match ========================================================
  Turn mP1Turn = Turn::Turn1, mP2Turn = Turn::Other, mP3Turn = Turn::Other, mP4Turn = Turn::Other;
  std::vector<Card*> mCardsForRound;     // the local selection
  std::vector<Card*> mShuffleOpenCards;  // the called lay in the call window's order
  GameState mGameState = GameState::YetToPlay;
  bool isLocalTurn = false;
  bool mCorrectBluff = false;
  int mRoundCardCount = 0;
  Turn mPassedTurn = Turn::Other, mTimeoutTurn = Turn::Other, mLastPlayedTurn = Turn::Other,
       mWinnerTurn = Turn::Other;
  bool handledBluffCount = false, handlePassCount = false, handleTimeoutCount = false;
  void ClearMarkerFlags() { handledBluffCount = handlePassCount = handleTimeoutCount = false; }
  float onlineTimer = kTurnTime;
  int mTimerIndex = 0;
  bool mOngoingRound = false;
  bool mCloseToTimeout = false;
  bool mIsInMatch = false;
  bool mEndGame = false;
  int mTimeOuts = 0;
  int Coins = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  // The table: one place applies a move; refusals are logged and change nothing.
  bool Play(const rules::Move& move, rules::Events* events = nullptr);
  std::vector<Card*> CardsOf(const rules::CardList& cards) const;
  void CardsInto(const rules::CardList& cards, std::vector<Card*>& out) const;
  void PutCardsWhereTheTableSays();
  // turns
  engine::Routine StartRoundTimerAfterDelay(JobQueueComplete callback);
  void BeginTurnOf(Turn seat);
  void RoundHandler(float dt);
  // lay
  void SettleLay(int rank, JobQueueComplete callback);
  void WithdrawPendingLay();
  void HandlePassesOf(Turn seat, bool isTimeoutFlag);  // the pass or time-out marker of a seat
  // snapshot
  engine::Routine RecievedLatestState(Snapshot snapshot);
  bool ApplySnapshot(const Snapshot& snapshot);
  void ApplySnapshotView(const Snapshot& snapshot);  // the phase, waiting lay, claim and markers
  engine::Routine HandleLocalGrid();
  void FinishSnapshot();
  // takeover
  void OnSeatLeft(const std::string& seatName);
  bool MakeSubstitute(int index);  // with the leave notice, unless it is one or has lost
  void TakeOverTurn();             // the computer goes on with the current seat's turn
  // call
  bool ResolveCall(bool callerWasRight);
  engine::Routine CloseOpenWindowRoutine(bool callerWasRight, JobQueueComplete callback);
  void ShowEliminations();

  rules::TableState mTable;
  std::vector<Card*> mPendingLay;  // laid, its rank (or its claim message) still to come
  Turn mPendingLaySeat = Turn::Other;
  std::string mPendingClaim;  // a computer's claim for the lay it just sent
  int mPickedUid = -1;        // the card a caller turned over
  mutable std::vector<Card*> mOpenCardsList, mCenterCardsList;
  Turn mCaller = Turn::Other, mCalled = Turn::Other;  // the call under way
  bool mLocalHandHidden = false;
  ITableNetwork* mNetwork = &NoTableNetwork();
  ITableAI* mAI = &NoTableAI();
  ITableHost* mHost = &DefaultTableHost();
  std::vector<engine::Subscription> mTaps;
  bool mResultDeclared = false;
  bool mPrivateTable = false;
  bool mPrivateStakePaid = false;  // a private table's joiner has paid the creator's stake
  int mMovesPlayed = 0;
  JobQueueComplete mOnJobComplete;  // the snapshot job's, while it is applied
  // The last moves played, each with its number and the table it left: a snapshot taken a few
  // moves back (moves on their way to its sender when it wrote it) is caught up from these.
  static constexpr size_t kKeptMoves = 32;
  struct PlayedMove {
    int number = 0;
    rules::Move move;
    rules::TableState after;
  };
  std::array<PlayedMove, kKeptMoves> mPlayedMoves;  // move n in slot n % kKeptMoves
  void KeepMove(const rules::Move& move);
  void ForgetMoves();
  // The moves this table played after its move `number`, if the table it had then is `table`
  // (stakes aside); none when it never had that table or no longer knows.
  std::vector<rules::Move> MovesAfter(int number, const rules::TableState& table) const;
};

}  // namespace bluff
