/*
 * Checks how the sound manager obeys the stored music and effects switches, loads and caches
 * clips, spaces repeated effects and stays a single instance. A test puts the switches it needs
 * into the preference store, creates the manager, calls it and reads the outcome from the headless
 * audio backend. Switches meant to shape the starting state have to be written before
 * MakeSoundManager, because background music starts there. Repeated effects are spread over engine
 * time, so those tests advance the clock before they count.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "game/ui/audio_clip_loader.h"
#include "game/ui/sound_manager.h"
#include "ui_framework_fixture.h"

namespace {

using bluff::AudioClips;
using bluff::SoundManager;

// The base fixture has already stored 1 for both switches, so a test that doesn't call Switches
// begins with music and effects on.
class SoundManagerTest : public uitest::UiFrameworkTest {
 protected:
  // Writes the raw numbers to the store without going through the manager's toggles, so values a
  // toggle wouldn't leave behind, such as 2, can be tried as well.
  void Switches(int music, int sfx) {
    prefs_.SetInt(SoundManager::kMusicEnabledKey, music);
    prefs_.SetInt(SoundManager::kSFXEnabledKey, sfx);
  }
  // Measures what could be heard instead of whether a clip is set, which is how a test tells muted
  // or paused music from playing music.
  bool MusicAudible() const { return audio_.audibleMusicVolume() > 0; }
};

TEST_F(SoundManagerTest, EffectsOffPlaysNothingWhileMusicPlays) {
  Switches(1, 0);
  SoundManager* sound = MakeSoundManager();
  sound->PlayOneShot(AudioClips::ButtonTap, 1.f);
  sound->PlaySound(AudioClips::Slide, 1.f);
  sound->PlayOneShot(AudioClips::CoinTick, 3, 1.f);
  // Three ticks two tenths apart end after about 0.4 s, so a full second would also expose a
  // repeat that slipped past the switch later on.
  Advance(1);
  EXPECT_TRUE(Heard().empty());
  // An assertion, because the lines below dereference the optional.
  ASSERT_TRUE(audio_.music().has_value());
  EXPECT_EQ(audio_.music()->clip, "background");
  EXPECT_TRUE(audio_.music()->loop);
  EXPECT_TRUE(MusicAudible());
}

struct StoredSwitch {
  const char* name;
  int stored;  // -1: no key
  bool on;
};
// GoogleTest finds this overload through the argument's namespace and shows the case name in
// failure messages instead of the struct's bytes.
void PrintTo(const StoredSwitch& c, std::ostream* os) {
  *os << c.name;
}

class StoredSwitchTest : public SoundManagerTest,
                         public ::testing::WithParamInterface<StoredSwitch> {};

TEST_P(StoredSwitchTest, OnOnlyForExactlyOne) {
  // The fixture's constructor stored 1 under both keys. Without these deletions the "Missing" case
  // would read that 1 and count as on.
  prefs_.DeleteKey(SoundManager::kMusicEnabledKey);
  prefs_.DeleteKey(SoundManager::kSFXEnabledKey);
  if (GetParam().stored >= 0) Switches(GetParam().stored, GetParam().stored);
  SoundManager* sound = MakeSoundManager();
  EXPECT_EQ(SoundManager::IsMusicEnabled(), GetParam().on);
  EXPECT_EQ(SoundManager::IsSFXEnabled(), GetParam().on);
  EXPECT_EQ(audio_.music().has_value(), GetParam().on) << "music starts only when on";
  sound->PlayOneShot(AudioClips::ButtonTap, 1.f);
  EXPECT_EQ(Heard().size(), GetParam().on ? 1u : 0u);
}

// "Two" separates a test for exactly 1 from a test for nonzero: 2 has to count as off, just like 0
// and an absent key. The names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Switches, StoredSwitchTest,
                         ::testing::Values(StoredSwitch{"One", 1, true},
                                           StoredSwitch{"Zero", 0, false},
                                           StoredSwitch{"Two", 2, false},
                                           StoredSwitch{"Missing", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, ToggleMusicMutesStoresAndTells) {
  SoundManager* sound = MakeSoundManager();
  std::vector<bool> told;
  // The event passes the muted flag, the opposite of the stored value: the first toggle stores 0
  // and reports true, the second stores 1 and reports false.
  auto sub = SoundManager::onMusicToggleEvent.Subscribe([&](bool muted) { told.push_back(muted); });
  sound->ToggleMusic();
  EXPECT_EQ(prefs_.GetInt(SoundManager::kMusicEnabledKey), 0);
  EXPECT_FALSE(MusicAudible());
  sound->ToggleMusic();
  EXPECT_EQ(prefs_.GetInt(SoundManager::kMusicEnabledKey), 1);
  EXPECT_TRUE(MusicAudible());
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(SoundManagerTest, MusicTurnedOnLaterStartsTheBackgroundClip) {
  // With music off at creation no clip is set at all, so the later toggle has to start the clip
  // and not merely raise the volume.
  Switches(0, 1);
  SoundManager* sound = MakeSoundManager();
  EXPECT_FALSE(audio_.music().has_value());
  sound->ToggleMusic();
  ASSERT_TRUE(audio_.music().has_value());
  EXPECT_EQ(audio_.music()->clip, "background");
  EXPECT_TRUE(MusicAudible());
}

TEST_F(SoundManagerTest, ToggleFXSilencesEffectsAndTells) {
  SoundManager* sound = MakeSoundManager();
  std::vector<bool> told;
  auto sub = SoundManager::onFXToggleEvent.Subscribe([&](bool muted) { told.push_back(muted); });
  sound->ToggleFX();
  sound->PlayOneShot(AudioClips::ButtonTap, 1.f);
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(prefs_.GetInt(SoundManager::kSFXEnabledKey), 0);
  EXPECT_TRUE(MusicAudible()) << "music has its own switch";
  sound->ToggleFX();
  sound->PlayOneShot(AudioClips::ButtonTap, 1.f);
  // One tap, not two: the tap requested while effects were off is dropped, not kept for later.
  EXPECT_EQ(Heard(), std::vector<std::string>{"ButtonTap"});
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(SoundManagerTest, RepeatedOneShotPlaysTheCountTwoTenthsApart) {
  SoundManager* sound = MakeSoundManager();
  sound->PlayOneShot(AudioClips::CoinTick, 3, 1.f);
  Frame();
  EXPECT_EQ(Heard().size(), 1u);
  // The plays fall at about 0, 0.2 and 0.4 s. Advancing 0.21 passes the second, and 0.2 more, 0.41
  // in all, passes the third.
  Advance(0.21);
  EXPECT_EQ(Heard().size(), 2u);
  Advance(0.2);
  EXPECT_EQ(Heard().size(), 3u);
  // Extra time to show that no fourth tick follows.
  Advance(1);
  EXPECT_EQ(Heard(), (std::vector<std::string>(3, "CoinTick")));
  // Counts of zero and below play nothing, so the total stays at 3.
  sound->PlayOneShot(AudioClips::CoinTick, 0, 1.f);
  sound->PlayOneShot(AudioClips::CoinTick, -2, 1.f);
  Advance(1);
  EXPECT_EQ(Heard().size(), 3u);
}

TEST_F(SoundManagerTest, ClipsComeFromFxByNameAndMissingOnesAreCachedAsMissing) {
  SoundManager* sound = MakeSoundManager();
  std::vector<std::string> asked;
  sound->clipLoader = [&](const std::string& path) -> std::optional<engine::AudioClip> {
    asked.push_back(path);
    if (path == "FX/LevelWin") return std::nullopt;
    // Dropping the three characters of "FX/" turns "FX/coinSlide" into "coinSlide", the name that
    // Heard reports.
    return engine::AudioClip{path.substr(3), path, 0.1f};
  };
  sound->PlayOneShot(AudioClips::coinSlide, 1.f);
  sound->PlayOneShot(AudioClips::coinSlide, 1.f);
  sound->PlayOneShot(AudioClips::LevelWin, 1.f);
  sound->PlayOneShot(AudioClips::LevelWin, 1.f);
  // Four requests lead to two loads. The failed lookup is remembered too, so a missing file isn't
  // searched for on each play.
  EXPECT_EQ(asked, (std::vector<std::string>{"FX/coinSlide", "FX/LevelWin"}));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"coinSlide", "coinSlide"}));
}

TEST_F(SoundManagerTest, EveryEffectNameHasItsFileInTheAssets) {
  SoundManager* sound = MakeSoundManager();
  // Walks the enum's own member table, so a newly listed effect without a loadable file fails here
  // under its name.
  for (const auto& member : bluff::EnumTraits<AudioClips>::members) {
    const auto& clip = sound->LoadAudioClipWithName(member.value);
    ASSERT_TRUE(clip.has_value()) << member.name;
    EXPECT_GT(clip->length, 0.f) << member.name;
    EXPECT_LT(clip->length, 5.f) << member.name;
  }
}

TEST_F(SoundManagerTest, PlaySoundSetsTheChannelVolume) {
  SoundManager* sound = MakeSoundManager();
  sound->PlaySound(AudioClips::Slide, 0.5f);
  ASSERT_EQ(audio_.effects().size(), 1u);
  EXPECT_FLOAT_EQ(audio_.effects()[0].volume, 0.5f);
  // The volume stays on the source after the call; it isn't limited to that one play.
  EXPECT_FLOAT_EQ(sound->sfxSource->volume(), 0.5f);
}

TEST_F(SoundManagerTest, PauseAndResumeFollowTheMusicSwitch) {
  SoundManager* sound = MakeSoundManager();
  sound->PauseBGMusic();
  EXPECT_FALSE(MusicAudible());
  sound->ResumeBGMusic();
  EXPECT_TRUE(MusicAudible());
  sound->PauseBGMusic();
  // Changed in the store behind the manager's back: resuming has to consult the switch as it is
  // now, not as it was when the music was paused.
  prefs_.SetInt(SoundManager::kMusicEnabledKey, 0);
  sound->ResumeBGMusic();
  EXPECT_FALSE(MusicAudible());
}

TEST_F(SoundManagerTest, SecondManagerDestroysItself) {
  SoundManager* first = MakeSoundManager();
  // A weak reference tests false once its object is gone, where a plain pointer would dangle.
  engine::WeakRef<engine::GameObject> second;
  // Made during a frame, as a scene load makes it (a destroy outside a frame is immediate and
  // would free the object while it is still being woken).
  engine::DelayedCall(0, [&] {
    engine::GameObject* o = engine::GameObject::Create("SoundManager2");
    second = o;
    o->AddComponent<SoundManager>();
  });
  // The delayed call has to run and the destroy requested during it has to take effect before the
  // reference is checked.
  Frame();
  Frame();
  EXPECT_EQ(SoundManager::instance(), first);
  EXPECT_FALSE(second);
  // The duplicate's removal must leave the first manager's music in place.
  EXPECT_TRUE(audio_.music().has_value());
}

TEST_F(SoundManagerTest, CreatingAgainGivesTheExistingManager) {
  SoundManager* first = MakeSoundManager();
  EXPECT_EQ(bluff::CreateSoundManager(), first);
  EXPECT_FLOAT_EQ(first->musicSource->volume(), 0.6f);
  EXPECT_EQ(first->musicSource->channel(), engine::AudioChannel::Music);
}

TEST(WavLengthTest, RefusesWhatIsNotAWav) {
  // Sixteen zero bytes lack the RIFF tag a WAV file opens with. Both this and an empty buffer give
  // a length of 0 instead of an error.
  const std::byte junk[16] = {};
  EXPECT_EQ(bluff::WavLength(junk, sizeof junk), 0.f);
  EXPECT_EQ(bluff::WavLength(junk, 0), 0.f);
}

}  // namespace
