// The SDL_mixer backend on the dummy audio driver: clips cached, missing files harmless, music
// looping through mute, channel volumes applied.
#include "platform/sdl/sdl_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_session.h"
#include "sdl_test_support.h"

namespace {

using engine::AudioClip;

class AudioTest : public ::testing::Test {
 protected:
  // The comma expression selects the offscreen drivers before the session is constructed; SDL
  // picks its drivers when it initialises, so a call in the constructor body would come too late.
  AudioTest()
      : session_((sdltest::UseOffscreenDrivers(), true)), resources_(sdltest::AssetsRoot()) {}

  // Each test's SdlAudio is a local variable, so it is destroyed before this session is.
  platform::sdl::SdlSession session_;
  engine::Resources resources_;
};

TEST_F(AudioTest, EffectsLoadOncePlayAndMissingOnesAreHarmless) {
  ASSERT_TRUE(session_.audioOpen()) << "the dummy driver opens";
  platform::sdl::SdlAudio audio(resources_, true);
  const AudioClip tap{"ButtonTap", "FX/ButtonTap"};
  audio.PlayEffect(tap, 1);
  audio.PlayEffect(tap, 0.5f);
  EXPECT_EQ(audio.cachedEffects(), 1u);
  // The two plays share one cached clip but occupy two channels, so they overlap.
  EXPECT_EQ(Mix_Playing(-1), 2);
  audio.PlayEffect({"Nope", "FX/NoSuchSound"}, 1);
  audio.PlayEffect({"Nope", "FX/NoSuchSound"}, 1);
  EXPECT_EQ(audio.cachedEffects(), 2u) << "a missing clip is remembered, not retried";
  EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(AudioTest, MutedOrSilentEffectsDoNotStart) {
  platform::sdl::SdlAudio audio(resources_, session_.audioOpen());
  const AudioClip tap{"ButtonTap", "FX/ButtonTap"};
  audio.SetMuted(true);
  audio.PlayEffect(tap, 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  audio.SetMuted(false);
  audio.SetEffectsVolume(0);
  audio.PlayEffect(tap, 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  // The effects volume and the clip's own volume multiply: 0.5 * 0.5 gives a quarter of the
  // maximum, 32 of 128.
  audio.SetEffectsVolume(0.5f);
  audio.PlayEffect(tap, 0.5f);
  ASSERT_EQ(Mix_Playing(-1), 1);
  int loudest = 0;
  // Passing -1 only queries, both for the channel count and for the volume. The loop is needed
  // because the test does not know which channel the effect took.
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
    if (Mix_Playing(channel)) loudest = std::max(loudest, Mix_Volume(channel, -1));
  EXPECT_EQ(loudest, MIX_MAX_VOLUME / 4);
}

TEST_F(AudioTest, MusicLoopsKeepsPlayingWhileMutedAndStops) {
  platform::sdl::SdlAudio audio(resources_, session_.audioOpen());
  audio.SetMusicVolume(0.5f);
  audio.PlayMusic({"Background", "Music/background"}, true, 0.5f);
  EXPECT_TRUE(audio.musicPlaying());
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  audio.SetMuted(true);
  EXPECT_TRUE(audio.musicPlaying());
  // Muting sets the volume to 0 instead of halting, so the track runs on and unmuting needs no
  // restart.
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  audio.SetMuted(false);
  // Only the track's factor changes; the music volume of 0.5 still applies, giving half the
  // maximum.
  audio.SetMusicTrackVolume(1);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  audio.PlayMusic({"Gone", "Music/none"}, true, 1);
  EXPECT_FALSE(audio.musicPlaying()) << "a missing track replaces the old one with silence";
  audio.PlayMusic({"Background", "Music/background"}, false, 1);
  // The second entry is the missing track, and playing the background again adds none.
  EXPECT_EQ(audio.cachedMusic(), 2u);
  audio.StopMusic();
  EXPECT_FALSE(audio.musicPlaying());
}

// Uses no fixture, so no SDL session is opened here; the false argument tells the backend that
// there is no device. The mute flag is still kept, while clips are not even cached.
TEST(AudioWithoutDevice, EverythingIsIgnored) {
  engine::Resources resources(sdltest::AssetsRoot());
  platform::sdl::SdlAudio audio(resources, false);
  audio.PlayMusic({"Background", "Music/background"}, true, 1);
  audio.PlayEffect({"ButtonTap", "FX/ButtonTap"}, 1);
  audio.SetMuted(true);
  EXPECT_TRUE(audio.muted());
  EXPECT_FALSE(audio.musicPlaying());
  EXPECT_EQ(audio.cachedEffects(), 0u);
}

}  // namespace
