/*
 * Times real waits on the steady clock, so the bounds leave room for a busy machine: lower bounds
 * sit just under the nominal time, upper ones far below the full wait.
 */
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
  const auto start = Clock::now();
  // The first frame has none before it, so no time has passed.
  EXPECT_EQ(pacer.NextFrame(), 0.f);
  float told = 0;
  for (int i = 0; i < 5; ++i) {
    const float dt = pacer.NextFrame();
    EXPECT_GE(dt, 0.0195f);  // never early
    told += dt;
  }
  const double passed = std::chrono::duration<double>(Clock::now() - start).count();
  // The frames are told the real time: all of it that passed between them, and no more.
  EXPECT_LE(told, passed + 1e-4);
  // Five frames of at least 0.0195 s each add up to 0.0975 s.
  EXPECT_GE(told, 0.0975);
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
  // 500 ms lies well between the wake at 30 ms and the full second.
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

// Two waits, because a single remembered wake would release the first and leave the second to last
// its full second.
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
