#pragma once
// What the window benches share: an offscreen software window without vsync or audio, a prefs
// store in a fresh temporary folder, the first frame timed from the start and the later frames'
// statistics, and the peak resident memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "platform/sdl/sdl_app.h"

namespace windowbench {

using Clock = std::chrono::steady_clock;

inline double PeakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

class WindowBench {
 public:
  explicit WindowBench(const std::string& name)
      : started_(Clock::now()),
        dir_(Prepare(std::filesystem::temp_directory_path() / name)),
        prefs_(dir_ / "prefs.json"),
        prefs_scope_(&prefs_) {
    options.software = true;
    options.vsync = false;
    options.audio = false;
    options.platform.data_dir = dir_;
    options.onFrame = [this](const platform::sdl::FrameTiming& t) {
      if (firstFrameMs < 0)
        firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
      else
        stats.Add(t);  // the first frame loads the scenes; it is reported on its own
    };
  }
  ~WindowBench() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  platform::sdl::WindowOptions options;
  platform::sdl::FrameStats stats;
  double firstFrameMs = -1;

 private:
  static std::filesystem::path Prepare(const std::filesystem::path& dir) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }

  Clock::time_point started_;
  std::filesystem::path dir_;
  engine::PrefsStore prefs_;
  engine::ScopedPrefsStore prefs_scope_;
};

}  // namespace windowbench
