// Snapshots: the local table as a snapshot text for a returning client, and a received snapshot
// applied as a timed sequence behind the fetch dialog. The snapshot's fields drive the view; its
// "Table" field, when there is one, is the table itself.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "game/table/game_manager.h"
#include "game/table/snapshot_text.h"
#include "game/table/table_panels.h"

namespace bluff {
namespace {

constexpr float kSnapshotApplyDelay = 1.f;

// The cards in the order they lie in the container, then any it does not hold.
rules::CardList InContainerOrder(const rules::CardList& cards,
                                 const engine::GameObject* container) {
  rules::CardList ordered;
  if (container)
    for (size_t i = 0; i < container->childCount(); ++i)
      if (auto* card = container->GetChild(i)->GetComponent<Card>();
          card && cards.contains(card->mUID))
        ordered.push_back(static_cast<rules::CardId>(card->mUID));
  for (rules::CardId id : cards)
    if (!ordered.contains(id)) ordered.push_back(id);
  return ordered;
}

rules::CardList UidsOf(const std::vector<Card*>& cards) {
  rules::CardList uids;
  for (const Card* card : cards) uids.push_back(static_cast<rules::CardId>(card->mUID));
  return uids;
}

}  // namespace

std::string GameManager::LatestStateData() const {
  Snapshot s;
  s.sender = mTurn;
  s.currentTurn = mCurrentTurn();
  s.openCardsTurn = mOpenCardsTurn();
  const int maxTimer = static_cast<int>(kTurnTime);
  s.timer = std::clamp(static_cast<int>(onlineTimer), -maxTimer, maxTimer);  // toward zero
  // The sender's positions fill the hand fields its seat count uses, in order.
  int field = 4;
  for (int index = 0; index < GetMaxPlayers(); ++index, ++field) {
    while (!HandFieldUsed(field, GetMaxPlayers())) ++field;
    const Turn seat = SeatAtPosition(index);
    s.hands[static_cast<size_t>(field - 4)] = SnapshotHand{
        InContainerOrder(mTable.hands[static_cast<size_t>(ToInt(seat))], HandAtPosition(index)),
        seat, LivesAt(index)};
  }
  s.center = UidsOf(mCenterCards());
  s.open = UidsOf(mOpenCards());
  rules::CardList deck = mTable.stock;
  deck.append(mTable.discard);
  s.deck = InContainerOrder(deck, mDeck ? mDeck->gameObject() : nullptr);
  s.gameState = mGameState;
  s.roundBluffValue = mRoundBluffValue();
  s.handleBluffs = handledBluffCount;
  s.handlePasses = handlePassCount;
  s.passedTurn = mPassedTurn;
  s.handleTimeouts = handleTimeoutCount;
  s.timeoutTurn = mTimeoutTurn;
  s.table = mTable;
  return FormatSnapshot(s);
}

void GameManager::RecievedLatestStateData(const std::string& snapshot, JobQueueComplete callback) {
  std::string why;
  std::optional<Snapshot> parsed = ParseSnapshot(snapshot, GetMaxPlayers(), &why);
  if (!parsed) {
    spdlog::warn("table: a snapshot was refused: {}", why);
    if (callback) callback();
    return;
  }
  FetchingLatestData();
  if (mOnJobComplete) FinishSnapshot();  // one job at a time; a stray earlier one completes now
  mOnJobComplete = std::move(callback);
  if (!StartRoutine(RecievedLatestState(std::move(*parsed)))) FinishSnapshot();
}

engine::Routine GameManager::RecievedLatestState(Snapshot snapshot) {
  co_await engine::Wait(kSnapshotApplyDelay);
  if (!ApplySnapshot(snapshot)) {
    FinishSnapshot();
    co_return;
  }
  if (mDeck) mDeck->SetLocalGridEnabled(false);
  if (!StartRoutine(HandleLocalGrid())) FinishSnapshot();
}

bool GameManager::ApplySnapshot(const Snapshot& s) {
  const rules::TableState table = s.table ? *s.table : TableFromFields(s, mTable);
  if (const char* unsound = table.Validate()) {
    spdlog::warn("table: a snapshot's position was refused: {}", unsound);
    return false;
  }
  RestoreTable(table);
  DoCurrentTurnChanges();
  onlineTimer = static_cast<float>(s.timer);
  mTimerIndex = GetIndexForTurnIndicator();
  mGameState = s.gameState;
  // A lay still waiting for its claim stays in its hand; the claim message settles it.
  const auto layer = static_cast<size_t>(ToInt(s.openCardsTurn));
  if (s.LayAwaitsClaim() && !s.open.empty() && mTable.IsSeat(ToInt(s.openCardsTurn)) &&
      mTable.hands[layer].contains(s.open[0])) {
    mPendingLay = CardsOf(s.open);
    mPendingLaySeat = s.openCardsTurn;
    mPendingClaim = mTable.rank == rules::kNoRank ? s.roundBluffValue : std::string();
  }
  SetRoundLabel(s.roundBluffValue);
  mPassedTurn = s.passedTurn;
  mTimeoutTurn = s.timeoutTurn;
  if (s.handleBluffs) HandleBluffCounts(false);
  if (s.handlePasses || s.handleTimeouts) {
    HandlePassesOf(s.handlePasses ? s.passedTurn : s.timeoutTurn, !s.handlePasses);
  } else if (!s.handleBluffs) {
    HideAllMarkers();
    ClearMarkerFlags();
  }
  if (mIsInMatch) mOngoingRound = true;
  return true;
}

engine::Routine GameManager::HandleLocalGrid() {
  co_await engine::EndOfFrame();
  co_await engine::Wait(engine().deltaTime());
  if (mDeck) mDeck->HandleLocalPlayerGrid(0);
  FinishSnapshot();
}

void GameManager::FinishSnapshot() {
  FetchedLatestData();
  if (JobQueueComplete done = std::exchange(mOnJobComplete, {})) done();
}

void GameManager::FetchingLatestData() {
  if (mResultScreen && mResultScreen->activeSelf()) return;
  ShowWindow(mFetchDataDialog);
}

void GameManager::FetchedLatestData() {
  HideWindow(mFetchDataDialog);
}

}  // namespace bluff
