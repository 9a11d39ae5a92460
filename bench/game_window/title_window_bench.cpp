// The title scene in its window, measured: the first start of an offline device (splash, then the
// language choice) drawn by SDL's software renderer with vsync off. Prints the time from start to
// the title scene's first drawn frame, the median frame time and the peak resident memory.
//   title_window_bench [FRAMES]   (SDL_VIDEODRIVER=offscreen when there is no display)
#include <cstdio>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "game/config/config_resources.h"
#include "game/config/game_skin_data.h"
#include "game/scenes/title_scene.h"
#include "game/ui/localization.h"
#include "window_bench.h"

int main(int argc, char** argv) {
  const long long frames = argc > 1 ? std::atoll(argv[1]) : 600;
  windowbench::WindowBench bench("bluff_title_window_bench");
  platform::sdl::WindowOptions options = bench.options;
  options.platform.force_offline = true;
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
  std::printf("  first frame  %.1f ms from start   (target: under 300 ms)\n", bench.firstFrameMs);
  std::printf("  frame time   median %.3f ms   p99 %.3f ms\n", bench.stats.WallPercentile(50) * 1e3,
              bench.stats.WallPercentile(99) * 1e3);
  std::printf("  peak RSS     %.1f MB   (target: under 120 MB)\n", windowbench::PeakResidentMB());
  return 0;
}
