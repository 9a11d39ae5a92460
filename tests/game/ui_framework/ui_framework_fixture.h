#pragma once
// The UI framework's tests run on an engine with an event system, a prefs store that is never
// saved, a headless audio backend and (on request) the game's SoundManager playing the real
// effect files of the assets folder.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/services/audio_source.h"
#include "engine/services/headless_audio.h"
#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"
#include "game/common/game.h"
#include "game/ui/sound_manager.h"
#include "support/ui_helpers.h"

namespace uitest {

class UiFrameworkTest : public testsupport::UiTest {
 protected:
  UiFrameworkTest()
      : prefs_(std::filesystem::temp_directory_path() / "bluff-ui-framework-never-saved.json"),
        prefs_scope_(&prefs_),
        audio_scope_(&audio_) {
    bluff::Game::ResetForNewRun();
    prefs_.SetInt(bluff::SoundManager::kMusicEnabledKey, 1);
    prefs_.SetInt(bluff::SoundManager::kSFXEnabledKey, 1);
  }
  ~UiFrameworkTest() override {
    DestroyEngine();  // OnDestroy runs while prefs and audio still exist
    bluff::Game::ResetForNewRun();
  }

  // A SoundManager with its two channels, awake and started.
  bluff::SoundManager* MakeSoundManager() {
    bluff::SoundManager* manager = bluff::CreateSoundManager();
    Frame();  // Start
    return manager;
  }

  // Names of the effects heard so far.
  std::vector<std::string> Heard() const {
    std::vector<std::string> names;
    for (const auto& e : audio_.effects()) names.push_back(e.clip);
    return names;
  }

  engine::PrefsStore prefs_;
  engine::ScopedPrefsStore prefs_scope_;
  engine::HeadlessAudio audio_;
  engine::ScopedAudioBackend audio_scope_;
};

}  // namespace uitest
