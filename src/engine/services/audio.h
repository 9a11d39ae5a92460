#pragma once
// The audio interface the game plays through. One music channel (a single track, optionally
// looped) and fire-and-forget effects. Volumes are 0..1 (clamped); muting silences both channels
// without losing the volumes. Each game thread has a current backend; with none, audio is silent.
#include <string>

#include "engine/services/thread_current.h"

namespace engine {

struct AudioClip {
  std::string name;  // e.g. "ButtonTap"
  std::string path;  // resource path, e.g. "FX/ButtonTap"
  float length = 0;  // seconds
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Replaces whatever music is playing.
  virtual void PlayMusic(const AudioClip& clip, bool loop, float volume) = 0;
  virtual void StopMusic() = 0;
  // The music's own volume (as given to PlayMusic), e.g. when its source changes volume or mute.
  virtual void SetMusicTrackVolume(float volume) = 0;
  virtual void PlayEffect(const AudioClip& clip, float volume) = 0;

  // Channel volumes and mute, multiplied over every track of the channel.
  virtual void SetMusicVolume(float volume) = 0;
  virtual void SetEffectsVolume(float volume) = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual bool muted() const = 0;

  static AudioBackend* Current() { return ThreadCurrent<AudioBackend>::Get(); }
  static void SetCurrent(AudioBackend* backend) { ThreadCurrent<AudioBackend>::Set(backend); }
};

using ScopedAudioBackend = ScopedCurrent<AudioBackend>;

// Volumes outside 0..1 (and NaN) are brought into range.
float ClampVolume(float volume);

}  // namespace engine
