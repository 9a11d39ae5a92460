// Style tags into runs.
#include "platform/sdl/rich_text.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using platform::sdl::ParseRichText;
using platform::sdl::ParseTagColor;
using platform::sdl::RunStyle;

// A run begins where the style changes. Tags that touch, such as the two closers after red, leave
// no empty run between them, which is why there are six runs.
TEST(RichText, TagsStyleTheirRunsAndNest) {
  RunStyle base;
  base.size = 20;
  const auto runs = ParseRichText(
      "Lay <b>two <color=#ff0000>red</color></b> <size=30><i>cards</i></size>!", base);
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0].text, "Lay ");
  EXPECT_EQ(runs[0].style, base);
  EXPECT_EQ(runs[1].text, "two ");
  EXPECT_TRUE(runs[1].style.bold);
  EXPECT_EQ(runs[2].text, "red");
  EXPECT_TRUE(runs[2].style.bold);
  EXPECT_EQ(runs[2].style.color, Color::Hex(0xff0000));
  EXPECT_EQ(runs[3].text, " ");
  // Closing both tags brings back the whole base style, not just the attribute changed last.
  EXPECT_EQ(runs[3].style, base);
  EXPECT_EQ(runs[4].text, "cards");
  EXPECT_TRUE(runs[4].style.italic);
  EXPECT_EQ(runs[4].style.size, 30);
  EXPECT_EQ(runs[5].text, "!");
  EXPECT_EQ(runs[5].style, base);
}

// A tag with an unknown name or an unusable value stays visible as typed, while a known closer
// with nothing to close disappears.
TEST(RichText, WhatIsNotAStyleTagIsShown) {
  const std::pair<const char*, const char*> cases[] = {
      {"a < b > c", "a < b > c"},
      {"<x>y</x>", "<x>y</x>"},
      {"<color=nocolour>z</color>", "<color=nocolour>z"},  // the closer closes nothing, quietly
      {"<size=0>s", "<size=0>s"},
      {"<size=12px>s", "<size=12px>s"},
      {"1 <b", "1 <b"},
      {"</b>closing first", "closing first"},
  };
  for (auto [text, expected] : cases) {
    std::string shown;
    // The runs are joined because only the visible text matters here, not where it was split.
    for (auto& r : ParseRichText(text, {})) shown += r.text;
    EXPECT_EQ(shown, expected) << text;
  }
}

TEST(RichText, Colours) {
  EXPECT_EQ(ParseTagColor("#336699"), Color::Hex(0x336699));
  const auto translucent = ParseTagColor("#33669980");
  ASSERT_TRUE(translucent);
  // The last two of eight digits are the alpha: 0x80 is 128, out of 255.
  EXPECT_NEAR(translucent->a, 128 / 255.f, 1e-6);
  EXPECT_EQ(ParseTagColor("yellow"), Color::Hex(0xffff00));
  EXPECT_FALSE(ParseTagColor("#12345"));
  EXPECT_FALSE(ParseTagColor("#gg0000"));
  EXPECT_FALSE(ParseTagColor("chartreuse"));
  // The quotes round the value are not part of the colour.
  EXPECT_EQ(ParseRichText("<color=\"#00ff00\">g", {})[0].style.color, Color::Hex(0x00ff00));
}

}  // namespace
