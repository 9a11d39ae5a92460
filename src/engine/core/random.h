#pragma once
// The engine's uniform random generator. Every engine owns one; a test or a simulation seeds it
// to replay a run exactly, the game seeds it from the clock.
#include <cstdint>
#include <chrono>
#include <random>

namespace engine {

class Random {
 public:
  Random() : Random(ClockSeed()) {}
  explicit Random(uint64_t seed) { Seed(seed); }

  void Seed(uint64_t seed) {
    seed_ = seed;
    gen_.seed(seed);
  }
  uint64_t seed() const { return seed_; }

  // Integer in [min, max_exclusive); min when the range is empty.
  int Range(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, max_exclusive - 1)(gen_);
  }
  // Float in [min, max].
  float Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(gen_);
  }
  float Value() { return Range(0.f, 1.f); }
  std::mt19937_64& generator() { return gen_; }

  static uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::random_device{}()) ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }

 private:
  std::mt19937_64 gen_;
  uint64_t seed_ = 0;
};

}  // namespace engine
