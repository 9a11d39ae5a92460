#pragma once
// The rules' invariants on a table being played, for simulations and tests: the table's value is
// sound (every card in exactly one place, lives in range), lives never rise, every card object
// lies where the table says it is, no seat out of lives acts, a computer lays one to three cards
// (a round's first naming a rank it holds), the scene's balance matches its stored copy, and no
// turn is left unresolved for longer than a bound.
#include <array>
#include <optional>
#include <string>
#include <tuple>

#include "game/table/game_manager.h"

namespace bluff {

class TableInvariants {
 public:
  static constexpr double kStuckBound = 20;  // game seconds without any change at the table

  explicit TableInvariants(const GameManager& game);
  // The first broken rule, if any; `now` is the game time, for the stuck-turn bound.
  std::optional<std::string> Check(double now);
  // The cards alone: the table's value and where the card objects lie.
  std::optional<std::string> CheckCards() const;
  long long turns() const { return turns_; }

 private:
  std::optional<std::string> CheckLives();
  std::optional<std::string> CheckComputerLay();

  const GameManager& game_;
  std::array<int, 4> lives_{};
  bool dealt_ = false;
  long long computerMoves_ = 0;
  long long computerLays_ = 0;
  long long turns_ = 0;
  Turn lastTurn_ = Turn::Other;
  using Signature = std::tuple<int, int, int, int, int, bool, bool>;
  Signature last_{};
  double lastChange_ = 0;
};

}  // namespace bluff
