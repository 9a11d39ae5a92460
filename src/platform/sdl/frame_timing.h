#pragma once
// What each windowed frame cost: wall time from the start of the frame until it was shown (with
// vsync that includes waiting for the display; a frame-rate cap's sleep is not counted), the main
// thread's CPU time in the same span, and the time from the platform's start to that frame shown.
// Benchmarks collect these through WindowOptions::onFrame and summarise them with FrameStats.
#include <cstddef>
#include <vector>

namespace platform::sdl {

struct FrameTiming {
  long long frame = 0;     // 0 for the first drawn frame
  double wallSeconds = 0;  // this frame, start to shown
  double cpuSeconds = 0;   // main-thread CPU in the same span
  double sinceStartSeconds =
      0;  // platform start to this frame's end (frame 0: time to first frame)
};

// The main thread's CPU time so far, in seconds.
double ThreadCpuSeconds();

class FrameStats {
 public:
  void Add(const FrameTiming& t);
  size_t count() const { return wall_.size(); }
  // Percentiles (0..100, nearest rank) of the frames seen so far; 0 with none.
  double WallPercentile(double p) const;
  double CpuPercentile(double p) const;
  double timeToFirstFrame() const { return first_frame_; }

 private:
  std::vector<double> wall_, cpu_;
  double first_frame_ = 0;
};

}  // namespace platform::sdl
