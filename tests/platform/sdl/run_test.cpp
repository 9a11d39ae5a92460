// The windowed run loop as a scripted offscreen run uses it: a frame limit, a screenshot at a
// chosen frame, frame timings, and the ways a run ends.
#include <SDL.h>

#include <fstream>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "platform/sdl/sdl_app.h"
#include "sdl_test_support.h"

namespace {

using platform::sdl::FrameStats;
using platform::sdl::FrameTiming;
using platform::sdl::WindowOptions;

// Turns its image from red to blue on the third frame, so a screenshot shows which frame it is.
class ColourByFrame : public engine::Behaviour {
 protected:
  void Update() override {
    // A threshold and not an equality, so the image stays blue in every later frame.
    if (engine().frameCount() >= 3)
      GetComponent<engine::Image>()->color = engine::Color::Hex(0x0000ff);
  }
};

// Asks for the end from inside a frame. The frame number is set after the component is added, so
// it has to be in place before the first Update.
class QuitOnFrame : public engine::Behaviour {
 public:
  long long frame = 0;

 protected:
  void Update() override {
    if (engine().frameCount() >= frame) engine().RequestQuit();
  }
};

// Holds what a run needs but not the app, which RunWindowed or the test itself makes from
// options_.
class RunTest : public ::testing::Test {
 protected:
  RunTest() {
    // Comes first so that the offscreen drivers are chosen before a test starts SDL.
    sdltest::UseOffscreenDrivers();
    options_.software = true;
    options_.vsync = false;
    options_.audio = false;
    options_.assetsRoot = sdltest::AssetsRoot();
    // The callback writes into the fixture, which outlives each run, so the timings can be read
    // afterwards.
    options_.onFrame = [this](const FrameTiming& t) { timings_.push_back(t); };
    engine_.RegisterScene("Main", [] {
      auto* panel = testsupport::CreateRect("Panel", {0, 0, 1280, 720});
      panel->AddComponent<engine::Image>()->color = engine::Color::Hex(0xff0000);
      panel->AddComponent<ColourByFrame>();
    });
    engine_.LoadSceneNow("Main");
  }

  engine::Engine engine_{7};
  engine::EventSystem events_;
  WindowOptions options_;
  std::vector<FrameTiming> timings_;
  sdltest::TempDir temp_;
};

TEST_F(RunTest, ScriptedRunTakesItsScreenshotAndStopsAtTheLimit) {
  options_.frameLimit = 6;
  options_.screenshotFrame = 4;
  // The shots folder does not exist yet; the run has to create it.
  options_.screenshotPath = temp_.path() / "shots" / "frame4.png";
  EXPECT_EQ(platform::sdl::RunWindowed(engine_, events_, options_), 0);
  EXPECT_EQ(engine_.frameCount(), 6);
  ASSERT_EQ(timings_.size(), 6u);
  FrameStats stats;
  for (size_t i = 0; i < timings_.size(); ++i) {
    // Timings number their frames from 0, whereas the engine's frameCount starts at 1.
    EXPECT_EQ(timings_[i].frame, static_cast<long long>(i));
    EXPECT_GE(timings_[i].wallSeconds, 0);
    EXPECT_GE(timings_[i].cpuSeconds, 0);
    if (i > 0) {
      EXPECT_GT(timings_[i].sinceStartSeconds, timings_[i - 1].sinceStartSeconds);
    }
    stats.Add(timings_[i]);
  }
  EXPECT_GT(stats.timeToFirstFrame(), 0);
  EXPECT_LE(stats.WallPercentile(50), stats.WallPercentile(99));
  sdltest::Picture shot(options_.screenshotPath);
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.width(), 1280);
  EXPECT_EQ(shot.height(), 720);
  EXPECT_EQ(shot.At(640, 360), (sdltest::Rgb{0, 0, 255})) << "frame 4 is after the change";
  // The engine belongs to the caller, and its scene must still be loaded once the window is gone.
  EXPECT_EQ(engine_.scenes().size(), 1u);
}

// No frame limit is set, so each run ends only through the request under test.
TEST_F(RunTest, EndsWhenTheEngineAsksOrTheWindowCloses) {
  engine::GameObject::Create("Quitter")->AddComponent<QuitOnFrame>()->frame = 3;
  EXPECT_EQ(platform::sdl::RunWindowed(engine_, events_, options_), 0);
  EXPECT_EQ(engine_.frameCount(), 3);  // the engine counts from 1: the third frame asks

  engine::Engine other{8};
  engine::EventSystem other_events;
  other.RegisterScene("Empty", [] {});
  other.LoadSceneNow("Empty");
  platform::sdl::SdlApp app(options_);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Queued after the app is made and before Run, so the first frame finds it waiting. That frame
  // still counts, hence a frameCount of 1.
  SDL_PushEvent(&quit);
  EXPECT_EQ(app.Run(other, other_events), 0);
  EXPECT_EQ(other.frameCount(), 1);
}

// The frame limit alone would give exit code 0, so the 1 comes from the failed screenshot.
TEST_F(RunTest, UnwritableScreenshotFailsTheRun) {
  options_.frameLimit = 2;
  options_.screenshotFrame = 1;
  const auto blocker = temp_.path() / "file";
  { std::ofstream(blocker) << "x"; }
  options_.screenshotPath = blocker / "shot.png";  // under a file: no folder can be made
  EXPECT_EQ(platform::sdl::RunWindowed(engine_, events_, options_), 1);
}

}  // namespace
