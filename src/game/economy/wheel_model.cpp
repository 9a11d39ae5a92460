/*
 * Draws a sector by weight and converts between sectors and angles. StopAngle is the base of the
 * geometry: SectorCentre subtracts it from the pointer's angle, and SectorUnderPointer inverts it,
 * so the same sector count and offset must go to each.
 */
#include "game/economy/wheel_model.h"

#include <algorithm>
#include <cmath>

namespace bluff::wheel {

long long TotalWeight(const std::vector<int>& weights) {
  long long total = 0;
  for (int w : weights) total += std::max(0, w);
  return total;
}

// With weights {0, 5, 3}, draws 1 to 5 give sector 1 and 6 to 8 give sector 2.
int SectorForDraw(const std::vector<int>& weights, long long r) {
  long long running = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0) continue;  // an empty sector is never reached, not even by r = 0
    running += weights[i];
    if (running >= r) return static_cast<int>(i);
  }
  return 0;
}

int DrawSector(const std::vector<int>& weights, std::mt19937_64& random) {
  const long long total = TotalWeight(weights);
  if (total <= 0) return 0;
  return SectorForDraw(weights, std::uniform_int_distribution<long long>(1, total)(random));
}

float Normalized(float degrees) {
  float a = std::fmod(degrees, 360.f);
  if (a < 0) a += 360.f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which is outside the range.
  return a >= 360.f ? 0.f : a;
}

float StopAngle(int sector, int sectors, int offset) {
  if (sectors <= 0) return 0;
  return Normalized(360.f * static_cast<float>(sector + offset) / static_cast<float>(sectors));
}

float SectorCentre(int sector, int sectors, int offset) {
  return Normalized(kPointerAngle - StopAngle(sector, sectors, offset));
}

int SectorUnderPointer(float rotation, int sectors, int offset) {
  if (sectors <= 0) return 0;
  const float width = 360.f / static_cast<float>(sectors);
  // Rounds to the nearest stop, which can equal the sector count: with 8 sectors and offset 1, 350
  // degrees gives 8 steps and sector 7.
  const int steps = static_cast<int>(std::lround(Normalized(rotation) / width));
  // The second modulo lifts a negative difference: 0 steps with offset 1 is -1, so sector 7 of 8.
  return ((steps - offset) % sectors + sectors) % sectors;
}

float SpinEase(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return std::clamp(t * t * t * (t * (6 * t - 15) + 10), 0.f, 1.f);
}

}  // namespace bluff::wheel
