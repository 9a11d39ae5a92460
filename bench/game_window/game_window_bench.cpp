// The game in its window, measured: a four-seat offline match drawn by SDL's software renderer
// with vsync off, the local seat played by pressing its buttons. Prints the median and p99 frame
// time, CPU per frame, the time from start to the first drawn frame and the peak resident memory.
//   game_window_bench [FRAMES] [--no-hud]   (SDL_VIDEODRIVER=offscreen when there is no display)
// --no-hud draws the table alone, to tell the HUD's share of a frame.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "engine/services/resources.h"
#include "engine/ui/event_system.h"
#include "game/common/game.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_scene_hud.h"
#include "game/ui/keyboard_play.h"
#include "game/ui/localization.h"
#include "platform/sdl/sdl_app.h"
#include "window_bench.h"

namespace {

bool Shown(const engine::GameObject* o) {
  return o && o->activeInHierarchy();
}
bool Press(engine::GameObject* o) {
  return bluff::KeyboardPlay::Press(o ? o->GetComponent<engine::Button>() : nullptr);
}

// The local seat's part, one press per call: the rank, a slot, a lay of one card, or a pass.
void PlayLocalSeat(bluff::GameManager& game, long long frame) {
  if (frame % 20 != 0) return;  // a person's pace, not every frame
  if (Shown(game.scene().mBluffWindow)) {
    Press(game.scene().mBluffWindow->FindChild("Dialog/Ranks/Rank_Q"));
  } else if (Shown(game.scene().mOpenWindow)) {
    Press(game.scene().mCardsInOpenView[0]->gameObject());
  } else if (game.isLocalTurn && Shown(game.scene().mLocalActionButtons)) {
    if (Shown(game.scene().mLayButton) && game.scene().mPlayer1Hand->childCount() > 0) {
      if (game.mCardsForRound.empty())
        Press(game.scene().mPlayer1Hand->GetChild(0));
      else
        Press(game.scene().mLayButton);
    } else if (Shown(game.scene().mPassButton)) {
      Press(game.scene().mPassButton);
    } else {
      Press(game.scene().mCallButton);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long long frames = argc > 1 ? std::atoll(argv[1]) : 3000;
  const bool with_hud = !(argc > 2 && std::string(argv[2]) == "--no-hud");
  windowbench::WindowBench bench("bluff_game_window_bench");
  platform::sdl::FrameStats& stats = bench.stats;
  platform::sdl::WindowOptions options = bench.options;
  try {
    platform::sdl::SdlApp app(options);
    bluff::InitLocalization(app.resources().root() / "l10n" / "texts.csv", "en");
    bluff::Game::PlayWithBots = true;
    bluff::Game::NoOfPlayers = 4;
    bluff::Game::BetAmtForGame = 100;
    engine::EventSystem events;
    engine::Engine engine(42);
    bluff::RegisterGameScene(engine);
    bluff::RegisterGameSceneHUD(engine);
    engine.LoadSceneNow(bluff::kGameSceneName);
    if (with_hud) engine.LoadSceneNow(bluff::kGameSceneHUDName, engine::LoadSceneMode::Additive);
    app.Attach(engine, events);
    long long matches = 0;
    for (long long f = 0; f < frames; ++f) {
      app.Step(engine, 1.f / 60.f);
      auto* game = engine.FindObjectOfType<bluff::GameManager>();
      if (!game) continue;
      if (Shown(game->scene().mResultScreen)) {  // the next match
        ++matches;
        engine.LoadScene(bluff::kGameSceneName);
        if (with_hud) engine.LoadScene(bluff::kGameSceneHUDName, engine::LoadSceneMode::Additive);
        continue;
      }
      PlayLocalSeat(*game, f);
    }
    app.Detach(engine);
    std::printf(
        "game_window: %lld frames of a four-seat offline match%s, software renderer, "
        "1280x720, %lld matches finished\n",
        frames, with_hud ? " with its HUD" : " (the table alone)", matches);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "game_window: %s\n", e.what());
    return 1;
  }
  std::printf("  frame time   median %.3f ms   p99 %.3f ms   (target: median under 4 ms)\n",
              stats.WallPercentile(50) * 1e3, stats.WallPercentile(99) * 1e3);
  std::printf("  CPU/frame    median %.3f ms   p99 %.3f ms\n", stats.CpuPercentile(50) * 1e3,
              stats.CpuPercentile(99) * 1e3);
  std::printf("  first frame  %.1f ms from start   (target: under 500 ms)\n", bench.firstFrameMs);
  std::printf("  peak RSS     %.1f MB   (target: under 150 MB)\n", windowbench::PeakResidentMB());
  return 0;
}
