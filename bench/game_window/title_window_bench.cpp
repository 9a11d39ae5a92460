// The title scene in its window, measured: the first start of an offline device (splash, then the
// language choice) drawn by SDL's software renderer with vsync off. Prints the time from start to
// the title scene's first drawn frame, the median frame time and the peak resident memory.
//   title_window_bench [FRAMES]   (SDL_VIDEODRIVER=offscreen when there is no display)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "engine/ui/event_system.h"
#include "game/config/config_resources.h"
#include "game/config/game_skin_data.h"
#include "game/scenes/title_scene.h"
#include "game/ui/localization.h"
#include "platform/sdl/sdl_app.h"

namespace {

using Clock = std::chrono::steady_clock;

double PeakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = Clock::now();
  const long long frames = argc > 1 ? std::atoll(argv[1]) : 600;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  const auto dir = std::filesystem::temp_directory_path() / "bluff_title_window_bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::PrefsStore prefs(dir / "prefs.json");
  engine::ScopedPrefsStore prefs_scope(&prefs);

  platform::sdl::FrameStats stats;
  double first_frame_ms = -1;
  platform::sdl::WindowOptions options;
  options.software = true;
  options.vsync = false;
  options.audio = false;
  options.platform.data_dir = dir;
  options.platform.force_offline = true;
  options.onFrame = [&](const platform::sdl::FrameTiming& t) {
    if (first_frame_ms < 0)
      first_frame_ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    else
      stats.Add(t);
  };
  try {
    platform::sdl::SdlApp app(options);
    bluff::GameSkinData::UseResources(bluff::ConfigResources(app.resources().root() / "config"));
    bluff::InitLocalization(app.resources().root() / "l10n" / "texts.csv", "en");
    engine::EventSystem events;
    engine::Engine engine(42);
    bluff::RegisterTitleScene(engine);
    engine.LoadSceneNow("IntroScene");
    app.Attach(engine, events);
    for (long long f = 0; f < frames; ++f) app.Step(engine, 1.f / 60.f);
    app.Detach(engine);
    std::printf(
        "title_window: %lld frames of the title scene's first start, software renderer, "
        "1280x720\n",
        frames);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "title_window: %s\n", e.what());
    return 1;
  }
  std::printf("  first frame  %.1f ms from start   (target: under 300 ms)\n", first_frame_ms);
  std::printf("  frame time   median %.3f ms   p99 %.3f ms\n", stats.WallPercentile(50) * 1e3,
              stats.WallPercentile(99) * 1e3);
  std::printf("  peak RSS     %.1f MB   (target: under 120 MB)\n", PeakResidentMB());
  std::filesystem::remove_all(dir);
  return 0;
}
