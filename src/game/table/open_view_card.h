#pragma once
// A slot of the call window: a copy of what a laid card shows (pictures, rank text and colour,
// uid), face down until it is picked or revealed. It is not the card itself.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/table/card.h"
#include "game/table/table_widgets.h"

namespace bluff {

class OpenViewCard : public engine::Component {
 public:
  engine::Image* mCardFront = nullptr;
  engine::Image* mHouseSprite = nullptr;
  engine::Image* mHouseSprite2 = nullptr;
  engine::Text* mCardValue = nullptr;
  engine::GameObject* mCardBack = nullptr;
  engine::Button* mButton = nullptr;
  int mUID = -1;

  void CopyFrom(const Card& card);
  void ShowBack(bool shown) {
    if (mCardBack) mCardBack->SetActive(shown);
  }
  bool IsFaceDown() const { return mCardBack && mCardBack->activeSelf(); }
  void SetTint(engine::Color color) {
    if (mCardFront) mCardFront->color = color;
  }
  std::string RankText() const { return mCardValue ? mCardValue->text : std::string(); }
};

}  // namespace bluff
