/*
 * Switches one seat marker between its claim and pass forms; each call rewrites every part, so
 * nothing of the former marker remains.
 */
#include "game/table/player_bluff.h"

namespace bluff {

void PlayerBluff::ShowBluff(int count, const std::string& rank) {
  if (mCardCount) mCardCount->text = "Bluff of " + std::to_string(count);
  if (mBadge) mBadge->SetActive(true);
  if (mRoundValue) mRoundValue->text = rank;
  // Shown last, once the texts are set.
  gameObject()->SetActive(true);
}

void PlayerBluff::ShowPass(const std::string& word) {
  if (mCardCount) mCardCount->text = word;
  if (mBadge) mBadge->SetActive(false);
  if (mRoundValue) mRoundValue->text.clear();
  gameObject()->SetActive(true);
}

}  // namespace bluff
