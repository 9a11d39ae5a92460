// The window's command-line flags.
#include "platform/sdl/window_flags.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::sdl::AddWindowFlags;
using platform::sdl::WindowOptions;

// Parses the arguments into fresh options; false when CLI11 rejects them.
bool Parse(std::vector<std::string> args, WindowOptions& options) {
  CLI::App cli("test");
  AddWindowFlags(cli, options);
  // CLI11 takes the first entry of argv as the program name, so without this the first flag would
  // be skipped as one.
  args.insert(args.begin(), "bluff");
  std::vector<const char*> argv;
  // These pointers refer to the strings in args, so args must not change from here until parsing
  // is done; that is why the program name goes in first.
  for (auto& a : args) argv.push_back(a.c_str());
  try {
    cli.parse(int(argv.size()), argv.data());
    return true;
  } catch (const CLI::ParseError&) {
    return false;
  }
}

TEST(WindowFlags, ScriptedScreenshotRun) {
  WindowOptions o;
  ASSERT_TRUE(
      Parse({"--software", "--no-vsync", "--frames", "90", "--fixed-step", "0.02", "--screenshot",
             "shots/table.png", "--screenshot-frame", "89", "--window", "1600x900"},
            o));
  EXPECT_TRUE(o.software);
  EXPECT_FALSE(o.vsync);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_EQ(o.frameLimit, 90);
  EXPECT_FLOAT_EQ(o.fixedTimeStep, 0.02f);
  EXPECT_EQ(o.screenshotPath, "shots/table.png");
  EXPECT_EQ(o.screenshotFrame, 89);
  EXPECT_EQ(o.width, 1600);
  EXPECT_EQ(o.height, 900);
}

TEST(WindowFlags, DefaultsAndBadValues) {
  WindowOptions o;
  ASSERT_TRUE(Parse({}, o));
  EXPECT_TRUE(o.vsync);
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.frameLimit, 0);
  // Only the first entry spells out its type: the loop deduces the element type from it, which
  // bare braces cannot provide. "100x100" is well formed and "5" is a number, so those two are
  // refused for their values, not their syntax.
  for (std::vector<std::string> bad : {std::vector<std::string>{"--window", "big"},
                                       {"--window", "100x100"},
                                       {"--window", "1600x"},
                                       {"--frames", "-3"},
                                       {"--fixed-step", "5"},
                                       {"--screenshot-frame", "x"}}) {
    // New options for each case, so nothing a failed parse has already stored reaches the next
    // one.
    WindowOptions fresh;
    EXPECT_FALSE(Parse(bad, fresh)) << bad[0] << " " << bad[1];
  }
}

}  // namespace
