#pragma once
// One whole headless game: its own data folder (prefs, device id), platform services, audio,
// engine, event system, the boot scene's singletons and the game's scenes, the way the game app
// composes them. Everything in
// the game reaches these through per-thread "current" pointers, so an instance is built, run and
// destroyed on one thread, and a thread holds one instance at a time.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/core/engine.h"
#include "engine/services/audio.h"
#include "engine/services/headless_audio.h"
#include "engine/services/headless_platform_services.h"
#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "engine/ui/event_system.h"

namespace bluff {
class GameManager;
}

namespace bluff::sim {

struct InstanceConfig {
  std::filesystem::path dataDir;  // made if missing
  uint64_t seed = 1;              // the engine's generator: the computer's choices
  // The game's texts; without them every text shows its key, which a bot does not mind.
  std::optional<std::filesystem::path> texts;
};

class GameInstance {
 public:
  explicit GameInstance(const InstanceConfig& config);
  ~GameInstance();
  GameInstance(const GameInstance&) = delete;
  GameInstance& operator=(const GameInstance&) = delete;

  engine::Engine& engine() { return engine_; }
  engine::EventSystem& events() { return events_; }
  engine::PrefsStore& prefs() { return prefs_; }
  engine::HeadlessPlatformServices& platform() { return platform_; }

  // Loads the game scene with its HUD at once; the scene's table, or null if it has none.
  GameManager* LoadGameScene();
  // One frame of `dt` seconds.
  void Frame(float dt);

 private:
  static std::filesystem::path Made(const std::filesystem::path& folder);

  engine::HeadlessPlatformServices platform_;
  engine::ScopedPlatform platformScope_;
  engine::HeadlessAudio audio_;
  engine::ScopedAudioBackend audioScope_;
  engine::PrefsStore prefs_;
  engine::ScopedPrefsStore prefsScope_;
  // The engine goes before the services its objects use, and after them comes its input.
  engine::Engine engine_;
  engine::EventSystem events_;
};

}  // namespace bluff::sim
