#pragma once
// One whole game client for tests: its own thread with its own engine on the fake clock (fixed
// frames), prefs store, platform services and game scene, entering a random online table through
// a real bluff-rooms. Everything that touches the client's engine runs on that thread: Do() hands
// it a function and waits for it, so the test thread reads the table between frames without a
// race. The local seat is played through taps, as a person plays it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/online/online_settings.h"
#include "game/online/room_service_manager.h"
#include "game/table/game_manager.h"
#include "game/table/table_setup.h"
#include "touch_mind.h"

namespace bluff::testing {

struct ClientOptions {
  std::string name;  // the profile's player name, and the data folder's
  std::uint16_t port = 0;
  int seats = 2;
  int stake = 100;
  std::uint64_t seed = 1;
  bool autoPlay = true;  // the local seat plays itself through taps
  // How long the connection outlives the app going to the background during a match.
  std::chrono::milliseconds matchKeepAlive{20000};
  // The turn's decision: the first of these the table offers, else one at random.
  std::vector<sim::TouchAction> prefer;
  bool privateTable = false;  // enter through the private-table screens instead of matchmaking
};

class OnlineClient {
 public:
  explicit OnlineClient(ClientOptions options);
  ~OnlineClient();
  OnlineClient(const OnlineClient&) = delete;
  OnlineClient& operator=(const OnlineClient&) = delete;

  // Runs `fn` on the client's thread between two frames and returns when it is done.
  void Do(const std::function<void()>& fn);
  template <class T>
  T Get(const std::function<T()>& fn) {
    T value{};
    Do([&] { value = fn(); });
    return value;
  }
  void Frames(int n);  // n frames of 1/60 s, the local seat acting before each

  // Only inside Do().
  GameManager& game() { return *mGame; }
  TableSetup& setup() { return *mSetup; }
  RoomServiceManager& rooms() { return *mRooms; }
  double time() const;

  // Leaves for good: the scene and its engine end (the room sees the client go).
  void Stop();
  const ClientOptions& options() const { return mOptions; }
  void SetAutoPlay(bool on) {
    Do([&] { mOptions.autoPlay = on; });
  }

 private:
  struct World;
  void Run();

  ClientOptions mOptions;
  std::filesystem::path mDir;
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::deque<std::function<void()>> mTasks;
  bool mReady = false, mStopping = false;
  std::string mStartError;
  GameManager* mGame = nullptr;
  TableSetup* mSetup = nullptr;
  RoomServiceManager* mRooms = nullptr;
  World* mWorld = nullptr;
  std::thread mThread;
};

// Steps every client in turn until `done` holds (checked between rounds) or `limit` rounds
// pass; a short sleep between rounds lets the network move.
bool PumpUntil(const std::vector<OnlineClient*>& clients, const std::function<bool()>& done,
               int limit = 200000, int framesPerRound = 2);

}  // namespace bluff::testing
