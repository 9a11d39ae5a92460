#include "engine/services/audio_source.h"

#include "engine/core/engine.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
  volume_ = ClampVolume(volume);
  if (owns_music_ && AudioBackend::Current())
    AudioBackend::Current()->SetMusicTrackVolume(TrackVolume());
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (owns_music_ && AudioBackend::Current())
    AudioBackend::Current()->SetMusicTrackVolume(TrackVolume());
}

void AudioSource::Play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  Stop();
  started_at_ = engine().time();
  AudioBackend* backend = AudioBackend::Current();
  if (channel_ == AudioChannel::Music) {
    owns_music_ = true;
    if (backend) backend->PlayMusic(*clip_, loop_, TrackVolume());
  } else if (backend && !mute_) {
    backend->PlayEffect(*clip_, volume_);
  }
}

void AudioSource::Stop() {
  if (owns_music_)
    if (AudioBackend* backend = AudioBackend::Current()) backend->StopMusic();
  owns_music_ = false;
  started_at_.reset();
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volume_scale) {
  if (mute_ || !isActiveAndEnabled()) return;
  if (AudioBackend* backend = AudioBackend::Current())
    backend->PlayEffect(clip, volume_ * ClampVolume(volume_scale));
}

bool AudioSource::isPlaying() const {
  if (!started_at_ || !clip_) return false;
  if (loop_ && channel_ == AudioChannel::Music) return true;
  return engine().time() < *started_at_ + clip_->length;
}

}  // namespace engine
