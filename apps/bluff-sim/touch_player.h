#pragma once
// Plays the local seat the way a person does: only through taps on what the table shows (cards,
// the lay, call and pass buttons, the rank picker, the call window's slots), queued on the event
// system and handled in the next frame. Its choices are random and seeded.
#include <cstdint>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include "engine/ui/event_system.h"
#include "game/table/game_manager.h"

namespace bluff::sim {

class TouchPlayer {
 public:
  TouchPlayer(GameManager& game, engine::EventSystem& events, uint64_t seed)
      : game_(game), events_(events), random_(seed) {}

  // Looks at the table and, when the player has something to do and can reach it, queues the
  // taps of one decision. Returns whether it queued any.
  bool Act();

  long long lays() const { return lays_; }
  long long calls() const { return calls_; }
  long long passes() const { return passes_; }
  // Taps that changed nothing: a card still flying into the hand, a control not yet in place.
  long long missedTaps() const { return missedTaps_; }

 private:
  // A finger, not the mouse: a lifted touch hovers nothing, so frames without taps cost nothing.
  static constexpr int kFinger = 1;
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  // What a tap is expected to change.
  using State = std::tuple<int, int, bool, bool, bool, bool, size_t, int>;
  State Snapshot() const;
  void CheckTap();
  bool Tap(engine::GameObject* object);
  bool AtRest(engine::GameObject* dialog) const;
  bool ActOnTurn();
  bool PickRank();
  bool PickSlot();
  void CheckLay();

  GameManager& game_;
  engine::EventSystem& events_;
  std::mt19937_64 random_;
  long long lays_ = 0, calls_ = 0, passes_ = 0, missedTaps_ = 0;
  std::vector<Card*> chosen_;  // the cards of the lay just tapped
  std::optional<State> tapped_;
};

}  // namespace bluff::sim
