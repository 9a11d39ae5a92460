/*
 * Checks three separate pieces of UI drawing logic: stripping style tags from label text, turning
 * an anchor into a fraction of a rectangle, and combining group transparency down the object tree.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "support/ui_helpers.h"

using engine::CanvasGroup;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;

namespace {

struct RichCase {
  std::string text;
  std::string shown;
};

void PrintTo(const RichCase& c, std::ostream* os) {
  *os << c.text;
}

class PlainTextTest : public testsupport::UiTest, public ::testing::WithParamInterface<RichCase> {};

TEST_P(PlainTextTest, RemovesOnlyStyleTags) {
  auto* label = GameObject::Create("label")->AddComponent<engine::Text>();
  label->SetText(GetParam().text);
  EXPECT_EQ(label->PlainText(), GetParam().shown);
  // With rich text off the tags are ordinary characters, so the same label returns its input
  // unchanged.
  label->richText = false;
  EXPECT_EQ(label->PlainText(), GetParam().text);
}

// An unknown tag, a lone "<" and a tag that is never closed are text and stay visible.
INSTANTIATE_TEST_SUITE_P(
    Tags, PlainTextTest,
    ::testing::Values(RichCase{"plain", "plain"},
                      RichCase{"<b>Bold</b> and <i>it</i>", "Bold and it"},
                      RichCase{"<color=#ff0000>red</color> <size=30>big</size>", "red big"},
                      RichCase{"2 < 3 and <x>", "2 < 3 and <x>"}, RichCase{"open <b", "open <b"}));

TEST(AnchorFractionTest, MapsTheNineAnchorsToFractionsFromTheLowerLeft) {
  // The y fraction grows upwards, so the upper anchors have y = 1.
  EXPECT_EQ(engine::AnchorFraction(TextAnchor::UpperLeft), (Vec2{0, 1}));
  EXPECT_EQ(engine::AnchorFraction(TextAnchor::MiddleCenter), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(engine::AnchorFraction(TextAnchor::LowerRight), (Vec2{1, 0}));
  EXPECT_EQ(engine::AnchorFraction(TextAnchor::UpperCenter), (Vec2{0.5f, 1}));
}

class CanvasGroupTest : public testsupport::UiTest {};

TEST_F(CanvasGroupTest, AlphasMultiplyDownTheTreeUntilAGroupIgnoresItsParents) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);
  GameObject* leaf = GameObject::Create("leaf", mid);
  root->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* mid_group = mid->AddComponent<CanvasGroup>();
  mid_group->alpha = 0.5f;
  // The leaf has no group of its own; it takes 0.5 * 0.5 from the two above it.
  EXPECT_FLOAT_EQ(engine::EffectiveAlpha(*leaf), 0.25f);
  // The product now stops at the middle group, so the root's 0.5 no longer counts.
  mid_group->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(engine::EffectiveAlpha(*leaf), 0.5f);
  // Its ignoreParentGroups flag goes with it. The leaf is back to the root's 0.5, the same number
  // as before but from another group.
  mid_group->SetEnabled(false);  // a disabled group has no say
  EXPECT_FLOAT_EQ(engine::EffectiveAlpha(*leaf), 0.5f);
  EXPECT_FLOAT_EQ(engine::EffectiveAlpha(*root), 0.5f);
}

}  // namespace
