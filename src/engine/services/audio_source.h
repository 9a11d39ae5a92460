#pragma once
// A behaviour that plays a clip through the current audio backend. A source on the music
// channel owns the single music track while it plays (and `loop` repeats it); a source on the
// effects channel fires its clip as an effect (effects do not loop). Disabling or destroying the
// source stops it. A muted source keeps "playing" silently, so unmuting music resumes it.
// Playing music on one source takes the track from any other: that one stops playing.
#include <optional>

#include "engine/core/component.h"
#include "engine/services/audio.h"

namespace engine {

enum class AudioChannel { Effects, Music };

class AudioSource : public Behaviour {
 public:
  ~AudioSource() override;

  const std::optional<AudioClip>& clip() const { return clip_; }
  void SetClip(AudioClip clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  AudioChannel channel() const { return channel_; }
  void SetChannel(AudioChannel channel) { channel_ = channel; }

  void Play();
  void Stop();
  // Plays `clip` once as an effect at volume * volume_scale, leaving the source's clip alone.
  void PlayOneShot(const AudioClip& clip, float volume_scale = 1.f);
  // Playing since Play(): until Stop(), or until the clip's length has passed unless it loops.
  bool isPlaying() const;

 protected:
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  float TrackVolume() const { return mute_ ? 0.f : volume_; }
  // Whether the music track is still this source's (another music source may have taken it).
  bool OwnsMusic() const;

  std::optional<AudioClip> clip_;
  float volume_ = 1;
  bool mute_ = false;
  bool loop_ = false;
  AudioChannel channel_ = AudioChannel::Effects;
  std::optional<double> started_at_;  // engine time of the last Play()
};

}  // namespace engine
