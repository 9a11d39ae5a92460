/*
 * Act first settles the taps of the call before, then queues those of at most one decision. A
 * queued tap takes effect only when the event system handles it, so success is judged on the next
 * call, by comparing snapshots of the table and by looking for the chosen cards among the open
 * ones. A frame therefore has to pass between two calls. Open windows are dealt with before the
 * turn's own buttons.
 */
#include "touch_player.h"

#include "engine/core/engine.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace bluff::sim {
namespace {

bool Shown(const engine::GameObject* object) {
  return object && object->activeInHierarchy();
}

}  // namespace

bool TouchPlayer::Tap(engine::GameObject* object) {
  if (!Shown(object)) return false;
  // No ray is cast ahead: the tap goes where the control is drawn, and CheckTap sees afterwards
  // whether it reached it (the table moved on).
  events_.QueueTap(object->transform().WorldRect().Center(), kFinger);
  // Taken while the tap is still only queued, so it shows the table before the tap.
  tapped_ = Snapshot();
  return true;
}

// A tap that changes none of these counts as missed, so every control tapped here has to alter at
// least one of them.
TouchPlayer::State TouchPlayer::Snapshot() const {
  return {static_cast<int>(game_.mGameState),
          ToInt(game_.mCurrentTurn()),
          game_.isLocalTurn,
          Shown(game_.scene().mBluffWindow),
          Shown(game_.scene().mOpenWindow),
          Shown(game_.scene().mSelectOneCardWindow),
          game_.mCenterCards().size(),
          game_.LocalHandSize()};
}

void TouchPlayer::CheckTap() {
  if (!tapped_) return;
  if (*tapped_ == Snapshot()) ++missedTaps_;
  tapped_.reset();
}

bool TouchPlayer::AtRest(engine::GameObject* dialog) const {
  if (!dialog) return true;
  const engine::Vec3 p = dialog->transform().localPosition;
  // While the dialog is still sliding, a tap aimed at where it is now could miss. It has arrived
  // once its local x and y are exactly 0; no dialog counts as at rest.
  return p.x == 0 && p.y == 0;
}

// The snapshot answers for the button and cannot tell which cards were hit, so each chosen card is
// looked up among the open cards: three chosen and two found adds one missed tap.
void TouchPlayer::CheckLay() {
  CheckTap();
  if (chosen_.empty()) return;
  for (Card* card : chosen_)
    if (std::find(game_.mOpenCards().begin(), game_.mOpenCards().end(), card) ==
        game_.mOpenCards().end())
      ++missedTaps_;
  chosen_.clear();
}

bool TouchPlayer::Act() {
  // Comes before every return, so the last taps are settled even when nothing more is to be done.
  CheckLay();
  if (game_.IsResultDeclared()) return false;
  // A lay whose card taps all missed only shows the select-a-card notice: close it.
  if (Shown(game_.scene().mSelectOneCardWindow))
    return Tap(game_.scene().mSelectOneCardWindow->FindChild("Dialog/OkButton"));
  const bool decides = game_.isLocalTurn && game_.mGameState == GameState::YetToPlay &&
                       Shown(game_.scene().mLocalActionButtons);
  if (!decides) turnShownAt_.reset();  // the think time counts from the controls showing
  if (!game_.isLocalTurn) return false;
  if (game_.mGameState == GameState::OnBluffCards && Shown(game_.scene().mBluffWindow))
    return PickRank();
  if (game_.mGameState == GameState::OnOpen && Shown(game_.scene().mOpenWindow)) return PickSlot();
  if (decides && ActOnTurn()) {
    // The next decision gets a think time of its own; a turn not yet acted on keeps its clock
    // running.
    turnShownAt_.reset();
    return true;
  }
  return false;
}

bool TouchPlayer::ThoughtLongEnough() {
  const double now = game_.engine().time();
  // The first call starts the clock. With a think time of 1.5 and controls first seen at 10.0, the
  // decision falls at 11.5; with 0 it falls at once.
  if (!turnShownAt_) turnShownAt_ = now;
  return now - *turnShownAt_ >= thinkTime_;
}

bool TouchPlayer::ActOnTurn() {
  if (!ThoughtLongEnough()) return false;
  const std::array<std::pair<engine::GameObject*, TouchAction>, 3> controls = {{
      {game_.scene().mLayButton, TouchAction::Lay},
      {game_.scene().mCallButton, TouchAction::Call},
      {game_.scene().mPassButton, TouchAction::Pass},
  }};
  std::vector<TouchAction> shown;
  for (const auto& [button, action] : controls)
    if (Shown(button)) shown.push_back(action);
  if (shown.empty()) return false;
  const TouchAction choice = mind_->ChooseAction(shown);
  if (choice == TouchAction::Lay) {
    std::vector<Card*> hand;
    for (size_t i = 0; i < game_.scene().mPlayer1Hand->childCount(); ++i)
      if (auto* card = game_.scene().mPlayer1Hand->GetChild(i)->GetComponent<Card>())
        hand.push_back(card);
    if (hand.empty()) return false;
    // Each card where the player sees it: the left edge that shows from under the next card.
    // Whether the taps landed is checked once they are handled (CheckLay).
    chosen_ = mind_->ChooseLay(hand);
    for (Card* card : chosen_) {
      const engine::Rect rect = card->transform().WorldRect();
      // Six units in from the left and halfway down: a card at x 100, y 40 with height 90 is
      // tapped at (106, 85).
      events_.QueueTap({rect.x + 6, rect.y + rect.h / 2}, kFinger);
    }
    // Queued after the cards, so that they are selected by the time the button is handled. lays_
    // counts lays tapped, whether or not the table took them.
    Tap(game_.scene().mLayButton);
    ++lays_;
    return true;
  }
  if (!Tap(choice == TouchAction::Call ? game_.scene().mCallButton : game_.scene().mPassButton))
    return false;
  (choice == TouchAction::Call ? calls_ : passes_)++;
  return true;
}

bool TouchPlayer::PickRank() {
  if (!AtRest(game_.scene().mBluffWindowDialog)) return false;
  const std::string rank = mind_->ChooseRank();
  engine::GameObject* ranks =
      game_.scene().mBluffWindowDialog
          ? game_.scene().mBluffWindowDialog->FindChild("Ranks/Rank_" + rank)
          : nullptr;
  // Null, when there is no dialog, makes Tap return false, and the choice is drawn again on the
  // next call.
  return Tap(ranks);
}

bool TouchPlayer::PickSlot() {
  if (!AtRest(game_.scene().mOpenWindowDialog)) return false;
  // The mind chooses among slots that have a card behind them: 2 open cards and 4 slots offer 2,
  // and the clamp keeps the answer to 0 or 1.
  const int n = std::min<int>(static_cast<int>(game_.mOpenCards().size()),
                              static_cast<int>(game_.scene().mCardsInOpenView.size()));
  if (n <= 0) return false;
  OpenViewCard* slot =
      game_.scene()
          .mCardsInOpenView[static_cast<size_t>(std::clamp(mind_->ChooseSlot(n), 0, n - 1))];
  return slot && Tap(slot->gameObject());
}

}  // namespace bluff::sim
