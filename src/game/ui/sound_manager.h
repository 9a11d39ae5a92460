#pragma once
// The process-wide player of interface sounds and background music: one music channel and one
// effects channel, effect clips loaded by name from "FX/<name>" on first use and cached (also
// when missing), and the two stored switches with their change events.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/services/audio.h"
#include "engine/services/audio_source.h"
#include "game/common/singleton_template.h"
#include "game/ui/audio_clips.h"

namespace bluff {

class SoundManager : public SingletonTemplate<SoundManager> {
 public:
  static constexpr const char* kMusicEnabledKey = "isMusicEnabled";
  static constexpr const char* kSFXEnabledKey = "isSFXEnabled";
  static constexpr float kRepeatInterval = 0.2f;

  // Raised with `muted` when a switch flips.
  static inline thread_local engine::Event<void(bool muted)> onMusicToggleEvent;
  static inline thread_local engine::Event<void(bool muted)> onFXToggleEvent;

  // Loads a clip by resource path; nothing when there is none. By default: the game's assets.
  using ClipLoader = std::function<std::optional<engine::AudioClip>(const std::string& path)>;

  engine::AudioSource* musicSource = nullptr;
  engine::AudioSource* sfxSource = nullptr;
  float musicVolume = 0.6f;
  float sfxVolume = 1.f;
  ClipLoader clipLoader;

  // Stored switches: on only when the stored value is exactly 1 (a missing key is off).
  static bool IsMusicEnabled();
  static bool IsSFXEnabled();

  // Once over the effects channel, overlapping what already plays.
  void PlayOneShot(AudioClips clipName, float volume);
  // `repeatCount` times, kRepeatInterval apart (nothing for 0 or less).
  void PlayOneShot(AudioClips clipName, int repeatCount, float volume);
  // Replaces whatever the effects channel plays, at this channel volume.
  void PlaySound(AudioClips clipName, float volume);
  void ToggleMusic();
  void ToggleFX();
  void StopAllSFX();
  void PauseBGMusic();
  // Plays the music again when its switch is on.
  void ResumeBGMusic();
  // The configuration's music clip on the music channel, played when the switch is on.
  void PlayBGMusic();

  // The cached clip (nothing: it is missing from the resources).
  const std::optional<engine::AudioClip>& LoadAudioClipWithName(AudioClips clipName);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine RepeatOneShot(AudioClips clipName, int repeatCount, float volume);
  std::optional<engine::AudioClip> Load(const std::string& path) const;

  std::map<AudioClips, std::optional<engine::AudioClip>> audioClipsMap;
};

// The process-wide SoundManager object with its music and effects channels, kept across scene
// loads. When one exists already, the new copy destroys itself and the existing one is returned.
SoundManager* CreateSoundManager(float musicVolume = 0.6f, float sfxVolume = 1.f);

}  // namespace bluff
