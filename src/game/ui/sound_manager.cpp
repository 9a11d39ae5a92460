/*
 * Plays music and effects over two audio sources, with the stored switches deciding whether
 * anything starts. Awake sets up the channels, Start begins the music, and effects go through a
 * clip cache before they reach their source. Toggling mutes or unmutes a source as well as storing
 * the switch, so that a sound already playing is affected too.
 */
#include "game/ui/sound_manager.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/services/player_prefs.h"
#include "game/config/config_error.h"
#include "game/config/game_skin_data.h"
#include "game/ui/audio_clip_loader.h"

namespace bluff {

SoundManager* CreateSoundManager(float musicVolume, float sfxVolume) {
  // An existing manager keeps its own volumes; the arguments are then ignored.
  if (SoundManager* existing = SoundManager::instance()) return existing;
  engine::GameObject* root = engine::GameObject::Create("SoundManager");
  root->SetActive(false);  // woken with its channels in place
  auto* music = engine::GameObject::Create("Music", root)->AddComponent<engine::AudioSource>();
  auto* effects = engine::GameObject::Create("SFX", root)->AddComponent<engine::AudioSource>();
  auto* manager = root->AddComponent<SoundManager>();
  manager->musicSource = music;
  manager->sfxSource = effects;
  manager->musicVolume = musicVolume;
  manager->sfxVolume = sfxVolume;
  // Awake reads the sources and volumes assigned above. Run before that, it would find null
  // sources and leave both channels without their loop, channel and volume settings.
  root->SetActive(true);
  return manager;
}

bool SoundManager::IsMusicEnabled() {
  return engine::PlayerPrefs::GetInt(kMusicEnabledKey) == 1;
}
bool SoundManager::IsSFXEnabled() {
  return engine::PlayerPrefs::GetInt(kSFXEnabledKey) == 1;
}

void SoundManager::Awake() {
  SingletonTemplate::Awake();
  // A duplicate stops here, so it does not set up any channel.
  if (instance() != this) return;
  if (musicSource) {
    musicSource->SetChannel(engine::AudioChannel::Music);
    musicSource->SetLoop(true);
    musicSource->SetVolume(musicVolume);
  }
  if (sfxSource) {
    sfxSource->SetChannel(engine::AudioChannel::Effects);
    sfxSource->SetVolume(sfxVolume);
  }
}

void SoundManager::Start() {
  if (instance() == this && IsMusicEnabled()) PlayBGMusic();
}

std::optional<engine::AudioClip> SoundManager::Load(const std::string& path) const {
  // An installed loader replaces the game's assets completely: when it finds nothing, the assets
  // are not tried.
  if (clipLoader) return clipLoader(path);
  const engine::Resources* resources = GameResources();
  return resources ? LoadAudioClip(*resources, path) : std::nullopt;
}

void SoundManager::PlayBGMusic() {
  if (!musicSource) return;
  // Declared outside the try block because the warning for a missing clip needs it too. A
  // configuration error ends in a warning and silence, not in a failed start.
  std::string path;
  try {
    path = GameSkinData::currentGameData().backgroundMusicClip();
  } catch (const ConfigError& e) {
    spdlog::warn("no background music: {}", e.what());
    return;
  }
  const auto clip = Load(path);
  if (!clip) {
    spdlog::warn("background music \"{}\" not found", path);
    return;
  }
  // The clip is set even while the switch is off; ResumeBGMusic plays what the source holds and
  // loads nothing itself.
  musicSource->SetClip(*clip);
  if (IsMusicEnabled()) musicSource->Play();
}

const std::optional<engine::AudioClip>& SoundManager::LoadAudioClipWithName(AudioClips clipName) {
  auto it = audioClipsMap.find(clipName);
  // A missing clip is stored as an empty entry, so its resource is not looked for again. The
  // returned reference stays valid when other clips are added, because a std::map does not move
  // its elements.
  if (it == audioClipsMap.end())
    it = audioClipsMap.emplace(clipName, Load(AudioClipResourcePath(clipName))).first;
  return it->second;
}

void SoundManager::PlayOneShot(AudioClips clipName, float volume) {
  if (!sfxSource) return;
  // Looked up before the switch is tested, so a clip asked for with effects off is already cached
  // when they come on.
  const auto& clip = LoadAudioClipWithName(clipName);
  if (!clip || !IsSFXEnabled()) return;
  sfxSource->PlayOneShot(*clip, volume);
}

void SoundManager::PlayOneShot(AudioClips clipName, int repeatCount, float volume) {
  if (repeatCount <= 0) return;
  StartRoutine(RepeatOneShot(clipName, repeatCount, volume));
}

engine::Routine SoundManager::RepeatOneShot(AudioClips clipName, int repeatCount, float volume) {
  for (int i = 0; i < repeatCount; ++i) {
    PlayOneShot(clipName, volume);  // looks the clip and the switch up again each round
    // No wait follows the last round: three repeats sound at about 0, 0.2 and 0.4 s, and then the
    // routine ends.
    if (i + 1 < repeatCount) co_await engine::Wait(kRepeatInterval);
  }
}

void SoundManager::PlaySound(AudioClips clipName, float volume) {
  if (!sfxSource) return;
  const auto& clip = LoadAudioClipWithName(clipName);
  if (!clip || !IsSFXEnabled()) return;
  // This changes the channel's own volume, which stays until it is set again, whereas PlayOneShot
  // hands its volume over with the clip.
  sfxSource->SetVolume(volume);
  sfxSource->SetClip(*clip);
  sfxSource->Play();
}

void SoundManager::ToggleMusic() {
  if (IsMusicEnabled()) {
    engine::PlayerPrefs::SetInt(kMusicEnabledKey, 0);
    // Muted, not stopped, so a track that is still playing can be heard again without starting
    // over.
    if (musicSource) musicSource->SetMute(true);
    onMusicToggleEvent.Invoke(true);
  } else {
    // Stored before the music is started, because PlayBGMusic reads the switch again and would
    // stay silent on the old value.
    engine::PlayerPrefs::SetInt(kMusicEnabledKey, 1);
    if (musicSource) {
      musicSource->SetMute(false);
      // False when the game began with music off: Start then skipped the track, and it has to be
      // loaded now.
      if (!musicSource->isPlaying()) PlayBGMusic();
    }
    onMusicToggleEvent.Invoke(false);
  }
}

void SoundManager::ToggleFX() {
  if (IsSFXEnabled()) {
    // The switch alone only holds back new effects; the mute also silences one that is still
    // sounding.
    if (sfxSource) sfxSource->SetMute(true);
    engine::PlayerPrefs::SetInt(kSFXEnabledKey, 0);
    onFXToggleEvent.Invoke(true);
  } else {
    if (sfxSource) sfxSource->SetMute(false);
    engine::PlayerPrefs::SetInt(kSFXEnabledKey, 1);
    onFXToggleEvent.Invoke(false);
  }
}

void SoundManager::StopAllSFX() {
  if (sfxSource) sfxSource->Stop();
}

void SoundManager::PauseBGMusic() {
  // The audio layer has no pause: the track stops, and resuming starts it again.
  if (musicSource) musicSource->Stop();
}

void SoundManager::ResumeBGMusic() {
  // The playing test keeps a second resume from restarting a track that already runs.
  if (musicSource && IsMusicEnabled() && !musicSource->isPlaying()) musicSource->Play();
}

}  // namespace bluff
