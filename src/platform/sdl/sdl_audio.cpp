/*
 * Plays one music stream and overlapping sound effects through SDL_mixer. A play call works out
 * the clip's path, takes its handle from effects_ or music_ (loading it on first use) and passes
 * it to the mixer. The maps own the handles, and a failed load is stored as null. Volumes and the
 * mute flag are stored even without a device; music follows a change at once, while effects take
 * their volume as they start.
 */
#include "platform/sdl/sdl_audio.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace platform::sdl {

namespace {

// Scales a volume to the mixer's integer steps, with 1 as MIX_MAX_VOLUME (128), so 0.25 becomes
// 32.
int MixerVolume(float v) {
  return static_cast<int>(std::lround(engine::ClampVolume(v) * MIX_MAX_VOLUME));
}

// The clip's file: its resource path, or its name under FX/ when it has none.
std::string PathOf(const engine::AudioClip& clip) {
  return clip.path.empty() ? clip.name : clip.path;
}

}  // namespace

SdlAudio::SdlAudio(const engine::Resources& resources, bool device_open)
    : resources_(resources), open_(device_open) {}

// Must run while the mixer is still open, as the handles in the maps are released right after this
// body.
SdlAudio::~SdlAudio() {
  // Without a device the play methods return before loading, so both maps are empty here.
  if (!open_) return;
  // Nothing may still play a chunk or stream when it is freed.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
}

Mix_Chunk* SdlAudio::Effect(const engine::AudioClip& clip) {
  const std::string path = PathOf(clip);
  // A null entry counts as found: it marks a clip that failed earlier and is not tried again.
  if (auto it = effects_.find(path); it != effects_.end()) return it->second.get();
  ChunkPtr chunk;
  if (auto file = resources_.Resolve(path)) {
    chunk.reset(Mix_LoadWAV(file->string().c_str()));
    if (!chunk) spdlog::warn("audio: effect '{}' did not load: {}", path, Mix_GetError());
  } else {
    spdlog::warn("audio: effect '{}' not found", path);
  }
  return effects_.emplace(path, std::move(chunk)).first->second.get();
}

Mix_Music* SdlAudio::Music(const engine::AudioClip& clip) {
  const std::string path = PathOf(clip);
  if (auto it = music_.find(path); it != music_.end()) return it->second.get();
  MusicPtr music;
  if (auto file = resources_.Resolve(path)) {
    music.reset(Mix_LoadMUS(file->string().c_str()));
    if (!music) spdlog::warn("audio: music '{}' did not load: {}", path, Mix_GetError());
  } else {
    spdlog::warn("audio: music '{}' not found", path);
  }
  return music_.emplace(path, std::move(music)).first->second.get();
}

void SdlAudio::ApplyMusicVolume() {
  // The two volumes multiply: a track at 0.5 under a music setting of 0.5 plays at 0.25.
  if (open_) Mix_VolumeMusic(muted_ ? 0 : MixerVolume(track_volume_ * music_volume_));
}

void SdlAudio::PlayMusic(const engine::AudioClip& clip, bool loop, float volume) {
  if (!open_) return;
  track_volume_ = engine::ClampVolume(volume);
  Mix_Music* music = Music(clip);
  if (!music) {
    // The request replaces the old track even when the new one cannot be loaded, so the old one
    // must not play on.
    Mix_HaltMusic();
    return;
  }
  // Muted music keeps playing unheard, so that unmuting resumes it in time.
  ApplyMusicVolume();
  if (Mix_PlayMusic(music, loop ? -1 : 0) != 0)
    spdlog::warn("audio: music '{}' did not start: {}", PathOf(clip), Mix_GetError());
  ApplyMusicVolume();
}

void SdlAudio::StopMusic() {
  if (open_) Mix_HaltMusic();
}

void SdlAudio::SetMusicTrackVolume(float volume) {
  track_volume_ = engine::ClampVolume(volume);
  ApplyMusicVolume();
}

void SdlAudio::PlayEffect(const engine::AudioClip& clip, float volume) {
  if (!open_ || muted_) return;
  const float heard = engine::ClampVolume(volume) * effects_volume_;
  // Checked before Effect(), so an inaudible effect does not even load its file.
  if (heard <= 0) return;
  Mix_Chunk* chunk = Effect(clip);
  if (!chunk) return;
  // -1 picks any free channel; with none free the effect is dropped rather than cutting off
  // another.
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    spdlog::debug("audio: no free channel for '{}'", PathOf(clip));
    return;
  }
  // A channel keeps the volume of its last use, so it is set again for each effect.
  Mix_Volume(channel, MixerVolume(heard));
}

void SdlAudio::SetMusicVolume(float volume) {
  music_volume_ = engine::ClampVolume(volume);
  ApplyMusicVolume();
}

void SdlAudio::SetEffectsVolume(float volume) {
  effects_volume_ = engine::ClampVolume(volume);
}

void SdlAudio::SetMuted(bool muted) {
  muted_ = muted;
  if (open_ && muted) Mix_HaltChannel(-1);  // effects are short: muting cuts them
  ApplyMusicVolume();
}

bool SdlAudio::musicPlaying() const {
  return open_ && Mix_PlayingMusic() != 0;
}

}  // namespace platform::sdl
