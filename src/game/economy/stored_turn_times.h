#pragma once
// A wheel's two turn times (turn_timer.h) in the prefs store: the last turn under its own key,
// in the wheel's stored form (decimal ticks, or the "PlayDate" text), and the latest time seen
// as decimal ticks under a second key. Nothing is saved to the file here; the wheel saves once
// with the rest of a turn's changes.
#include <optional>
#include <string>

#include "game/economy/turn_timer.h"

namespace bluff::wheel {

class StoredTurnTimes {
 public:
  enum class Form { Ticks, PlayDate };

  StoredTurnTimes(std::string lastTurnKey, std::string lastSeenKey, Form form)
      : lastTurnKey_(std::move(lastTurnKey)), lastSeenKey_(std::move(lastSeenKey)), form_(form) {}

  // None when no turn was ever stored. A stored value that is not a time counts as a turn taken
  // at `clock` (logged), so a damaged file never opens a turn.
  std::optional<TurnTimes> Load(Ticks clock) const;
  void Store(const TurnTimes& times) const;
  // Only the time seen, when it moved on (the last turn stays as stored).
  void StoreSeen(const TurnTimes& times) const;
  void ForgetLastTurn() const;

  const std::string& lastTurnKey() const { return lastTurnKey_; }

 private:
  std::string lastTurnKey_;
  std::string lastSeenKey_;
  Form form_;
};

}  // namespace bluff::wheel
