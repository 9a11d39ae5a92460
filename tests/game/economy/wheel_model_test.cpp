// The wheels' arithmetic: the weighted draw honours every weight, a sector's stop angle brings
// exactly that sector under the pointer, and the spin's easing starts and ends where it should.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "game/economy/wheel_model.h"

namespace bluff::wheel {
namespace {

TEST(WheelDraw, EachSectorWinsForAsManyDrawsAsItsWeight) {
  struct Case {
    std::vector<int> weights;
    std::vector<int> wins;  // draws r = 1..total won by each sector
  };
  const Case cases[] = {
      {{100, 100, 100, 100, 100, 100, 100, 100}, {100, 100, 100, 100, 100, 100, 100, 100}},
      {{0, 5, 0, 3}, {0, 5, 0, 3}},
      {{1, 1}, {1, 1}},
      {{7, -3, 2}, {7, 0, 2}},  // a negative weight counts as none
  };
  for (const Case& c : cases) {
    std::vector<int> wins(c.weights.size(), 0);
    const long long total = TotalWeight(c.weights);
    for (long long r = 1; r <= total; ++r) ++wins[static_cast<size_t>(SectorForDraw(c.weights, r))];
    EXPECT_EQ(wins, c.wins);
  }
}

TEST(WheelDraw, SeededDrawsRepeatAndNeverPickAnEmptySector) {
  const std::vector<int> weights{0, 30, 0, 10};
  std::mt19937_64 a(99), b(99);
  std::map<int, int> seen;
  for (int i = 0; i < 4000; ++i) {
    const int sector = DrawSector(weights, a);
    EXPECT_EQ(sector, DrawSector(weights, b));
    ++seen[sector];
  }
  EXPECT_EQ(seen.count(0) + seen.count(2), 0u);
  // 3 : 1 by weight; far from it would mean the draw ignores the weights.
  EXPECT_GT(seen[1], 2 * seen[3]);
  EXPECT_GT(seen[3], 0);
}

TEST(WheelAngles, TheStopAngleOfASectorBringsItUnderThePointer) {
  EXPECT_FLOAT_EQ(StopAngle(0, 8, 1), 45);
  EXPECT_FLOAT_EQ(StopAngle(6, 8, 1), 315);
  EXPECT_FLOAT_EQ(StopAngle(7, 8, 1), 0);  // a whole turn
  EXPECT_FLOAT_EQ(StopAngle(3, 8, 0), 135);
  for (int sectors = 2; sectors <= 12; ++sectors)
    for (int offset = 0; offset <= 1; ++offset)
      for (int i = 0; i < sectors; ++i)
        for (int turns = 0; turns <= 6; ++turns) {
          const float rotation = StopAngle(i, sectors, offset) + 360.f * static_cast<float>(turns);
          EXPECT_EQ(SectorUnderPointer(rotation, sectors, offset), i)
              << sectors << " sectors, offset " << offset << ", turns " << turns;
          // Where the sector is drawn, turned by the stop angle, is the pointer.
          EXPECT_NEAR(Normalized(SectorCentre(i, sectors, offset) + rotation), kPointerAngle,
                      0.01f);
        }
}

TEST(WheelAngles, ARotationBetweenSectorsShowsTheNearerOne) {
  EXPECT_EQ(SectorUnderPointer(45 + 20, 8, 1), 0);
  EXPECT_EQ(SectorUnderPointer(45 + 25, 8, 1), 1);
  EXPECT_EQ(SectorUnderPointer(-45, 8, 0), 7);
  EXPECT_FLOAT_EQ(Normalized(-30), 330);
  EXPECT_FLOAT_EQ(Normalized(720), 0);
}

TEST(WheelEase, StartsAtRestEndsAtTheTargetAndNeverTurnsBack) {
  EXPECT_FLOAT_EQ(SpinEase(0), 0);
  EXPECT_FLOAT_EQ(SpinEase(1), 1);
  EXPECT_FLOAT_EQ(SpinEase(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(SpinEase(-1), 0);
  EXPECT_FLOAT_EQ(SpinEase(2), 1);
  float last = 0;
  for (int i = 1; i <= 100; ++i) {
    const float v = SpinEase(static_cast<float>(i) / 100);
    EXPECT_GE(v, last);
    last = v;
  }
}

}  // namespace
}  // namespace bluff::wheel
