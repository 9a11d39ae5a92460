/*
 * Measures CPU time and collects per-frame costs, which are sorted only when a percentile is asked
 * for.
 */
#include "platform/sdl/frame_timing.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace platform::sdl {

namespace {

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // For ten values, p = 50 gives rank 5 and index 4; p = 0 gives rank 0, which is taken as the
  // smallest value.
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(values.size()));
  const size_t index = rank < 1 ? 0 : size_t(rank) - 1;
  return values[std::min(index, values.size() - 1)];
}

}  // namespace

double ThreadCpuSeconds() {
  timespec ts{};
  // This clock counts the calling thread only, so both ends of a span must be read on the same
  // thread.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void FrameStats::Add(const FrameTiming& t) {
  if (t.frame == 0) first_frame_ = t.sinceStartSeconds;
  wall_.push_back(t.wallSeconds);
  cpu_.push_back(t.cpuSeconds);
}

double FrameStats::WallPercentile(double p) const {
  return Percentile(wall_, p);
}
double FrameStats::CpuPercentile(double p) const {
  return Percentile(cpu_, p);
}

}  // namespace platform::sdl
