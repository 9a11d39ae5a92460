/*
 * Keeps the state of music and effects in memory in place of sound output.
 */
#include "engine/services/headless_audio.h"

namespace engine {

void HeadlessAudio::PlayMusic(const AudioClip& clip, bool loop, float volume) {
  music_ = Music{clip.name, loop, ClampVolume(volume)};
}

void HeadlessAudio::SetMusicTrackVolume(float volume) {
  if (music_) music_->volume = ClampVolume(volume);
}

void HeadlessAudio::PlayEffect(const AudioClip& clip, float volume) {
  // The volume is fixed when the effect is played: 0.5 on a channel at 0.5 is recorded as 0.25,
  // whatever is set later.
  const float heard = muted_ ? 0.f : ClampVolume(volume) * effects_volume_;
  if (heard > 0) effects_.push_back({clip.name, heard});
}

float HeadlessAudio::audibleMusicVolume() const {
  if (!music_ || muted_) return 0;
  return music_->volume * music_volume_;
}

}  // namespace engine
