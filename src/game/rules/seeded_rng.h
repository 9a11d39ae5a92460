#pragma once
// A seeded generator with the draw the computer policy asks for, for programs that hold a table
// without the engine (a simulation of the rules, their tests and benchmark). A seed replays every
// draw in order.
#include <cstdint>
#include <random>

namespace bluff::rules {

class SeededRng {
 public:
  explicit SeededRng(uint64_t seed) : gen_(seed) {}
  // An integer in [lo, hi_exclusive); lo when the range is empty.
  int Range(int lo, int hi_exclusive) {
    if (hi_exclusive <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi_exclusive - 1)(gen_);
  }
  bool OneIn(int n) { return n > 0 && Range(0, n) == 0; }

 private:
  std::mt19937_64 gen_;
};

}  // namespace bluff::rules
