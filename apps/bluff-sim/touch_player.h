#pragma once
// Plays the local seat the way a person does: only through taps on what the table shows (cards,
// the lay, call and pass buttons, the rank picker, the call window's slots), queued on the event
// system and handled in the next frame. Its choices are random and seeded.
#include <cstdint>
#include <random>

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

 private:
  // A finger, not the mouse: a lifted touch hovers nothing, so frames without taps cost nothing.
  static constexpr int kFinger = 1;
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  // The point a tap on `object` would use, if the object's button is the one there.
  bool Reachable(engine::GameObject* object, engine::Vec2& point) const;
  bool Tap(engine::GameObject* object);
  bool AtRest(engine::GameObject* dialog) const;
  bool ActOnTurn();
  bool PickRank();
  bool PickSlot();

  GameManager& game_;
  engine::EventSystem& events_;
  std::mt19937_64 random_;
  long long lays_ = 0, calls_ = 0, passes_ = 0;
};

}  // namespace bluff::sim
