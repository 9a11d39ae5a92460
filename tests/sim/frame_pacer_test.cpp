#include "frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace bluff::sim {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

TEST(FramePacer, FramesComeAtTheRateAndTellTheTimePassed) {
  FramePacer pacer(50);  // 20 ms apart
  EXPECT_EQ(pacer.NextFrame(), 0.f);
  const auto start = Clock::now();
  float told = 0;
  for (int i = 0; i < 5; ++i) told += pacer.NextFrame();
  const double passed = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_GE(passed, 0.095);          // never early
  EXPECT_NEAR(told, passed, 0.005);  // the frames are told the real time
}

TEST(FramePacer, AWakeEndsTheWaitAtOnce) {
  FramePacer pacer(1);  // a second apart
  pacer.NextFrame();
  std::thread waker([&] {
    std::this_thread::sleep_for(milliseconds(30));
    pacer.Wake();
  });
  const auto start = Clock::now();
  const float dt = pacer.NextFrame();
  waker.join();
  EXPECT_LT(Clock::now() - start, milliseconds(500));
  EXPECT_GE(dt, 0.025f);
}

TEST(FramePacer, AWakeBeforeTheWaitIsNotLost) {
  FramePacer pacer(1);
  pacer.NextFrame();
  pacer.Wake();
  const auto start = Clock::now();
  pacer.NextFrame();
  EXPECT_LT(Clock::now() - start, milliseconds(500));
}

TEST(FramePacer, StopReleasesEveryLaterWait) {
  FramePacer pacer(1);
  pacer.NextFrame();
  pacer.Stop();
  EXPECT_TRUE(pacer.stopped());
  const auto start = Clock::now();
  pacer.NextFrame();
  pacer.NextFrame();
  EXPECT_LT(Clock::now() - start, milliseconds(500));
}

}  // namespace
}  // namespace bluff::sim
