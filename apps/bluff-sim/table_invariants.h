#pragma once
// The rules' invariants, checked after every frame of a match: each of the 48 cards in exactly
// one place, lives never rising, no seat out of lives acting, the scene's balance matching its
// stored copy, every computer lay of one to three cards (a round's first naming a rank it holds),
// and no turn left unresolved for longer than a bound.
#include <array>
#include <optional>
#include <string>
#include <tuple>

#include "game/table/game_manager.h"

namespace bluff::sim {

class TableInvariants {
 public:
  static constexpr double kStuckBound = 20;  // game seconds without any change at the table

  explicit TableInvariants(GameManager& game);
  // The first broken rule, if any.
  std::optional<std::string> Check(double now);
  long long turns() const { return turns_; }

 private:
  std::optional<std::string> CheckCards() const;
  std::optional<std::string> CheckComputerLay();

  GameManager& game_;
  std::array<int, 4> lives_{};
  long long computerMoves_ = 0;
  long long computerLays_ = 0;
  long long turns_ = 0;
  Turn lastTurn_ = Turn::Other;
  using Signature = std::tuple<int, int, size_t, int, size_t, bool, bool>;
  Signature last_{};
  double lastChange_ = 0;
};

}  // namespace bluff::sim
