/*
 * Converts between absolute seats and screen positions by modular arithmetic around the local
 * seat, and keeps one stake per position, with position 0 held in its own field.
 */
#include "game/table/table_seats.h"

namespace bluff {

int TableSeats::PositionIndexOf(Turn seat) const {
  const int n = GetMaxPlayers();
  if (seat == Turn::Other) return -1;
  // The remainder can be negative, so n is added before the second modulo: at four seats, a seat
  // two below the local one gives -2, then 2.
  return ((ToInt(seat) - ToInt(mTurn)) % n + n) % n;
}

Turn TableSeats::SeatAtPosition(int index) const {
  const int n = GetMaxPlayers();
  if (index < 0 || index >= n) return Turn::Other;
  return ToTurn((ToInt(mTurn) + index) % n);
}

void TableSeats::SetSubstitute(int index, bool on) {
  if (index > 0 && index < 4) mSubstitutes[static_cast<size_t>(index)] = on;
}

bool TableSeats::IsSubstituteAt(int index) const {
  return index > 0 && index < GetMaxPlayers() && mSubstitutes[static_cast<size_t>(index)];
}

void TableSeats::SetSeatStake(int index, int coins) {
  if (index == 0)
    mTableChipsBet = coins;
  else if (index > 0 && index < 4)
    mProfileBetCoins[static_cast<size_t>(index)] = coins;
}

int TableSeats::StakeAt(int index) const {
  if (index == 0) return mTableChipsBet;
  return index > 0 && index < 4 ? mProfileBetCoins[static_cast<size_t>(index)] : 0;
}

int TableSeats::GetTableCoins() const {
  int pot = mTableChipsBet;
  // Stops at the seat count, so stakes stored for unused positions never reach the pot.
  for (int index = 1; index < GetMaxPlayers(); ++index)
    pot += mProfileBetCoins[static_cast<size_t>(index)];
  return pot;
}

}  // namespace bluff
