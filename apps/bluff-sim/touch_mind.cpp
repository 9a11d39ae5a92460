/*
 * Two ways to answer the questions a turn raises. The random mind draws each answer on its own.
 * The policy mind settles the turn in ChooseAction and keeps the lay it drew in lay_, which
 * ChooseLay and ChooseRank then read, so ChooseAction has to come first in a turn.
 */
#include "touch_mind.h"

#include <algorithm>

#include "game/rules/computer_policy.h"
#include "game/table/game_manager.h"

namespace bluff::sim {

TouchAction RandomMind::ChooseAction(const std::vector<TouchAction>& shown) {
  // Pick draws from 0 to n - 1, so the list must hold at least one action.
  return shown[static_cast<size_t>(Pick(static_cast<int>(shown.size())))];
}

std::vector<Card*> RandomMind::ChooseLay(const std::vector<Card*>& hand) {
  std::vector<Card*> cards = hand;
  std::shuffle(cards.begin(), cards.end(), random_);
  // Cutting a shuffled copy gives distinct cards in random order; with two cards left the draw is
  // at most 2.
  const int n = 1 + Pick(std::min<int>(kMaxLay, static_cast<int>(cards.size())));
  cards.resize(static_cast<size_t>(n));
  return cards;
}

std::string RandomMind::ChooseRank() {
  return std::string(kRanks[static_cast<size_t>(Pick(static_cast<int>(kRanks.size())))]);
}

TouchAction PolicyMind::ChooseAction(const std::vector<TouchAction>& shown) {
  const rules::TableState& table = game_.table();
  const int seat = ToInt(game_.localSeat());
  // The computer's own watch online: its seat and the seat shown after it.
  rules::Watch watch;
  watch.online = game_.IsOnline();
  watch.masterSeat = seat;
  watch.masterNextSeat = ToInt(game_.SeatAtPosition(1));
  watch.playerSeat = seat;
  // A lay from an earlier turn must not answer for this one.
  lay_.reset();
  TouchAction action = TouchAction::Pass;
  switch (rules::SettleIntent(table, seat, rules::DecideIntent(table, seat, watch, random_))) {
    case rules::Intent::Lay:
      lay_ = rules::ChooseLay(table, seat, random_);
      action = TouchAction::Lay;
      break;
    case rules::Intent::Call:
      action = TouchAction::Call;
      break;
    case rules::Intent::Pass:
      break;
  }
  // The table shows the controls of its legal moves; should it show other ones, the table wins.
  if (std::find(shown.begin(), shown.end(), action) == shown.end()) action = shown.front();
  return action;
}

std::vector<Card*> PolicyMind::ChooseLay(const std::vector<Card*>& hand) {
  std::vector<Card*> cards;
  // Cards of the planned lay that are no longer in the hand are dropped rather than tapped.
  if (lay_)
    for (rules::CardId uid : lay_->cards)
      if (Card* card = game_.CardOf(uid);
          card && std::find(hand.begin(), hand.end(), card) != hand.end())
        cards.push_back(card);
  if (cards.empty()) cards.push_back(hand.front());  // the table had no lay for the policy
  return cards;
}

std::string PolicyMind::ChooseRank() {
  // The picker needs an answer even without a planned rank, so the first one stands in.
  if (lay_ && lay_->rank != rules::kNoRank) return std::string(rules::RankName(lay_->rank));
  return std::string(kRanks.front());
}

int PolicyMind::ChooseSlot(int offered) {
  return rules::ChoosePick(offered, random_);
}

}  // namespace bluff::sim
