// The vector-animation player keeps time headless: sequences from the clip's markers, played at
// its frame rate, looping or stopping with onStopped.
#include "engine/ui/vector_animation.h"

#include <gtest/gtest.h>

#include "engine/services/resources.h"
#include "sdl_test_support.h"
#include "support/engine_fixture.h"

namespace {

using engine::ParseVectorClip;
using engine::VectorAnimation;

TEST(ParseVectorClip, ReadsTimingSizeAndMarkers) {
  const auto info = ParseVectorClip(R"({"v":"5.7","fr":25,"ip":5,"op":65,"w":64,"h":32,
      "markers":[{"tm":5,"cm":"intro","dr":20},{"tm":25,"cm":"idle","dr":40}],"layers":[]})");
  // ASSERT rather than EXPECT, because the lines below dereference the result and a refused
  // document would leave nothing to read.
  ASSERT_TRUE(info);
  EXPECT_FLOAT_EQ(info->frameRate, 25);
  EXPECT_FLOAT_EQ(info->inFrame, 5);
  EXPECT_FLOAT_EQ(info->outFrame, 65);
  EXPECT_EQ(info->width, 64);
  EXPECT_EQ(info->height, 32);
  ASSERT_NE(info->FindMarker("idle"), nullptr);
  EXPECT_FLOAT_EQ(info->FindMarker("idle")->start, 25);
  EXPECT_FLOAT_EQ(info->FindMarker("idle")->duration, 40);
  // A name that matches no marker gives a null pointer, so callers must test the result before
  // using it.
  EXPECT_EQ(info->FindMarker("outro"), nullptr);
}

TEST(ParseVectorClip, RefusesDocumentsItCannotTime) {
  // In order: no JSON, no object at the top, no frame rate, a zero rate, a range that ends where
  // it starts, an end given as text, markers that are not a list, a marker without a name, and a
  // negative duration.
  const char* bad[] = {
      "not json",
      "[1, 2]",
      R"({"ip":0,"op":30})",
      R"({"fr":0,"ip":0,"op":30})",
      R"({"fr":30,"ip":30,"op":30})",
      R"({"fr":30,"ip":0,"op":"60"})",
      R"({"fr":30,"ip":0,"op":60,"markers":{}})",
      R"({"fr":30,"ip":0,"op":60,"markers":[{"tm":0}]})",
      R"({"fr":30,"ip":0,"op":60,"markers":[{"tm":0,"cm":"a","dr":-5}]})",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(ParseVectorClip(text, &error)) << text;
    // A refusal must also fill in the error text, not just return an empty result.
    EXPECT_FALSE(error.empty()) << text;
  }
}

class VectorAnimationTest : public testsupport::EngineTest {
 protected:
  VectorAnimationTest()
      : resources_(sdltest::AssetsRoot()),
        library_([this](const std::string& path) { return resources_.LoadText(path); }),
        current_(&library_) {
    animation_ = engine::GameObject::Create("Win")->AddComponent<VectorAnimation>();
    animation_->clip = "Animations/win";  // 30 fps; win_once 0..75, win_after_once_loop 75..150
    stopped_ = animation_->onStopped.Subscribe([this] { ++stops_; });
  }

  // The order of these members matters: the library loads through resources_ and current_ points
  // at the library, so each is built after what it uses and destroyed before it.
  engine::Resources resources_;
  engine::VectorClipLibrary library_;
  engine::ScopedVectorClipLibrary current_;
  VectorAnimation* animation_ = nullptr;
  engine::Subscription stopped_;
  int stops_ = 0;
};

TEST_F(VectorAnimationTest, OnceSequenceRunsAtClipRateAndStopsOnItsLastFrame) {
  ASSERT_TRUE(animation_->Play("win_once", false));
  EXPECT_TRUE(animation_->isPlaying());
  EXPECT_FLOAT_EQ(animation_->currentFrame(), 0);
  // 30 steps of 1/30 s at 30 fps advance 30 frames, still short of the end at 75.
  Frames(30, 1.f / 30);  // one second
  EXPECT_NEAR(animation_->currentFrame(), 30, 0.01);
  EXPECT_EQ(stops_, 0);
  // 60 more steps would reach frame 90. The end marker is exclusive, 75 being the first frame of
  // the next sequence, so playback holds at 74.
  Frames(60, 1.f / 30);
  EXPECT_FALSE(animation_->isPlaying());
  EXPECT_FLOAT_EQ(animation_->currentFrame(), 74) << "holds the sequence's own last frame";
  EXPECT_EQ(stops_, 1);
  Frames(10);
  EXPECT_EQ(stops_, 1) << "onStopped fires once";
}

TEST_F(VectorAnimationTest, LoopWrapsInsideItsSequence) {
  ASSERT_TRUE(animation_->Play("win_after_once_loop", true));
  EXPECT_FLOAT_EQ(animation_->currentFrame(), 75);
  // 75 + 90 = 165 is 15 past the end at 150, so the position wraps to 75 + 15 = 90 and not to the
  // start of the clip.
  Frames(90, 1.f / 30);  // 90 frames into a 75-frame loop
  EXPECT_TRUE(animation_->isPlaying());
  EXPECT_NEAR(animation_->currentFrame(), 90, 0.05);
  EXPECT_EQ(stops_, 0);
}

TEST_F(VectorAnimationTest, WholeClipSpeedAndStop) {
  animation_->speed = 2;
  ASSERT_TRUE(animation_->Play("", false));
  // 15 steps at double speed cover 15 * 2 = 30 frames.
  Frames(15, 1.f / 30);
  EXPECT_NEAR(animation_->currentFrame(), 30, 0.01);
  animation_->Stop();
  // The same time again would lead to frame 60 if Stop had not frozen the position.
  Frames(15, 1.f / 30);
  EXPECT_NEAR(animation_->currentFrame(), 30, 0.01);
  EXPECT_FALSE(animation_->isPlaying());
  EXPECT_EQ(stops_, 0) << "Stop is not the end of a sequence";
}

TEST_F(VectorAnimationTest, UnknownSequenceOrClipLeavesItAsItWas) {
  ASSERT_TRUE(animation_->Play("win_once", true));
  Frames(10, 1.f / 30);
  const float frame = animation_->currentFrame();
  // The refused call asks for no looping, so the checks below also show that none of its arguments
  // were taken over: name, loop flag and position stay those of the running sequence.
  EXPECT_FALSE(animation_->Play("no_such_sequence", false));
  EXPECT_TRUE(animation_->isPlaying());
  EXPECT_TRUE(animation_->isLooping());
  EXPECT_EQ(animation_->sequence(), "win_once");
  EXPECT_FLOAT_EQ(animation_->currentFrame(), frame);
  animation_->clip = "Animations/missing";
  EXPECT_FALSE(animation_->Play("win_once", false));
  {
    // With no current library even a clip that exists cannot be played. The fixture's library is
    // current again when this block ends, which the last Play relies on.
    engine::ScopedVectorClipLibrary none(nullptr);
    animation_->clip = "Animations/win";
    EXPECT_FALSE(animation_->Play("win_once", false));
  }
  EXPECT_TRUE(animation_->Play("win_once", false));
}

}  // namespace
