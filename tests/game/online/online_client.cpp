/*
 * Runs a headless game client on a thread of its own and lets the test thread drive it step by
 * step. The constructor starts Run(), which builds the world, loads the game scene, reports ready
 * and then serves a task queue until it is stopped. Do() queues a function and blocks until it has
 * run, and Frames() and PumpUntil() advance the game through it. One mutex guards the queue and
 * the flags, and one condition variable signals ready, new task, task done and stop.
 */
#include "online_client.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/services/headless_audio.h"
#include "engine/services/headless_platform_services.h"
#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "engine/ui/event_system.h"
#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/scenes/game_scene.h"
#include "platform/headless/headless_driver.h"
#include "touch_player.h"

namespace bluff::testing {

namespace {

// Random, but the first of the preferred decisions the table offers is taken.
class PreferringMind : public sim::RandomMind {
 public:
  PreferringMind(std::uint64_t seed, std::vector<sim::TouchAction> prefer)
      : RandomMind(seed), prefer_(std::move(prefer)) {}
  sim::TouchAction ChooseAction(const std::vector<sim::TouchAction>& shown) override {
    // The order of prefer_ decides, not that of `shown`: with {Call, Lay} preferred and Lay, Call
    // shown, Call is taken. An empty list leaves every choice to RandomMind.
    for (sim::TouchAction action : prefer_)
      if (std::find(shown.begin(), shown.end(), action) != shown.end()) return action;
    return RandomMind::ChooseAction(shown);
  }

 private:
  std::vector<sim::TouchAction> prefer_;
};

}  // namespace

// Member order matters: each scope follows the object it points to, so it is destroyed first, and
// the player goes before the events and engine it uses.
struct OnlineClient::World {
  explicit World(const std::filesystem::path& dir, std::uint64_t seed)
      : platform({.data_dir = dir, .force_offline = false}),
        platformScope(&platform),
        audioScope(&audio),
        prefs(dir / "prefs.json"),
        prefsScope(&prefs),
        engine(seed),
        driver(engine) {}
  engine::HeadlessPlatformServices platform;
  engine::ScopedPlatform platformScope;
  engine::HeadlessAudio audio;
  engine::ScopedAudioBackend audioScope;
  engine::PrefsStore prefs;
  engine::ScopedPrefsStore prefsScope;
  engine::Engine engine;
  platform::HeadlessDriver driver;
  engine::EventSystem events;
  std::unique_ptr<sim::TouchPlayer> player;
};

// Process id and object address keep clients with equal names in separate folders. The folder is
// emptied before the thread starts, as Run() opens the prefs in it.
OnlineClient::OnlineClient(ClientOptions options)
    : mOptions(std::move(options)),
      mDir(std::filesystem::temp_directory_path() /
           ("bluff_online_" + std::to_string(::getpid()) + "_" + mOptions.name + "_" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
  std::filesystem::remove_all(mDir);
  std::filesystem::create_directories(mDir);
  mThread = std::thread([this] { Run(); });
  std::unique_lock lock(mMutex);
  mChanged.wait(lock, [this] { return mReady; });
  if (!mStartError.empty()) throw std::runtime_error(mStartError);
}

// The thread is joined first, so the prefs store is gone before its folder is removed.
OnlineClient::~OnlineClient() {
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(mDir, ignored);
}

// A repeated call returns early, as when the destructor follows an explicit Stop(). The lock is
// released before the join because Run() needs it to finish.
void OnlineClient::Stop() {
  {
    std::lock_guard lock(mMutex);
    if (mStopping) return;
    mStopping = true;
  }
  mChanged.notify_all();
  if (mThread.joinable()) mThread.join();
}

void OnlineClient::Run() {
  try {
    World world(mDir, mOptions.seed);
    mWorld = &world;
    Game::ResetForNewRun();
    Game::FindOnlineMatch = !mOptions.privateTable;
    Game::PlayWithBots = false;
    Game::NoOfPlayers = mOptions.seats;
    Game::BetAmtForGame = mOptions.stake;
    // What the app's boot does on a first launch: the wallet's starting coins among them.
    PlayerPreference::InitialiseOnFirstLaunch();
    PlayerProfile::playerName(mOptions.name);
    // Set before the scene loads, so whatever the scene starts already finds this client's port.
    online::OnlineSettings& settings = online::OnlineSettings::ForThisThread();
    settings.port = mOptions.port;
    settings.checkDigests = true;
    settings.matchKeepAlive = mOptions.matchKeepAlive;
    world.events.Install(world.engine);
    RegisterGameScene(world.engine);
    world.engine.LoadSceneNow(kGameSceneName);
    mGame = world.engine.FindObjectOfType<GameManager>();
    if (!mGame) throw std::runtime_error("the game scene has no table");
    mSetup = mGame->GetComponent<TableSetup>();
    mRooms = mGame->GetComponent<RoomServiceManager>();
    world.player = std::make_unique<sim::TouchPlayer>(
        *mGame, world.events,
        std::make_unique<PreferringMind>(mOptions.seed * 7 + 3, mOptions.prefer));
    {
      std::lock_guard lock(mMutex);
      mReady = true;
    }
    mChanged.notify_all();
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mMutex);
        mChanged.wait(lock, [this] { return mStopping || !mTasks.empty(); });
        // Reached with an empty queue only when stopping: tasks queued earlier still run, so their
        // callers in Do() are not left waiting.
        if (mTasks.empty()) break;
        task = std::move(mTasks.front());
        mTasks.pop_front();
      }
      // Run without the mutex, which the task itself locks to set `done`.
      task();
      mChanged.notify_all();
    }
    mGame = nullptr;
    mWorld = nullptr;
  } catch (const std::exception& e) {
    std::lock_guard lock(mMutex);
    mStartError = e.what();
    mReady = true;
    mChanged.notify_all();
  }
}

// Must not be called from inside another task: the thread would wait for itself. After Stop() `fn`
// is skipped, so Get() returns a default value.
void OnlineClient::Do(const std::function<void()>& fn) {
  bool done = false;
  std::unique_lock lock(mMutex);
  if (mStopping) return;
  // Capturing locals by reference works because this call does not return before `done` is set.
  mTasks.push_back([&] {
    fn();
    std::lock_guard inner(mMutex);
    done = true;
  });
  mChanged.notify_all();
  mChanged.wait(lock, [&] { return done; });
}

double OnlineClient::time() const {
  return mWorld ? mWorld->engine.time() : 0;
}

// All n frames form one task, so no other task runs between them.
void OnlineClient::Frames(int n) {
  Do([&] {
    for (int i = 0; i < n; ++i) {
      if (mOptions.autoPlay) mWorld->player->Act();
      mWorld->driver.Step();
    }
  });
}

bool PumpUntil(const std::vector<OnlineClient*>& clients, const std::function<bool()>& done,
               int limit, int framesPerRound) {
  // Clients advance one after another, as Frames() blocks. With limit 120 and 2 frames per round,
  // each gets at most 240 frames, 4 s of game time.
  for (int round = 0; round < limit; ++round) {
    if (done()) return true;
    for (OnlineClient* client : clients) client->Frames(framesPerRound);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return done();
}

}  // namespace bluff::testing
