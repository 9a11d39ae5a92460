/*
 * Checks the arithmetic that turns anchors, pivot, size and scale into canvas rectangles, with y
 * growing upwards.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

using engine::GameObject;
using engine::Rect;

namespace {

class RectTransformTest : public testsupport::EngineTest {};

TEST_F(RectTransformTest, AnchorsPivotAndScalePlaceRectanglesOnTheCanvas) {
  auto* panel = GameObject::Create("panel");  // centred on the 1280 x 720 canvas
  panel->transform().sizeDelta = {400, 200};
  // Centred: (1280 - 400) / 2 = 440 and (720 - 200) / 2 = 260.
  EXPECT_EQ(panel->transform().WorldRect(), (Rect{440, 260, 400, 200}));

  auto* corner = GameObject::Create("corner", panel);
  corner->transform().SetAnchors({0, 0});  // lower-left of the panel
  corner->transform().sizeDelta = {50, 20};
  corner->transform().SetAnchoredPosition({10, 5});
  EXPECT_EQ(corner->transform().WorldRect(), (Rect{450, 265, 50, 20}));

  auto* fill = GameObject::Create("fill", panel);
  fill->transform().Stretch(10);
  // An inset of 10 on each side: 440 + 10, 260 + 10, 400 - 20, 200 - 20.
  EXPECT_EQ(fill->transform().WorldRect(), (Rect{450, 270, 380, 180}));

  panel->transform().localScale = {2, 2, 1};  // scales about the panel's pivot
  // The centre (640, 360) stays put: 640 - 400 = 240 and 360 - 200 = 160.
  EXPECT_EQ(panel->transform().WorldRect(), (Rect{240, 160, 800, 400}));
  // Offsets double as well: 240 + 2 * 10 and 160 + 2 * 5.
  EXPECT_EQ(corner->transform().WorldRect(), (Rect{260, 170, 100, 40}));
}

TEST_F(RectTransformTest, SetWorldPositionRoundTrips) {
  auto* panel = GameObject::Create("panel");
  panel->transform().sizeDelta = {400, 200};
  panel->transform().localScale = {0.5f, 0.5f, 1};
  auto* card = GameObject::Create("card", panel);
  // The setter has to undo the parent's half scale, or the position read back would differ.
  card->transform().SetWorldPosition({100, 50});
  EXPECT_NEAR(card->transform().WorldPosition().x, 100, 1e-4);
  EXPECT_NEAR(card->transform().WorldPosition().y, 50, 1e-4);
}

}  // namespace
