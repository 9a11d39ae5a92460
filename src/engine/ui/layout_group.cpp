/*
 * Arranges children in rows, columns and grids. Each LayoutNow gathers the children that take
 * part, computes sizes and corners in a space that starts at the padded top-left with y downwards,
 * and hands each result to PlaceChild, which turns it into anchors and an anchored position.
 * PreferredSize walks the same children but changes nothing. No results are kept between calls; a
 * child's current size is itself an input wherever no preferred size is set or the group does not
 * control that axis.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"

namespace engine {

namespace {

// A disabled LayoutElement counts as absent, so neither its ignoreLayout nor its preferred sizes
// apply.
const LayoutElement* ElementOf(const RectTransform& t) {
  auto* e = t.gameObject()->GetComponent<LayoutElement>();
  return e && e->enabled() ? e : nullptr;
}

Vec2 PreferredSizeOf(const RectTransform& t) {
  Vec2 size = t.Size();
  if (const LayoutElement* e = ElementOf(t)) {
    // Each axis is overridden on its own, and 0 is a real preferred size; only negative values
    // fall back to the current one.
    if (e->preferredWidth >= 0) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0) size.y = e->preferredHeight;
  }
  return size;
}

// Axis helpers: index 0 is x, 1 is y.
float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// How far along the free space an alignment puts things, per axis, measured from the top-left.
Vec2 FromTopLeft(TextAnchor anchor) {
  const Vec2 f = AnchorFraction(anchor);
  // Flips y so that 0 means the top, matching the y-down offsets used for placement.
  return {f.x, 1 - f.y};
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  const GameObject* self = gameObject();
  for (size_t i = 0; i < self->childCount(); ++i) {
    GameObject* child = self->GetChild(i);
    if (!child->activeSelf()) continue;
    const LayoutElement* e = ElementOf(child->transform());
    // A skipped child leaves no gap, because counts and spacing are taken from the returned list.
    if (e && e->ignoreLayout) continue;
    out.push_back(&child->transform());
  }
  return out;
}

// Goes negative when the padding exceeds the rectangle; the spare room of a row and the cell count
// of a flexible grid are clamped against that.
Vec2 LayoutGroup::InnerSize() const {
  const Vec2 size = transform().Size();
  return {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
}

void LayoutGroup::PlaceChild(RectTransform& child, Vec2 top_left, Vec2 size) const {
  // With both anchors on one point nothing stretches, so sizeDelta is the child's size itself.
  child.anchorMin = child.anchorMax = {0, 1};
  child.sizeDelta = size;
  const float left = padding.left + top_left.x, top = padding.top + top_left.y;
  // The anchored position locates the pivot, with y upwards. With left 30, top 35, size 100 by 40
  // and a centred pivot, it is (80, -55).
  child.SetAnchoredPosition({left + child.pivot.x * size.x, -(top + (1 - child.pivot.y) * size.y)});
}

void HorizontalOrVerticalLayoutGroup::LayoutNow() {
  auto children = LayoutChildren();
  if (children.empty()) return;
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  // One routine serves rows and columns: main is the axis the children follow, cross the other
  // one.
  const int main = vertical_ ? 1 : 0, cross = 1 - main;
  const bool control_main = vertical_ ? childControlHeight : childControlWidth;
  const bool control_cross = vertical_ ? childControlWidth : childControlHeight;
  const bool expand_main = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  const bool expand_cross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
  const Vec2 inner = InnerSize();
  const Vec2 align = FromTopLeft(childAlignment);
  const float count = static_cast<float>(children.size());

  std::vector<Vec2> sizes;  // each child's size
  float used = spacing * (count - 1);
  for (RectTransform* c : children) {
    const Vec2 current = c->Size(), preferred = PreferredSizeOf(*c);
    Vec2 size;
    At(size, main) = At(control_main ? preferred : current, main);
    // Force-expanding across only matters when the group controls that axis; otherwise the child
    // keeps its current size.
    At(size, cross) = !control_cross ? At(current, cross)
                      : expand_cross ? At(inner, cross)
                                     : At(preferred, cross);
    used += At(size, main);
    sizes.push_back(size);
  }
  // Spare room along the main axis: shared out as slots when expanding, else an alignment offset.
  const float spare = std::max(0.f, At(inner, main) - used);
  // With 410 of room and three children of 100 spaced by 10, used is 320 and spare 90: expanding
  // adds 30 to each slot, while a centred group starts at 45 instead. Children that overflow have
  // no spare room and start at the near edge.
  const float extra = expand_main ? spare / count : 0;
  float pos = expand_main ? 0 : spare * At(align, main);
  for (size_t i = 0; i < children.size(); ++i) {
    Vec2 size = sizes[i];
    float slot = At(size, main) + extra;
    float in_slot = 0;
    // A controlled child fills its whole slot; an uncontrolled one keeps its size and is aligned
    // within the slot's extra room.
    if (control_main)
      At(size, main) = slot;
    else
      in_slot = extra * At(align, main);
    Vec2 top_left;
    At(top_left, main) = pos + in_slot;
    // A child larger than the inner size gets a negative offset here unless it is aligned to the
    // near edge.
    At(top_left, cross) = (At(inner, cross) - At(size, cross)) * At(align, cross);
    PlaceChild(*children[i], top_left, size);
    pos += slot + spacing;
  }
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  const auto children = LayoutChildren();
  const int main = vertical_ ? 1 : 0, cross = 1 - main;
  Vec2 size;
  for (const RectTransform* c : children) {
    const Vec2 p = PreferredSizeOf(*c);
    At(size, main) += At(p, main);
    At(size, cross) = std::max(At(size, cross), At(p, cross));
  }
  // The guard matters: size() is unsigned, so subtracting 1 from an empty list would wrap to a
  // huge count.
  if (!children.empty()) At(size, main) += spacing * static_cast<float>(children.size() - 1);
  return {size.x + padding.left + padding.right, size.y + padding.top + padding.bottom};
}

GridLayoutGroup::Grid GridLayoutGroup::GridFor(int children) const {
  // At least one cell is assumed, which keeps both divisors below from being zero.
  const int n = std::max(children, 1);
  const Vec2 inner = InnerSize();
  auto fitting = [](float room, float cell, float gap) {
    // The last cell needs no gap after it, so one gap is added to the room: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The small addend keeps rounding from losing a cell that
    // fits exactly.
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
  };
  auto ceil_div = [](int a, int b) { return (a + b - 1) / b; };
  // Just one of the two gets set by the switch; the one left at 0 is derived from the child count.
  int columns = 0, rows = 0;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = std::max(1, constraintCount);
      break;
    case Constraint::FixedRowCount:
      rows = std::max(1, constraintCount);
      break;
    case Constraint::Flexible:
      if (startAxis == Axis::Horizontal)
        columns = fitting(inner.x, cellSize.x, spacing.x);
      else
        rows = fitting(inner.y, cellSize.y, spacing.y);
      break;
  }
  // Only the cells in use count, so that alignment and corners work on the occupied block.
  if (columns > 0) {
    columns = std::min(columns, n);
    // Rounds up so that a partly filled row counts: 7 children in 3 columns need 3 rows.
    rows = ceil_div(n, columns);
  } else {
    rows = std::min(rows, n);
    columns = ceil_div(n, rows);
  }
  return {columns, rows};
}

void GridLayoutGroup::LayoutNow() {
  const auto children = LayoutChildren();
  if (children.empty()) return;
  const Grid grid = GridFor(static_cast<int>(children.size()));
  const Vec2 block{grid.columns * cellSize.x + (grid.columns - 1) * spacing.x,
                   grid.rows * cellSize.y + (grid.rows - 1) * spacing.y};
  const Vec2 inner = InnerSize();
  const Vec2 align = FromTopLeft(childAlignment);
  const Vec2 origin{(inner.x - block.x) * align.x, (inner.y - block.y) * align.y};
  const bool from_right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool from_bottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (size_t i = 0; i < children.size(); ++i) {
    const int index = static_cast<int>(i);
    // Index 5 lands in column 2, row 1 when filling rows of 3 columns, and in column 1, row 2 when
    // filling columns of 3 rows. The corner flags then mirror the result, so column 2 of 3 becomes
    // column 0.
    int column = startAxis == Axis::Horizontal ? index % grid.columns : index / grid.rows;
    int row = startAxis == Axis::Horizontal ? index / grid.columns : index % grid.rows;
    if (from_right) column = grid.columns - 1 - column;
    if (from_bottom) row = grid.rows - 1 - row;
    const Vec2 top_left{origin.x + column * (cellSize.x + spacing.x),
                        origin.y + row * (cellSize.y + spacing.y)};
    PlaceChild(*children[i], top_left, cellSize);
  }
}

// For a flexible grid the answer depends on the current rectangle, since GridFor fits the cells
// into it.
Vec2 GridLayoutGroup::PreferredSize() const {
  const auto count = static_cast<int>(LayoutChildren().size());
  if (count == 0) return {padding.left + padding.right, padding.top + padding.bottom};
  const Grid grid = GridFor(count);
  return {grid.columns * cellSize.x + (grid.columns - 1) * spacing.x + padding.left + padding.right,
          grid.rows * cellSize.y + (grid.rows - 1) * spacing.y + padding.top + padding.bottom};
}

}  // namespace engine
