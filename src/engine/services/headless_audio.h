#pragma once
// An audio backend that plays nothing and records what would be heard, for tests and simulators.
#include <optional>
#include <string>
#include <vector>

#include "engine/services/audio.h"

namespace engine {

class HeadlessAudio : public AudioBackend {
 public:
  struct Heard {
    std::string clip;  // clip name
    float volume;      // after the channel volume
  };
  struct Music {
    std::string clip;
    bool loop;
    float volume;  // the track's own volume
  };

  void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
  void StopMusic() override { music_.reset(); }
  void SetMusicTrackVolume(float volume) override;
  void PlayEffect(const AudioClip& clip, float volume) override;
  void SetMusicVolume(float volume) override { music_volume_ = ClampVolume(volume); }
  void SetEffectsVolume(float volume) override { effects_volume_ = ClampVolume(volume); }
  void SetMuted(bool muted) override { muted_ = muted; }
  bool muted() const override { return muted_; }

  // Effects that were audible: played unmuted at a volume above zero.
  const std::vector<Heard>& effects() const { return effects_; }
  void ClearEffects() { effects_.clear(); }
  // The current music track, playing or not heard (muted or at volume zero).
  const std::optional<Music>& music() const { return music_; }
  // The volume the music is heard at now (0 while muted).
  float audibleMusicVolume() const;
  float musicVolume() const { return music_volume_; }
  float effectsVolume() const { return effects_volume_; }

 private:
  std::vector<Heard> effects_;
  std::optional<Music> music_;
  float music_volume_ = 1;
  float effects_volume_ = 1;
  bool muted_ = false;
};

}  // namespace engine
