/*
 * Checks how a ScrollRect maps its normalized position to the place of its content, and how
 * dragging and the wheel change it. The position runs from (0, 0), where the top-left corners
 * meet, to (1, 1), where the lower-right corners meet, and stays within that range. Some tests set
 * it directly; others queue pointer or scroll events and run a frame before they read it back.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "support/ui_helpers.h"

using engine::GameObject;
using engine::Rect;
using engine::ScrollRect;
using engine::Vec2;
using testsupport::CreateRect;

namespace {

// A 200 x 200 viewport at (100, 100) with a 500 x 600 content whose top-left starts at the
// viewport's top-left: 300 units to scroll sideways, 400 downwards.
class ScrollRectTest : public testsupport::UiTest {
 protected:
  ScrollRectTest() {
    view = CreateRect("view", {100, 100, 200, 200});
    view->AddComponent<engine::Image>();
    view->AddComponent<engine::Mask>();
    scroll = view->AddComponent<ScrollRect>();
    // The rectangle is relative to the view: -400 + 600 = 200 puts the content's top at the view's
    // top, and its lower-left on the canvas at (100, -300).
    content = CreateRect("content", {0, -400, 500, 600}, view);
    scroll->content = content;
  }
  Rect ContentRect() const { return content->transform().WorldRect(); }

  GameObject* view;
  GameObject* content;
  ScrollRect* scroll;
};

TEST_F(ScrollRectTest, StartsAtZeroWhenTheContentsTopLeftMeetsTheViewports) {
  EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0, 0}));
}

struct PositionCase {
  Vec2 set;
  Vec2 content_corner;  // expected lower-left corner of the content on the canvas
  // Differs from set when that lies outside 0 to 1 and is clamped.
  Vec2 reads_back;
};

void PrintTo(const PositionCase& c, std::ostream* os) {
  *os << "(" << c.set.x << ", " << c.set.y << ")";
}

class NormalisedPositionTest : public ScrollRectTest,
                               public ::testing::WithParamInterface<PositionCase> {};

TEST_P(NormalisedPositionTest, PlacesTheContentBetweenItsStartAndEnd) {
  scroll->SetNormalizedPosition(GetParam().set);
  const Rect c = ContentRect();
  EXPECT_FLOAT_EQ(c.x, GetParam().content_corner.x);
  EXPECT_FLOAT_EQ(c.y, GetParam().content_corner.y);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), GetParam().reads_back.x);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), GetParam().reads_back.y);
}

// Scrolling moves the content left by 300 * x and up by 400 * y from (100, -300): (0.5, 0.25)
// gives (100 - 150, -300 + 100) = (-50, -200). The last case is clamped from (-1, 2) to (0, 1).
INSTANTIATE_TEST_SUITE_P(Positions, NormalisedPositionTest,
                         ::testing::Values(PositionCase{{0, 0}, {100, -300}, {0, 0}},
                                           PositionCase{{1, 1}, {-200, 100}, {1, 1}},
                                           PositionCase{{0.5f, 0.25f}, {-50, -200}, {0.5f, 0.25f}},
                                           PositionCase{{-1, 2}, {100, 100}, {0, 1}}));

TEST_F(ScrollRectTest, OneAxisSetterLeavesTheOtherAxis) {
  scroll->SetNormalizedPosition({0.5f, 0.5f});
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.5f);
  scroll->SetHorizontalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(ContentRect().x, 100);
}

// With no room to scroll on either axis, any position must read back as 0, and the content's top
// stays at the view's top, 100 + 200 = 300.
TEST_F(ScrollRectTest, ContentSmallerThanTheViewportStaysAtTheStart) {
  content->transform().sizeDelta = {150, 120};
  scroll->SetNormalizedPosition({1, 1});
  EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0, 0}));
  const Rect c = ContentRect();
  EXPECT_FLOAT_EQ(c.x, 100);
  EXPECT_FLOAT_EQ(c.y + c.h, 300);
}

TEST_F(ScrollRectTest, WorksUnderAScaledParent) {
  GameObject* holder = CreateRect("holder", {0, 0, 1280, 720});
  holder->transform().localScale = {2, 2, 1};
  view->SetParent(holder);
  scroll->SetNormalizedPosition({1, 1});
  const Rect c = ContentRect(), v = view->transform().WorldRect();
  // At (1, 1) the far edges must meet at any scale, so edges are compared instead of fixed
  // numbers.
  EXPECT_FLOAT_EQ(c.x + c.w, v.x + v.w);
  EXPECT_FLOAT_EQ(c.y, v.y);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithinBoundsAndCancelsTheClickBelow) {
  // In canvas terms the row covers (100, 200) to (300, 300), so the press at (150, 250) lands on
  // the button and the scroll view must take it over.
  auto* row = CreateRect("row", {0, 500, 200, 100}, content);  // the first row, on screen
  row->AddComponent<engine::Image>();
  auto* button = row->AddComponent<engine::Button>();
  int clicks = 0;
  auto sub = button->onClick.Subscribe([&clicks] { ++clicks; });
  std::vector<Vec2> seen;
  auto changes = scroll->onValueChanged.Subscribe([&seen](Vec2 p) { seen.push_back(p); });

  events().QueuePointerDown({150, 250});
  events().QueuePointerMove({150, 350});  // up by 100: a quarter of the vertical range
  Frame();
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  EXPECT_FALSE(button->isPointerDown());  // the drag took the press over

  events().QueuePointerMove({-500, 2000});  // far past the end
  // The release is back where the press began, yet it must neither click the button nor move the
  // content again.
  events().QueuePointerUp({150, 250});
  Frame();
  EXPECT_EQ(scroll->normalizedPosition(), (Vec2{1, 1}));
  EXPECT_FALSE(scroll->isDragging());
  EXPECT_EQ(clicks, 0);
  // Two moves changed the position, so two notifications are expected. The check is fatal because
  // back() on an empty vector is undefined.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen.back(), (Vec2{1, 1}));
}

TEST_F(ScrollRectTest, AMoveBelowTheDragThresholdStillClicks) {
  auto* row = CreateRect("row", {0, 500, 200, 100}, content);
  row->AddComponent<engine::Image>();
  auto* button = row->AddComponent<engine::Button>();
  int clicks = 0;
  auto sub = button->onClick.Subscribe([&clicks] { ++clicks; });
  events().QueuePointerDown({150, 250});
  events().QueuePointerMove({153, 255});
  events().QueuePointerUp({153, 255});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0, 0}));
}

TEST_F(ScrollRectTest, ADisabledAxisDoesNotMove) {
  // The pointer goes 100 left and 80 up. The sideways part must be dropped, and 80 / 400 gives
  // 0.2.
  scroll->horizontal = false;
  events().QueuePointerDown({150, 250});
  events().QueuePointerMove({50, 330});
  events().QueuePointerUp({50, 330});
  Frame();
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.2f);
}

// Two notches at 40 units are 80 of the 400 to scroll, or 0.2; one notch the other way takes back
// 0.1.
TEST_F(ScrollRectTest, TheWheelScrollsTowardsTheEndWhenRolledBack) {
  scroll->scrollSensitivity = 40;
  events().QueueScroll({150, 150}, {0, -2});
  Frame();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.2f);
  events().QueueScroll({150, 150}, {0, 1});
  Frame();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.1f);
}

}  // namespace
