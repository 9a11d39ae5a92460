#pragma once
// Who sits at the table and where each seat shows: the seat count, the local seat, who plays the
// others (the computer offline, people online, a computer substitute for a person who left), and
// each seat's stake. Screen positions count from the local seat: position k (index k - 1) shows
// seat (local seat + k - 1) mod N. No engine and no rules here, only the arithmetic of seats.
#include <array>

#include "game/table/table_types.h"

namespace bluff {

class TableSeats {
 public:
  Mode mode() const { return mMode; }
  void SetMode(Mode mode) { mMode = mode; }
  int GetMaxPlayers() const { return bluff::GetMaxPlayers(mMode); }
  bool Is2PlayerMode() const { return mMode == Mode::TwoPlayer; }
  bool Is3PlayerMode() const { return mMode == Mode::ThreePlayer; }
  bool Is4PlayerMode() const { return mMode == Mode::FourPlayer; }

  bool IsOfflineAI() const { return mIsAIMode && !mFakeMultiplayer; }  // no turn timer
  bool IsOnline() const { return !mIsAIMode; }                         // moves travel as messages
  void SetAIMode(bool on) { mIsAIMode = on; }
  bool IsAIMode() const { return mIsAIMode; }
  // A computer table dressed as an online one: its turns keep the timer.
  void SetFakeMultiplayer(bool on) { mFakeMultiplayer = on; }
  bool IsFakeMultiplayer() const { return mFakeMultiplayer; }
  // Online computer substitutes, by position (2 to 4: index 1 to 3).
  void SetSubstitute(int index, bool on);
  bool IsSubstituteAt(int index) const;

  Turn localSeat() const { return mTurn; }
  void SetLocalSeat(Turn seat) { mTurn = seat; }
  bool LocalSeatIs(Turn seat) const { return seat == mTurn; }
  int PositionIndexOf(Turn seat) const;  // -1 for Turn::Other
  Turn SeatAtPosition(int index) const;  // Turn::Other past the seat count

  // The stake of the seat at a position (index 0: the local seat's, mTableChipsBet).
  void SetSeatStake(int index, int coins);
  int StakeAt(int index) const;
  int GetTableCoins() const;  // the pot: every seated position's stake

 protected:
  Turn mTurn = Turn::Turn1;  // the local seat
  Mode mMode = Mode::TwoPlayer;
  bool mIsAIMode = true;
  bool mFakeMultiplayer = false;
  std::array<bool, 4> mSubstitutes{};
  int mTableChipsBet = 0;
  std::array<int, 4> mProfileBetCoins{};  // by position; [0] unused (mTableChipsBet)
};

}  // namespace bluff
