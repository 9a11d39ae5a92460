/*
 * Checks what audio sources play, using a backend that records sounds instead of making them.
 * Sources find the backend through a current one that the fixture installs for each test. Effects
 * are recorded one by one with their final volume, while music is a single track that one source
 * owns at a time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/services/audio_source.h"
#include "engine/services/headless_audio.h"
#include "support/engine_fixture.h"

using engine::AudioBackend;
using engine::AudioChannel;
using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::HeadlessAudio;
using engine::ScopedAudioBackend;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;

namespace engine {
// Placed in the namespace of the type so that the matchers find it by argument-dependent lookup.
// Volumes are compared exactly, without a tolerance.
bool operator==(const HeadlessAudio::Heard& a, const HeadlessAudio::Heard& b) {
  return a.clip == b.clip && a.volume == b.volume;
}
void PrintTo(const HeadlessAudio::Heard& h, std::ostream* os) {
  *os << h.clip << "@" << h.volume;
}
}  // namespace engine

namespace {

// The last value is the clip's length in seconds, which decides how long isPlaying() holds.
const AudioClip kTap{"ButtonTap", "FX/ButtonTap", 0.25f};
const AudioClip kTheme{"Theme", "Music/Theme", 30.f};

class AudioTest : public testsupport::EngineTest {
 protected:
  AudioSource* NewSource(const AudioClip& clip, AudioChannel channel = AudioChannel::Effects) {
    auto* source = GameObject::Create("Sound")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetChannel(channel);
    return source;
  }

  HeadlessAudio audio_;
  // Declared after audio_ and so destroyed before it: the backend must not stay installed once
  // audio_ is gone.
  ScopedAudioBackend scope_{&audio_};
};

TEST_F(AudioTest, EffectsAreRecordedWithTheirVolumeTimesTheChannelVolume) {
  audio_.SetEffectsVolume(0.5f);
  auto* source = NewSource(kTap);
  source->SetVolume(0.8f);
  source->Play();
  source->PlayOneShot(kTheme, 0.5f);
  // Play gives 0.8 * 0.5 = 0.4. The one-shot has a scale of its own on top: 0.5 * 0.8 * 0.5 = 0.2.
  EXPECT_THAT(audio_.effects(), ElementsAre(HeadlessAudio::Heard{"ButtonTap", 0.4f},
                                            HeadlessAudio::Heard{"Theme", 0.2f}));
}

TEST_F(AudioTest, MuteSilencesEffectsOnTheBackendAndOnTheSource) {
  auto* source = NewSource(kTap);
  audio_.SetMuted(true);
  source->Play();
  source->PlayOneShot(kTap);
  // A muted effect leaves no record at all, rather than one with volume 0.
  EXPECT_THAT(audio_.effects(), IsEmpty());

  audio_.SetMuted(false);
  source->SetMute(true);
  source->Play();
  source->PlayOneShot(kTap);
  EXPECT_THAT(audio_.effects(), IsEmpty());

  source->SetMute(false);
  source->PlayOneShot(kTap);
  // Exactly one: the four muted calls were dropped, not held back until the sound returned.
  EXPECT_EQ(audio_.effects().size(), 1u);
}

TEST_F(AudioTest, VolumesAreClampedToZeroToOne) {
  auto* source = NewSource(kTap);
  source->SetVolume(3.f);
  EXPECT_EQ(source->volume(), 1.f);
  source->PlayOneShot(kTap, 7.f);
  source->SetVolume(-1.f);
  EXPECT_EQ(source->volume(), 0.f);
  source->PlayOneShot(kTap);  // silent: not heard
  // The scale of 7 counted as 1, and the second one-shot was multiplied by a source volume of 0.
  EXPECT_THAT(audio_.effects(), ElementsAre(HeadlessAudio::Heard{"ButtonTap", 1.f}));
}

TEST_F(AudioTest, AMusicSourceOwnsTheTrackUntilStoppedOrDisabled) {
  auto* source = NewSource(kTheme, AudioChannel::Music);
  source->SetLoop(true);
  source->SetVolume(0.6f);
  source->Play();
  ASSERT_TRUE(audio_.music());
  EXPECT_EQ(audio_.music()->clip, "Theme");
  EXPECT_TRUE(audio_.music()->loop);
  EXPECT_THAT(audio_.audibleMusicVolume(), FloatEq(0.6f));

  Advance(100);  // longer than the clip: a looping track keeps playing
  EXPECT_TRUE(source->isPlaying());

  source->SetMute(true);
  // Muting keeps the track and only makes it inaudible, so the 0.6 is back after unmuting without
  // another Play.
  EXPECT_EQ(audio_.audibleMusicVolume(), 0.f);
  source->SetMute(false);
  audio_.SetMuted(true);
  EXPECT_EQ(audio_.audibleMusicVolume(), 0.f);
  audio_.SetMuted(false);
  EXPECT_THAT(audio_.audibleMusicVolume(), FloatEq(0.6f));

  source->gameObject()->SetActive(false);
  // Deactivating goes further than muting: the track itself is given up.
  EXPECT_FALSE(audio_.music());
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, AnotherMusicSourceTakesTheTrackAndTheFirstCannotStopIt) {
  auto* title = NewSource(kTheme, AudioChannel::Music);
  title->SetLoop(true);
  auto* table = NewSource(AudioClip{"Table", "Music/Table", 60.f}, AudioChannel::Music);
  table->SetLoop(true);
  title->Play();
  table->Play();
  EXPECT_FALSE(title->isPlaying());
  EXPECT_TRUE(table->isPlaying());

  // title lost the track when table started. Stopping, turning down or destroying it must
  // therefore not touch what table plays.
  title->Stop();
  title->SetVolume(0.f);
  GameObject::Destroy(title->gameObject());
  ASSERT_TRUE(audio_.music());
  EXPECT_EQ(audio_.music()->clip, "Table");
  EXPECT_THAT(audio_.audibleMusicVolume(), FloatEq(1.f));
}

TEST_F(AudioTest, DestroyingTheMusicSourceStopsTheMusic) {
  auto* source = NewSource(kTheme, AudioChannel::Music);
  source->Play();
  GameObject::Destroy(source->gameObject());
  Frame();
  EXPECT_FALSE(audio_.music());
}

TEST_F(AudioTest, ANonLoopingClipPlaysForItsLength) {
  auto* source = NewSource(kTap);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 0.2 s lies within the clip's 0.25 s, and 0.3 s after the next step is past it.
  Advance(0.2);
  EXPECT_TRUE(source->isPlaying());
  Advance(0.1);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, AnInactiveSourceOrOneWithoutClipPlaysNothing) {
  auto* source = NewSource(kTap);
  source->SetEnabled(false);
  source->Play();
  // A disabled source ignores one-shots as well as Play, so nothing is recorded.
  source->PlayOneShot(kTap);
  auto* no_clip = GameObject::Create("Empty")->AddComponent<AudioSource>();
  no_clip->Play();
  EXPECT_FALSE(no_clip->isPlaying());
  EXPECT_THAT(audio_.effects(), IsEmpty());
}

TEST_F(AudioTest, WithoutABackendSourcesAreSilentButKeepTheirState) {
  // Takes the place of the fixture's backend until the end of this test.
  ScopedAudioBackend none(nullptr);
  auto* source = NewSource(kTheme, AudioChannel::Music);
  source->Play();
  // The source keeps its own playing state, so game code gets the same answers with no backend
  // installed.
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_EQ(AudioBackend::Current(), nullptr);
  EXPECT_FALSE(audio_.music());
}

}  // namespace
