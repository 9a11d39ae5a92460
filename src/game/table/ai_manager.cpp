/*
 * Plays the computer seats' turns, offline and, on the master client, online. OnAITurn starts a
 * routine that waits for a live match, OnTurn records the seat and schedules Decide, and Decide
 * lets the rules choose between Lay, Call and Pass. The match can move on during the delays
 * between these steps, so the delayed parts check the state again before they act. AiTurn and
 * mIndex carry the turn across the delays. ContinueTurn instead resumes a turn that stopped
 * halfway.
 */
#include "game/table/ai_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/rules/computer_policy.h"
#include "game/table/game_manager.h"

namespace bluff {
namespace {

// Children without a Card are skipped, and a null hand gives an empty list.
std::vector<Card*> CardsIn(const engine::GameObject* hand) {
  std::vector<Card*> cards;
  if (!hand) return cards;
  for (size_t i = 0; i < hand->childCount(); ++i)
    if (auto* card = hand->GetChild(i)->GetComponent<Card>()) cards.push_back(card);
  return cards;
}

}  // namespace

// The engine's generator: a seeded engine replays the computer's choices exactly.
engine::Random& AIManager::r() const {
  return engine().random();
}

void AIManager::OnAITurn(GameManager& game) {
  mGame = &game;
  if (!MatchGoesOn()) return;
  StartRoutine(PlayWhenLive(game.mCurrentTurn()));
}

engine::Routine AIManager::PlayWhenLive(Turn seat) {
  GameManager* game = mGame;
  // A computer seat that is handed the very first turn waits for the match to go live, rather
  // than leaving the table stuck on a turn nobody plays.
  if (!game->mIsInMatch)
    co_await engine::WaitUntil(
        [game] { return game->mIsInMatch || game->mEndGame || game->IsResultDeclared(); });
  co_await engine::Wait(kFindHandDelay);
  // The turn may have passed on during the waits; without this check a late routine would play for
  // a seat that is no longer to act.
  if (game->mEndGame || game->IsResultDeclared() || game->mCurrentTurn() != seat) co_return;
  // In an offline two-player game the computer uses the third hand, so the lookup by position is
  // skipped.
  if (!game->IsOnline() && game->Is2PlayerMode()) {
    OnTurn(game->scene().mPlayer3Hand, seat);
    co_return;
  }
  if (game->IsOnline() && !game->network().IsMasterClient()) co_return;
  const int index = game->PositionIndexOf(seat);
  engine::GameObject* hand = game->HandAtPosition(index);
  if (!hand || game->OutOfLivesAt(index)) co_return;
  const rules::TableState& table = game->table();
  // OnTurn gives up silently on an empty hand, so a seat that has already won is sent to the
  // result here.
  if (table.Over() && table.winner == ToInt(seat)) {
    game->ShowResultAfterDelay("empty hand", seat, game->GetMaxPlayers());
    co_return;
  }
  OnTurn(hand, seat);
}

bool AIManager::MatchGoesOn() const {
  return mGame && !mGame->mEndGame && !mGame->IsResultDeclared();
}

bool AIManager::StillToAct() const {
  return MatchGoesOn() && mGame->mCurrentTurn() == AiTurn;
}

// Delayed calls are keyed by name, so a decision, pick or pass still waiting from an earlier turn
// can be dropped before the next is scheduled.
void AIManager::CancelPending() {
  CancelInvoke(kDecideCall);
  CancelInvoke(kPickCall);
  CancelInvoke(kPassCall);
}

void AIManager::OnTurn(engine::GameObject* hand, Turn seat) {
  if (!hand || hand->childCount() == 0) return;
  if (!mGame || !mGame->table().IsSeat(ToInt(seat))) return;
  CancelPending();  // one computer turn at a time
  AiTurn = seat;
  mAIHandTransform = hand;
  mAICards = CardsIn(hand);
  Invoke(kDecideCall, kThinkTime, [this] {
    if (StillToAct()) Decide();
  });
}

void AIManager::Decide() {
  GameManager& game = *mGame;
  const bool online = game.IsOnline();
  if (online && !game.network().IsMasterClient()) return;  // the master plays substitutes
  if (!StillToAct()) return;
  rules::Watch watch;
  watch.online = online;
  if (online) {
    watch.masterSeat = ToInt(game.localSeat());
    watch.masterNextSeat = ToInt(game.SeatAtPosition(1));
  } else {
    watch.playerSeat = ToInt(game.localSeat());
  }
  const rules::TableState& table = game.table();
  const int seat = ToInt(AiTurn);
  // The switch follows the settled intent, not the one first drawn by DecideIntent.
  switch (rules::SettleIntent(table, seat, rules::DecideIntent(table, seat, watch, r()))) {
    case rules::Intent::Lay:
      return Lay();
    case rules::Intent::Call:
      return Call();
    case rules::Intent::Pass:
      return Pass();
  }
}

void AIManager::Lay() {
  GameManager& game = *mGame;
  const rules::Move lay = rules::ChooseLay(game.table(), ToInt(AiTurn), r());
  std::vector<Card*> chosen;
  for (rules::CardId uid : lay.cards)
    if (Card* card = game.CardOf(uid)) chosen.push_back(card);
  ++mMoves.lays;
  game.LayFor(AiTurn, chosen, std::string(rules::RankName(lay.rank)));
}

void AIManager::Call() {
  GameManager& game = *mGame;
  ++mMoves.calls;
  game.OnOpenBluff();
  // The slot is chosen now but picked only after kPickDelay, so it waits in mIndex.
  mIndex = rules::ChoosePick(game.table().lastLay.size(), r());
  game.scene().HideAllMarkers();
  PickSlotLater();
}

void AIManager::PickSlotLater() {
  Invoke(kPickCall, kPickDelay, [this] { PickSlot(); });
}

void AIManager::PickSlot() {
  // Tests for the open state rather than the turn: once the cards are no longer open, the pick is
  // dropped.
  if (!MatchGoesOn() || mGame->mGameState != GameState::OnOpen) return;
  mGame->PickFor(mIndex);
}

void AIManager::Pass() {
  // Counted when decided, even if the delayed pass is then dropped because the turn has moved on.
  ++mMoves.passes;
  Invoke(kPassCall, kPassDelay, [this] {
    if (StillToAct()) mGame->OnPass();
  });
}

// Resumes from the game state without deciding anew: open cards get a fresh pick, a lay without a
// claim gets its rank, and other states are left alone.
void AIManager::ContinueTurn() {
  if (!MatchGoesOn()) return;
  GameManager& game = *mGame;
  AiTurn = game.mCurrentTurn();
  mAIHandTransform = game.GetCardParent(AiTurn);
  if (game.mGameState == GameState::OnOpen) {
    mIndex = rules::ChoosePick(game.table().lastLay.size(), r());
    PickSlotLater();
    return;
  }
  const std::vector<Card*> laid = game.mOpenCards();
  const bool awaitsClaim = game.mGameState == GameState::OnBluffCards ||
                           game.mGameState == GameState::OnBluffCards_SelectedBluff;
  if (!awaitsClaim || laid.empty()) return;
  // The lay is down and waits for its rank (a follow-on lay's confirmation too, when the
  // client that owed it left): a round's first lay claims one of its cards' ranks.
  std::string rank = game.mRoundBluffValue();
  // `laid` is known to hold a card here, which keeps the range valid: three cards give index 0, 1
  // or 2.
  if (rank.empty())
    rank = laid[static_cast<size_t>(r().Range(0, static_cast<int>(laid.size())))]->mValue;
  // Offline the claim is applied directly; online it goes out through the network.
  if (!game.IsOnline())
    game.OnPlayerSelectedBluff(rank);
  else
    game.network().SendSelectedBluff(rank);
}

}  // namespace bluff
