#pragma once
// The audio backend on SDL_mixer: one music stream (looped or once) and a pool of effect
// channels. Clips are resolved through Resources and loaded once; a missing or unreadable file
// is a warning (once per clip) and plays nothing. Without an open audio device (see SdlSession)
// every call is silently ignored, so the game runs the same.
#include <map>
#include <string>

#include "engine/services/audio.h"
#include "engine/services/resources.h"
#include "platform/sdl/sdl_handles.h"

namespace platform::sdl {

class SdlAudio : public engine::AudioBackend {
 public:
  SdlAudio(const engine::Resources& resources, bool device_open);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void PlayMusic(const engine::AudioClip& clip, bool loop, float volume) override;
  void StopMusic() override;
  void SetMusicTrackVolume(float volume) override;
  void PlayEffect(const engine::AudioClip& clip, float volume) override;
  void SetMusicVolume(float volume) override;
  void SetEffectsVolume(float volume) override;
  void SetMuted(bool muted) override;
  bool muted() const override { return muted_; }

  bool deviceOpen() const { return open_; }
  // Clips loaded so far (including those that failed, which are remembered as such).
  size_t cachedEffects() const { return effects_.size(); }
  size_t cachedMusic() const { return music_.size(); }
  bool musicPlaying() const;

 private:
  Mix_Chunk* Effect(const engine::AudioClip& clip);
  Mix_Music* Music(const engine::AudioClip& clip);
  void ApplyMusicVolume();

  const engine::Resources& resources_;
  bool open_;
  std::map<std::string, ChunkPtr, std::less<>> effects_;
  std::map<std::string, MusicPtr, std::less<>> music_;
  float track_volume_ = 1;
  float music_volume_ = 1;
  float effects_volume_ = 1;
  bool muted_ = false;
};

}  // namespace platform::sdl
