#include "touch_player.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bluff::sim {
namespace {

bool Shown(const engine::GameObject* object) {
  return object && object->activeInHierarchy();
}

}  // namespace

bool TouchPlayer::Reachable(engine::GameObject* object, engine::Vec2& point) const {
  if (!Shown(object)) return false;
  const engine::Rect rect = object->transform().WorldRect();
  point = rect.Center();
  // In a hand only a card's left edge shows from under the next card.
  if (object->GetComponent<Card>()) point = {rect.x + 6, rect.y + rect.h / 2};
  engine::GameObject* hit = events_.Raycast(point);
  while (hit && !hit->GetComponent<engine::Button>()) hit = hit->parent();
  return hit == object && hit->GetComponent<engine::Button>()->IsInteractable();
}

bool TouchPlayer::Tap(engine::GameObject* object) {
  engine::Vec2 point;
  if (!Reachable(object, point)) return false;
  events_.QueueTap(point, kFinger);
  return true;
}

bool TouchPlayer::AtRest(engine::GameObject* dialog) const {
  if (!dialog) return true;
  const engine::Vec3 p = dialog->transform().localPosition;
  return p.x == 0 && p.y == 0;
}

bool TouchPlayer::Act() {
  if (game_.IsResultDeclared() || !game_.isLocalTurn) return false;
  if (game_.mGameState == GameState::OnBluffCards && Shown(game_.mBluffWindow)) return PickRank();
  if (game_.mGameState == GameState::OnOpen && Shown(game_.mOpenWindow)) return PickSlot();
  if (game_.mGameState == GameState::YetToPlay && Shown(game_.mLocalActionButtons))
    return ActOnTurn();
  return false;
}

bool TouchPlayer::ActOnTurn() {
  std::vector<engine::GameObject*> options;
  for (auto* button : {game_.mLayButton, game_.mCallButton, game_.mPassButton})
    if (Shown(button)) options.push_back(button);
  if (options.empty()) return false;
  engine::GameObject* choice = options[static_cast<size_t>(Pick(static_cast<int>(options.size())))];
  if (choice == game_.mLayButton) {
    // Cards to tap, chosen before any of them is selected, each checked reachable first.
    std::vector<engine::GameObject*> hand;
    for (size_t i = 0; i < game_.mPlayer1Hand->childCount(); ++i)
      if (game_.mPlayer1Hand->GetChild(i)->GetComponent<Card>())
        hand.push_back(game_.mPlayer1Hand->GetChild(i));
    if (hand.empty()) return false;
    std::shuffle(hand.begin(), hand.end(), random_);
    const int n = 1 + Pick(std::min<int>(kMaxLay, static_cast<int>(hand.size())));
    std::vector<engine::Vec2> points;
    engine::Vec2 point;
    for (int i = 0; i < n; ++i) {
      if (!Reachable(hand[static_cast<size_t>(i)], point)) return false;  // still flying in
      points.push_back(point);
    }
    if (!Reachable(game_.mLayButton, point)) return false;
    for (const engine::Vec2& p : points) events_.QueueTap(p, kFinger);
    events_.QueueTap(point, kFinger);
    ++lays_;
    return true;
  }
  if (!Tap(choice)) return false;
  (choice == game_.mCallButton ? calls_ : passes_)++;
  return true;
}

bool TouchPlayer::PickRank() {
  if (!AtRest(game_.mBluffWindowDialog)) return false;
  const std::string rank(kRanks[static_cast<size_t>(Pick(static_cast<int>(kRanks.size())))]);
  engine::GameObject* ranks = game_.mBluffWindowDialog
                                  ? game_.mBluffWindowDialog->FindChild("Ranks/Rank_" + rank)
                                  : nullptr;
  return Tap(ranks);
}

bool TouchPlayer::PickSlot() {
  if (!AtRest(game_.mOpenWindowDialog)) return false;
  const int n = std::min<int>(static_cast<int>(game_.mOpenCards.size()),
                              static_cast<int>(game_.mCardsInOpenView.size()));
  if (n <= 0) return false;
  OpenViewCard* slot = game_.mCardsInOpenView[static_cast<size_t>(Pick(n))];
  return slot && Tap(slot->gameObject());
}

}  // namespace bluff::sim
