/*
 * Converts a wheel's turn times between TurnTimes and two text values in the prefs store. form_
 * selects the text format of the last turn, while the time seen is written as ticks in both forms.
 */
#include "game/economy/stored_turn_times.h"

#include <spdlog/spdlog.h>

#include "engine/services/player_prefs.h"
#include "game/economy/wheel_clock.h"

namespace bluff::wheel {

std::optional<TurnTimes> StoredTurnTimes::Load(Ticks clock) const {
  using engine::PlayerPrefs;
  const std::string text = PlayerPrefs::GetString(lastTurnKey_);
  // An empty text counts as no turn, and the seen time is then not read at all.
  if (!PlayerPrefs::HasKey(lastTurnKey_) || text.empty()) return std::nullopt;
  const std::optional<Ticks> last = form_ == Form::Ticks ? ParseTicks(text) : ParsePlayDate(text);
  TurnTimes times;
  if (last) {
    times.lastTurn = *last;
  } else {
    spdlog::warn("wheel: the stored \"{}\" is not a time; the wait starts again", lastTurnKey_);
    times.lastTurn = clock;
  }
  // A missing or unreadable seen time leaves lastSeen at its default; the last turn still counts.
  const std::string seen = PlayerPrefs::GetString(lastSeenKey_);
  if (auto value = ParseTicks(seen)) {
    times.lastSeen = *value;
  } else if (!seen.empty()) {
    spdlog::warn("wheel: the stored \"{}\" is not a time; ignored", lastSeenKey_);
  }
  return times;
}

void StoredTurnTimes::Store(const TurnTimes& times) const {
  engine::PlayerPrefs::SetString(lastTurnKey_, form_ == Form::Ticks ? TicksText(times.lastTurn)
                                                                    : PlayDateText(times.lastTurn));
  StoreSeen(times);
}

void StoredTurnTimes::StoreSeen(const TurnTimes& times) const {
  engine::PlayerPrefs::SetString(lastSeenKey_, TicksText(times.lastSeen));
}

// The seen time stays stored, yet Load reports no turn until Store is called again.
void StoredTurnTimes::ForgetLastTurn() const {
  engine::PlayerPrefs::DeleteKey(lastTurnKey_);
}

}  // namespace bluff::wheel
