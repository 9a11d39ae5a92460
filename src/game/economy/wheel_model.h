#pragma once
// The reward wheels as plain arithmetic, shared by the daily-reward and the lucky-draw wheel:
// the weighted draw of a sector, the angle a wheel turns to so that a sector stops under the
// pointer, where each sector is drawn on the wheel, which sector a turned wheel shows, and the
// spin's easing. No engine, no state.
//
// Angles are degrees about the screen axis, counter-clockwise, as the engine's z rotation. The
// pointer stands at the top of the wheel (90 degrees). A wheel stops at StopAngle(i): sector
// i's centre is drawn at SectorCentre(i), which a turn by StopAngle(i) brings to the pointer.
#include <cstdint>
#include <random>
#include <vector>

namespace bluff::wheel {

inline constexpr float kPointerAngle = 90.f;

// The sum of the weights; a weight below 0 counts as 0.
long long TotalWeight(const std::vector<int>& weights);

// The sector a draw r (1..TotalWeight) falls on: the first whose running sum of weights reaches
// r; sector 0 when none does (r out of range, or no weights).
int SectorForDraw(const std::vector<int>& weights, long long r);

// A draw from the generator: each sector wins in proportion to its weight, a weight of 0 never.
int DrawSector(const std::vector<int>& weights, std::mt19937_64& random);

// Where a wheel of `sectors` rests with `sector` under the pointer, in [0, 360) plus nothing:
// 360 * (sector + offset) / sectors. The daily wheel counts from offset 1 (sector 0 stops at one
// sector's width), the lucky draw from 0.
float StopAngle(int sector, int sectors, int offset);

// The wheel-local angle at which `sector`'s centre is drawn, in [0, 360).
float SectorCentre(int sector, int sectors, int offset);

// The sector under the pointer when the wheel is turned by `rotation` degrees (any number of
// whole turns).
int SectorUnderPointer(float rotation, int sectors, int offset);

// An angle reduced to [0, 360).
float Normalized(float degrees);

// The daily wheel's easing of the spin: t^3 (t (6t - 15) + 10), t kept within 0..1.
float SpinEase(float t);

}  // namespace bluff::wheel
