/*
 * Turns a source's settings into calls on the current backend, where there is one. A per-thread
 * pointer names the source holding the single music track: Play takes it, Stop gives it up, and
 * only the holder may change the track's volume. Whether a source is playing is worked out from
 * its start time, so it needs no backend.
 */
#include "engine/services/audio_source.h"

#include "engine/core/engine.h"

namespace engine {

namespace {
// The source whose clip is the music track of this thread's game.
thread_local const AudioSource* music_owner = nullptr;
}  // namespace

bool AudioSource::OwnsMusic() const {
  return music_owner == this;
}

// Leaves no dangling owner even if the source goes without its OnDestroy.
AudioSource::~AudioSource() {
  if (OwnsMusic()) music_owner = nullptr;
}

void AudioSource::SetVolume(float volume) {
  volume_ = ClampVolume(volume);
  if (OwnsMusic() && AudioBackend::Current())
    AudioBackend::Current()->SetMusicTrackVolume(TrackVolume());
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (OwnsMusic() && AudioBackend::Current())
    AudioBackend::Current()->SetMusicTrackVolume(TrackVolume());
}

void AudioSource::Play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  Stop();
  started_at_ = engine().time();
  AudioBackend* backend = AudioBackend::Current();
  // Muted music still starts, at volume 0, so unmuting can raise it later; a muted effect is never
  // sent.
  if (channel_ == AudioChannel::Music) {
    music_owner = this;
    if (backend) backend->PlayMusic(*clip_, loop_, TrackVolume());
  } else if (backend && !mute_) {
    backend->PlayEffect(*clip_, volume_);
  }
}

void AudioSource::Stop() {
  // A source that has lost the track must not silence its new holder.
  if (OwnsMusic()) {
    if (AudioBackend* backend = AudioBackend::Current()) backend->StopMusic();
    music_owner = nullptr;
  }
  started_at_.reset();
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volume_scale) {
  if (mute_ || !isActiveAndEnabled()) return;
  if (AudioBackend* backend = AudioBackend::Current())
    backend->PlayEffect(clip, volume_ * ClampVolume(volume_scale));
}

bool AudioSource::isPlaying() const {
  if (!started_at_ || !clip_) return false;
  if (channel_ == AudioChannel::Music && !OwnsMusic()) return false;
  if (loop_ && channel_ == AudioChannel::Music) return true;
  // A clip of 2 seconds started at time 10 counts as playing until just before 12.
  return engine().time() < *started_at_ + clip_->length;
}

}  // namespace engine
