// client_cost: starts N headless game clients, one thread each, in real time at a fixed frame
// rate, and prints what a client costs: resident memory (the process's growth over the clients,
// and its peak), CPU seconds per client per second, and the frames each one ran. "idle" clients
// sit on the game scene with nothing chosen; "playing" clients play offline matches back to back
// against the computer (the local seat by taps), the nearest thing to a bot at an online table
// that needs no server.
#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/services/environment.h"
#include "engine/services/resources.h"
#include "frame_pacer.h"
#include "game/common/game.h"
#include "game/table/game_manager.h"
#include "game_instance.h"
#include "resource_usage.h"
#include "touch_player.h"

namespace {

// Runs in stages that main steers through shared atomics: each RunClient thread loads its scene
// and counts itself into ready, main raises measuring once all have done so, and raises stop after
// the requested seconds. A client takes its own baseline on the first loop pass that sees
// measuring, which keeps loading out of its figures. Each thread writes only its own
// ClientFigures, and main adds them up after the joins, so they need no lock.
struct ClientFigures {
  double cpuSeconds = 0;
  long long frames = 0;
  long long matches = 0;
};

// The figures are written before the instance is destroyed on return, so a client's teardown is
// not in its cpuSeconds. It does fall into the process figure, which main reads after the joins.
void RunClient(const std::filesystem::path& folder,
               const std::optional<std::filesystem::path>& texts, int index, bool playing,
               double fps, std::atomic<int>& ready, std::atomic<bool>& measuring,
               std::atomic<bool>& stop, ClientFigures& out) {
  // The index keeps the clients apart: client 7 gets the folder client-7 and the seed 1007.
  bluff::sim::GameInstance instance({.dataDir = folder / ("client-" + std::to_string(index)),
                                     .seed = 1000u + index,
                                     .texts = texts});
  bluff::Game::PlayWithBots = playing;
  bluff::Game::NoOfPlayers = 4;
  bluff::Game::BetAmtForGame = 100;
  bluff::GameManager* game = instance.LoadGameScene();
  std::unique_ptr<bluff::sim::TouchPlayer> player;
  if (game && playing)
    player = std::make_unique<bluff::sim::TouchPlayer>(*game, instance.events(), 77u + index);
  bluff::sim::FramePacer pacer(fps);
  ++ready;
  // -1 marks a baseline not yet taken. A client that never sees measuring keeps it and leaves its
  // CPU and frame figures at zero.
  double cpuAtStart = -1;
  long long framesAtStart = 0;
  while (!stop) {
    if (measuring && cpuAtStart < 0) {
      cpuAtStart = bluff::sim::ThreadCpuSeconds();
      framesAtStart = instance.engine().frameCount();
    }
    if (player) player->Act();
    instance.Frame(pacer.NextFrame());
    // The player was built on the finished scene's game, so both are replaced together. If the
    // load fails both end up null, and the client goes on running frames without playing.
    if (playing && game && game->IsResultDeclared()) {
      // A match counts when its result comes inside the window, even if it began earlier.
      if (measuring) ++out.matches;
      game = instance.LoadGameScene();
      player =
          game ? std::make_unique<bluff::sim::TouchPlayer>(*game, instance.events(), 99u + index)
               : nullptr;
    }
  }
  if (cpuAtStart >= 0) {
    out.cpuSeconds = bluff::sim::ThreadCpuSeconds() - cpuAtStart;
    out.frames = instance.engine().frameCount() - framesAtStart;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int clients = 50;
  double seconds = 20, fps = 60;
  std::string mode = "idle";
  CLI::App app{"What a headless game client costs in real time (memory, CPU per client)."};
  // The lower limits of --clients and --seconds also keep the divisions in the report away from
  // zero.
  app.add_option("--clients", clients, "clients, one thread each")->check(CLI::Range(1, 2000));
  app.add_option("--seconds", seconds, "seconds measured once every client runs")
      ->check(CLI::Range(1.0, 3600.0));
  app.add_option("--fps", fps, "frames per second of each client")->check(CLI::Range(1.0, 240.0));
  app.add_option("--mode", mode, "idle or playing")->check(CLI::IsMember({"idle", "playing"}));
  CLI11_PARSE(app, argc, argv);

  // The process id keeps the folders of simultaneous runs apart.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("bluff-client-cost-" + std::to_string(static_cast<long long>(::getpid())));
  std::optional<std::filesystem::path> texts;
  if (const auto assets = engine::Resources::FindRoot(engine::ProcessEnvironment(),
                                                      engine::Resources::DefaultStartDirs()))
    texts = *assets / "l10n" / "texts.csv";
  // Must be read before the first thread starts: the growth per client is the running figure minus
  // this one.
  const auto before = bluff::sim::ReadMemoryStatus();
  std::atomic<int> ready{0};
  std::atomic<bool> measuring{false}, stop{false};
  // Sized in full up front, because each thread holds a reference to its element and growing the
  // vector would move them.
  std::vector<ClientFigures> figures(static_cast<size_t>(clients));
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i)
    threads.emplace_back(RunClient, folder, texts, i, mode == "playing", fps, std::ref(ready),
                         std::ref(measuring), std::ref(stop),
                         std::ref(figures[static_cast<size_t>(i)]));
  while (ready < clients) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the scenes settle
  const auto running = bluff::sim::ReadMemoryStatus();
  const double processCpu = bluff::sim::ProcessCpuSeconds();
  measuring = true;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  // The joins must come before the folder is removed and the figures are summed, since clients use
  // both until they return.
  for (auto& thread : threads) thread.join();
  const double processCpuUsed = bluff::sim::ProcessCpuSeconds() - processCpu;
  const auto after = bluff::sim::ReadMemoryStatus();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  double cpu = 0;
  long long frames = 0, matches = 0;
  for (const ClientFigures& f : figures) {
    cpu += f.cpuSeconds;
    frames += f.frames;
    matches += f.matches;
  }
  std::printf("clients: %d %s at %.0f fps, measured %.0f s\n", clients, mode.c_str(), fps, seconds);
  if (before && running && after)
    std::printf(
        "memory: %.0f KiB resident per client (process %lld KiB before, %lld KiB running, "
        "peak %lld KiB)\n",
        static_cast<double>(running->rssKiB - before->rssKiB) / clients, before->rssKiB,
        running->rssKiB, after->peakKiB);
  // With 50 clients, 20 s and 100 s of CPU in total this prints 0.1000 s per client per second and
  // 5.00 cores.
  std::printf("cpu: %.4f s per client per second (%.2f cores for all; process %.2f cores)\n",
              cpu / clients / seconds, cpu / seconds, processCpuUsed / seconds);
  // Continuing that example, 60000 frames give 60.0 per client per second and 1666.7 us each.
  // Without frames the cost prints as 0 instead of dividing by zero.
  std::printf("frames: %.1f per client per second, %.1f us of CPU each\n",
              static_cast<double>(frames) / clients / seconds,
              frames > 0 ? cpu / static_cast<double>(frames) * 1e6 : 0);
  if (mode == "playing") std::printf("matches finished: %lld\n", matches);
  return 0;
}
