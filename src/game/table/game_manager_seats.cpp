// Each screen position's hand container and what the table says of its seat (lives, out, passed);
// the positions themselves are TableSeats'. Also the sorting of the local hand and the hand-count
// labels.
#include <algorithm>

#include "game/table/game_manager.h"

namespace bluff {

engine::GameObject* GameManager::HandAtPosition(int index) const {
  if (index == 0) return mPlayer1Hand;
  switch (mMode) {
    case Mode::TwoPlayer:
      return index == 1 ? mPlayer3Hand : nullptr;
    case Mode::ThreePlayer:
      return index == 1 ? mPlayer2Hand : index == 2 ? mPlayer4Hand : nullptr;
    case Mode::FourPlayer:
      return index == 1   ? mPlayer2Hand
             : index == 2 ? mPlayer3Hand
             : index == 3 ? mPlayer4Hand
                          : nullptr;
  }
  return nullptr;
}

engine::GameObject* GameManager::GetCardParent(Turn seat) const {
  const int index = PositionIndexOf(seat);
  return index < 0 ? nullptr : HandAtPosition(index);
}

int GameManager::LivesAt(int index) const {
  const Turn seat = SeatAtPosition(index);
  return seat == Turn::Other ? 0 : mTable.lives[static_cast<size_t>(ToInt(seat))];
}

bool GameManager::OutOfLivesAt(int index) const {
  // With two seats the match ends as a seat's lives run out: no seat is ever shown out.
  const Turn seat = SeatAtPosition(index);
  return !Is2PlayerMode() && seat != Turn::Other && mTable.out[static_cast<size_t>(ToInt(seat))];
}

bool GameManager::PassedAt(int index) const {
  const Turn seat = SeatAtPosition(index);
  return seat != Turn::Other && mTable.passed[static_cast<size_t>(ToInt(seat))];
}

void GameManager::SortHand() {
  if (mPlayer1Hand) {
    std::vector<engine::GameObject*> order;
    std::vector<engine::GameObject*> current;
    for (size_t i = 0; i < mPlayer1Hand->childCount(); ++i)
      current.push_back(mPlayer1Hand->GetChild(i));
    for (std::string_view rank : kRanks)
      for (engine::GameObject* child : current)
        if (auto* card = child->GetComponent<Card>(); card && card->mValue == rank)
          order.push_back(child);
    for (engine::GameObject* child : current)  // anything that is no card keeps its place last
      if (std::find(order.begin(), order.end(), child) == order.end()) order.push_back(child);
    for (size_t i = 0; i < order.size(); ++i)
      mPlayer1Hand->MoveChild(order[i], static_cast<int>(i));
  }
  for (int index = 0; index < GetMaxPlayers(); ++index) {
    engine::Text* label = mHandCountLabels[static_cast<size_t>(index)];
    engine::GameObject* hand = HandAtPosition(index);
    if (!label || !hand) continue;
    const bool out = OutOfLivesAt(index);
    label->text = out ? "0" : std::to_string(hand->childCount());
  }
}

}  // namespace bluff
