#pragma once
// How a TouchPlayer decides: the taps are the player's, the choices its mind's. The random mind
// picks among whatever the table offers; the policy mind chooses what the computer player would
// (rules::ComputerMove's draws, watching the table as a substitute's master does), so a bot seat
// plays like the computer seats around it.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/rules/moves.h"
#include "game/table/card.h"

namespace bluff {
class GameManager;
}

namespace bluff::sim {

enum class TouchAction { Lay, Call, Pass };

class TouchMind {
 public:
  virtual ~TouchMind() = default;
  // The turn's decision among the controls shown (never none).
  virtual TouchAction ChooseAction(const std::vector<TouchAction>& shown) = 0;
  // The cards of the lay just chosen, from the local hand in its order (never empty).
  virtual std::vector<Card*> ChooseLay(const std::vector<Card*>& hand) = 0;
  // The rank a round's first lay claims.
  virtual std::string ChooseRank() = 0;
  // Which of the `offered` call-window slots to turn over.
  virtual int ChooseSlot(int offered) = 0;
};

class RandomMind : public TouchMind {
 public:
  explicit RandomMind(uint64_t seed) : random_(seed) {}
  TouchAction ChooseAction(const std::vector<TouchAction>& shown) override;
  std::vector<Card*> ChooseLay(const std::vector<Card*>& hand) override;
  std::string ChooseRank() override;
  int ChooseSlot(int offered) override { return Pick(offered); }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::mt19937_64 random_;
};

class PolicyMind : public TouchMind {
 public:
  PolicyMind(const GameManager& game, uint64_t seed) : game_(game), random_(seed) {}
  TouchAction ChooseAction(const std::vector<TouchAction>& shown) override;
  std::vector<Card*> ChooseLay(const std::vector<Card*>& hand) override;
  std::string ChooseRank() override;
  int ChooseSlot(int offered) override;

 private:
  const GameManager& game_;
  engine::Random random_;
  std::optional<rules::Move> lay_;  // the policy's lay for this turn
};

}  // namespace bluff::sim
