#pragma once
// Plays the local seat the way a person does: only through taps on what the table shows (cards,
// the lay, call and pass buttons, the rank picker, the call window's slots), queued on the event
// system and handled in the next frame. What it taps its mind decides (random and seeded, unless
// another mind is given).
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/ui/event_system.h"
#include "game/table/game_manager.h"
#include "touch_mind.h"

namespace bluff::sim {

class TouchPlayer {
 public:
  TouchPlayer(GameManager& game, engine::EventSystem& events, uint64_t seed)
      : TouchPlayer(game, events, std::make_unique<RandomMind>(seed)) {}
  TouchPlayer(GameManager& game, engine::EventSystem& events, std::unique_ptr<TouchMind> mind)
      : game_(game), events_(events), mind_(std::move(mind)) {}

  // Game seconds between the local turn's controls showing and the turn's decision (none by
  // default: a simulation on the fast clock wants no waits).
  void SetThinkTime(double seconds) { thinkTime_ = seconds; }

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
  // What a tap is expected to change.
  using State = std::tuple<int, int, bool, bool, bool, bool, size_t, int>;
  State Snapshot() const;
  void CheckTap();
  bool Tap(engine::GameObject* object);
  bool AtRest(engine::GameObject* dialog) const;
  bool ThoughtLongEnough();
  bool ActOnTurn();
  bool PickRank();
  bool PickSlot();
  void CheckLay();

  GameManager& game_;
  engine::EventSystem& events_;
  std::unique_ptr<TouchMind> mind_;
  double thinkTime_ = 0;
  std::optional<double> turnShownAt_;  // when the local turn's controls were first seen
  long long lays_ = 0, calls_ = 0, passes_ = 0, missedTaps_ = 0;
  std::vector<Card*> chosen_;  // the cards of the lay just tapped
  std::optional<State> tapped_;
};

}  // namespace bluff::sim
