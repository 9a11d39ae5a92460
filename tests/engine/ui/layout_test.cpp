/*
 * Checks where the layout groups put their children and what size they ask for. The fixture builds
 * a panel, a test adds a group and then children, and the layout runs either at once through
 * LayoutNow() or as part of Frame(). Placed() turns the resulting world rectangles into offsets
 * from the padded inner area, which ExpectPlaced() compares with the expected ones. Rows, columns
 * and grids are driven by tables of cases, while single tests cover skipped children, reverse
 * order, preferred sizes and a fitter that resizes the panel.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "support/ui_helpers.h"

using engine::GameObject;
using engine::GridLayoutGroup;
using engine::HorizontalLayoutGroup;
using engine::Rect;
using engine::TextAnchor;
using engine::Vec2;
using engine::VerticalLayoutGroup;
using testsupport::CreateRect;

namespace {

// A 400 x 300 panel at (100, 100) with padding 10 left, 20 right, 5 top, 15 bottom:
// a 370 x 280 inner area whose top-left is at canvas (110, 395).
class LayoutTest : public testsupport::UiTest {
 protected:
  LayoutTest() { panel = CreateRect("panel", {100, 100, 400, 300}); }

  template <class Group>
  Group* AddGroup() {
    auto* group = panel->AddComponent<Group>();
    // All four paddings differ, so mixing up two sides would move the children or change the inner
    // area.
    group->padding = {10, 20, 5, 15};
    return group;
  }
  void AddChildren(int n, Vec2 size) {
    for (int i = 0; i < n; ++i) {
      children.push_back(CreateRect("child", {0, 0, size.x, size.y}, panel));
      children.back()->transform().pivot = {0.5f, 0.5f};  // layouts keep any pivot
    }
  }
  // The child's rectangle as (left, top) offsets from the inner area's top-left, and its size.
  Rect Placed(int i) const {
    // Canvas y grows upwards but the offsets grow downwards, so the top edge is subtracted from
    // 395: a 50 x 30 child with its lower-left at (170, 365) comes out as (60, 0, 50, 30).
    const Rect r = children[i]->transform().WorldRect();
    return {r.x - 110, 395 - (r.y + r.h), r.w, r.h};
  }

  GameObject* panel;
  std::vector<GameObject*> children;
};

// EXPECT_FLOAT_EQ allows a few units of rounding, which thirds such as 116.666664 need. A mismatch
// does not stop the test, so the index in the message tells which children are off.
void ExpectPlaced(const Rect& actual, const Rect& expected, int index) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << "child " << index;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << "child " << index;
  EXPECT_FLOAT_EQ(actual.w, expected.w) << "child " << index;
  EXPECT_FLOAT_EQ(actual.h, expected.h) << "child " << index;
}

struct RowCase {
  const char* what;
  bool vertical;
  TextAnchor alignment;
  // Main is the direction the children follow one another in, cross the other one: width and
  // height for a row, height and width for a column. Control lets the group set the child's size,
  // expand shares out the spare room.
  bool control_main, control_cross, expand_main, expand_cross;
  std::vector<Rect> expected;  // three 50 x 30 children, spacing 10
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RowCase.
// It makes a failure show the case's label instead of its raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.what;
}

class RowLayoutTest : public LayoutTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowLayoutTest, PlacesTheChildrenInOrder) {
  const RowCase& c = GetParam();
  // The two group types are unrelated pointers to the conditional operator, so one branch is cast
  // to the shared base and the other converts to it.
  engine::HorizontalOrVerticalLayoutGroup* group =
      c.vertical
          ? static_cast<engine::HorizontalOrVerticalLayoutGroup*>(AddGroup<VerticalLayoutGroup>())
          : AddGroup<HorizontalLayoutGroup>();
  group->spacing = 10;
  // The four assignments after this one pick width or height by the case's direction. They set
  // every control and expand switch, so no case depends on the group's defaults.
  group->childAlignment = c.alignment;
  (c.vertical ? group->childControlHeight : group->childControlWidth) = c.control_main;
  (c.vertical ? group->childControlWidth : group->childControlHeight) = c.control_cross;
  (c.vertical ? group->childForceExpandHeight : group->childForceExpandWidth) = c.expand_main;
  (c.vertical ? group->childForceExpandWidth : group->childForceExpandHeight) = c.expand_cross;
  AddChildren(3, {50, 30});
  group->LayoutNow();
  for (int i = 0; i < 3; ++i) ExpectPlaced(Placed(i), c.expected[i], i);
}

// Three 50-wide children with two gaps of 10 take 170 of the 370 width, leaving 200: centred they
// start at 100, right-aligned at 200. Shared widths are (370 - 20) / 3 = 116.67. If the group
// expands without controlling the width, each child keeps its 50 in the middle of such a slot, at
// (116.67 - 50) / 2 = 33.33. A column takes 3 * 30 + 20 = 110 of 280, so lower alignment starts it
// at 170, and shared heights are (280 - 20) / 3 = 86.67.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowLayoutTest,
    ::testing::Values(RowCase{"row, upper left, sizes kept",
                              false,
                              TextAnchor::UpperLeft,
                              false,
                              false,
                              false,
                              false,
                              {{0, 0, 50, 30}, {60, 0, 50, 30}, {120, 0, 50, 30}}},
                      RowCase{"row, middle centre",
                              false,
                              TextAnchor::MiddleCenter,
                              false,
                              false,
                              false,
                              false,
                              {{100, 125, 50, 30}, {160, 125, 50, 30}, {220, 125, 50, 30}}},
                      RowCase{"row, lower right",
                              false,
                              TextAnchor::LowerRight,
                              false,
                              false,
                              false,
                              false,
                              {{200, 250, 50, 30}, {260, 250, 50, 30}, {320, 250, 50, 30}}},
                      RowCase{"row, widths shared out",
                              false,
                              TextAnchor::UpperLeft,
                              true,
                              false,
                              true,
                              false,
                              {{0, 0, 116.666664f, 30},
                               {126.666664f, 0, 116.666664f, 30},
                               {253.33333f, 0, 116.666664f, 30}}},
                      RowCase{"row, slots without control centre the children",
                              false,
                              TextAnchor::UpperCenter,
                              false,
                              false,
                              true,
                              false,
                              {{33.333332f, 0, 50, 30}, {160, 0, 50, 30}, {286.66666f, 0, 50, 30}}},
                      RowCase{"row, heights filled",
                              false,
                              TextAnchor::UpperLeft,
                              false,
                              true,
                              false,
                              true,
                              {{0, 0, 50, 280}, {60, 0, 50, 280}, {120, 0, 50, 280}}},
                      RowCase{"column, upper left",
                              true,
                              TextAnchor::UpperLeft,
                              false,
                              false,
                              false,
                              false,
                              {{0, 0, 50, 30}, {0, 40, 50, 30}, {0, 80, 50, 30}}},
                      RowCase{"column, lower centre",
                              true,
                              TextAnchor::LowerCenter,
                              false,
                              false,
                              false,
                              false,
                              {{160, 170, 50, 30}, {160, 210, 50, 30}, {160, 250, 50, 30}}},
                      RowCase{"column, widths filled, heights shared",
                              true,
                              TextAnchor::UpperLeft,
                              true,
                              true,
                              true,
                              true,
                              {{0, 0, 370, 86.666664f},
                               {0, 96.666664f, 370, 86.666664f},
                               {0, 193.33333f, 370, 86.666664f}}}));

// Children 1 and 2 take no room, so child 3 follows child 0 directly at 30. Child 0 has no
// LayoutElement and keeps its height of 30, while child 3 gets its preferred 70. The preferred
// size is 50 x 100 plus the padding, 30 across and 20 down.
TEST_F(LayoutTest, SkipsInactiveChildrenAndThoseThatIgnoreLayoutAndHonoursPreferredSizes) {
  auto* group = AddGroup<VerticalLayoutGroup>();
  group->childForceExpandHeight = false;
  group->childControlHeight = true;
  AddChildren(4, {50, 30});
  children[1]->SetActive(false);
  children[2]->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
  children[3]->AddComponent<engine::LayoutElement>()->preferredHeight = 70;
  group->LayoutNow();
  ExpectPlaced(Placed(0), {0, 0, 50, 30}, 0);
  ExpectPlaced(Placed(3), {0, 30, 50, 70}, 3);
  EXPECT_EQ(group->PreferredSize(), (Vec2{50 + 30, 100 + 20}));
}

TEST_F(LayoutTest, ReverseArrangementStartsWithTheLastChild) {
  auto* group = AddGroup<HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  group->reverseArrangement = true;
  AddChildren(2, {50, 30});
  group->LayoutNow();
  ExpectPlaced(Placed(1), {0, 0, 50, 30}, 1);
  ExpectPlaced(Placed(0), {50, 0, 50, 30}, 0);
}

// LayoutNow() is not called here: the frame itself must lay out the group. Once child 0 is
// inactive, child 1 has to move from 50 to the start of the row.
TEST_F(LayoutTest, GroupsLayOutAgainInLateUpdateWhenChildrenChange) {
  auto* group = AddGroup<HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  AddChildren(2, {50, 30});
  Frame();
  children[0]->SetActive(false);
  Frame();
  ExpectPlaced(Placed(1), {0, 0, 50, 30}, 1);
}

struct GridCase {
  const char* what;
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::Axis axis;
  GridLayoutGroup::Constraint constraint;
  // Number of columns or rows for the fixed constraints; the Flexible case passes 0 and lets the
  // width decide.
  int count;
  TextAnchor alignment;
  std::vector<Vec2> expected;  // top-left of children 0, 1, 3, 6 (cells 50 x 40, spacing 10 x 5)
};

void PrintTo(const GridCase& c, std::ostream* os) {
  *os << c.what;
}

class GridTest : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTest, FillsCellsFromTheStartCorner) {
  const GridCase& c = GetParam();
  auto* grid = AddGroup<GridLayoutGroup>();
  grid->cellSize = {50, 40};
  grid->spacing = {10, 5};
  grid->startCorner = c.corner;
  grid->startAxis = c.axis;
  grid->constraint = c.constraint;
  grid->constraintCount = c.count;
  grid->childAlignment = c.alignment;
  AddChildren(7, {20, 20});
  grid->LayoutNow();
  // Child 0 shows the start corner, child 1 the fill direction, child 3 a step to another row or
  // column, and child 6 the last, partly filled line. The order matches GridCase::expected.
  const int probes[] = {0, 1, 3, 6};
  for (size_t k = 0; k < 4; ++k) {
    const Vec2 e = c.expected[k];
    // The 20 x 20 children must have been resized to the cell.
    ExpectPlaced(Placed(probes[k]), {e.x, e.y, 50, 40}, probes[k]);
  }
}

using Corner = GridLayoutGroup::Corner;
using Axis = GridLayoutGroup::Axis;
using Constraint = GridLayoutGroup::Constraint;
// A step is 60 across and 45 down. Seven children in three columns make three rows, a block of 170
// x 130: centred it starts at ((370 - 170) / 2, (280 - 130) / 2) = (100, 75). The start corner
// changes the order within the block, not its place, so from the lower right child 0 sits at (120,
// 90). With two rows filled column-wise, child 6 opens the fourth column at 180. Flexible fits six
// cells, 6 * 50 + 5 * 10 = 350, since a seventh would need 410.
INSTANTIATE_TEST_SUITE_P(Grids, GridTest,
                         ::testing::Values(GridCase{"three columns",
                                                    Corner::UpperLeft,
                                                    Axis::Horizontal,
                                                    Constraint::FixedColumnCount,
                                                    3,
                                                    TextAnchor::UpperLeft,
                                                    {{0, 0}, {60, 0}, {0, 45}, {0, 90}}},
                                           GridCase{"three columns from the lower right",
                                                    Corner::LowerRight,
                                                    Axis::Horizontal,
                                                    Constraint::FixedColumnCount,
                                                    3,
                                                    TextAnchor::UpperLeft,
                                                    {{120, 90}, {60, 90}, {120, 45}, {120, 0}}},
                                           GridCase{"three columns centred",
                                                    Corner::UpperLeft,
                                                    Axis::Horizontal,
                                                    Constraint::FixedColumnCount,
                                                    3,
                                                    TextAnchor::MiddleCenter,
                                                    {{100, 75}, {160, 75}, {100, 120}, {100, 165}}},
                                           GridCase{"two rows, filled column-wise",
                                                    Corner::UpperLeft,
                                                    Axis::Vertical,
                                                    Constraint::FixedRowCount,
                                                    2,
                                                    TextAnchor::UpperLeft,
                                                    {{0, 0}, {0, 45}, {60, 45}, {180, 0}}},
                                           GridCase{"flexible: six cells fit the width",
                                                    Corner::UpperLeft,
                                                    Axis::Horizontal,
                                                    Constraint::Flexible,
                                                    0,
                                                    TextAnchor::UpperLeft,
                                                    {{0, 0}, {60, 0}, {180, 0}, {0, 45}}}));

// The size is asked for without a layout pass. Three columns give 3 * 50 + 2 * 10 = 170 and three
// rows 3 * 40 + 2 * 5 = 130; the padding comes on top.
TEST_F(LayoutTest, GridPreferredSizeCoversTheOccupiedCells) {
  auto* grid = AddGroup<GridLayoutGroup>();
  grid->cellSize = {50, 40};
  grid->spacing = {10, 5};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  AddChildren(7, {20, 20});
  EXPECT_EQ(grid->PreferredSize(), (Vec2{170 + 30, 130 + 20}));
}

}  // namespace

namespace {

TEST_F(LayoutTest, AContentSizeFitterGrowsAListWithItsRowsAwayFromItsPivot) {
  auto* group = AddGroup<VerticalLayoutGroup>();
  group->spacing = 10;
  group->childForceExpandHeight = false;
  panel->transform().pivot = {0, 1};  // top-left stays where it is
  // With the pivot at the top-left, this puts the panel's top edge at 400, where it was before.
  // Growth then goes downwards, and the fixed origin used by Placed() still holds.
  panel->transform().SetAnchoredPosition({100, 400});
  auto* fitter = panel->AddComponent<engine::ContentSizeFitter>();
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  AddChildren(5, {50, 100});
  Frame();
  const Rect r = panel->transform().WorldRect();
  // Five rows, four gaps and the vertical padding make 560, more than the initial 300. The last
  // row starts at 4 * (100 + 10) = 440.
  EXPECT_FLOAT_EQ(r.h, 5 * 100 + 4 * 10 + 20);
  EXPECT_FLOAT_EQ(r.w, 400);  // width unconstrained
  EXPECT_FLOAT_EQ(r.y + r.h, 400);
  ExpectPlaced(Placed(4), {0, 440, 50, 100}, 4);
}

}  // namespace
