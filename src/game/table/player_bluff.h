#pragma once
// The marker shown at a seat: a claim ("Bluff of 3" with the rank "K") or a pass/timeout sign.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/table/table_widgets.h"

namespace bluff {

class PlayerBluff : public engine::Behaviour {
 public:
  engine::Text* mCardCount = nullptr;
  engine::Text* mRoundValue = nullptr;
  engine::GameObject* mBadge = nullptr;

  // A claim: "Bluff of " + count, the badge with the rank.
  void ShowBluff(int count, const std::string& rank);
  // A pass marker: the count label reads the word ("Pass" or "Timeout"), no badge.
  void ShowPass(const std::string& word);
  void Hide() { gameObject()->SetActive(false); }
  bool IsShown() const { return gameObject()->activeSelf(); }
  std::string CountText() const { return mCardCount ? mCardCount->text : std::string(); }
  std::string RankText() const { return mRoundValue ? mRoundValue->text : std::string(); }
};

}  // namespace bluff
