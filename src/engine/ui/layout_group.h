#pragma once
// Layout groups place the active children of their object (those without a LayoutElement that
// ignores layout), inside the object's rectangle less its padding. They work in LateUpdate, every
// frame, and at once on LayoutNow(). A placed child gets top-left anchors; its pivot is kept.
//
// A child's preferred size is its LayoutElement's preferred size when set, else its current size.
#include <vector>

#include "engine/core/component.h"
#include "engine/math.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Behaviour {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual void LayoutNow() = 0;
  // The size the group needs to show its children at their preferred sizes, padding included.
  virtual Vec2 PreferredSize() const = 0;

 protected:
  void LateUpdate() override { LayoutNow(); }
  std::vector<RectTransform*> LayoutChildren() const;
  Vec2 InnerSize() const;  // the rectangle's size less the padding
  // Puts a child with its top-left corner at `top_left` (from the padded area's top-left,
  // y downwards) and the given size.
  void PlaceChild(RectTransform& child, Vec2 top_left, Vec2 size) const;
};

// Children in a row (horizontal) or a column (vertical, top to bottom).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;      // set the children's widths (else keep them)
  bool childControlHeight = false;     // set the children's heights (else keep them)
  bool childForceExpandWidth = true;   // share out spare width
  bool childForceExpandHeight = true;  // share out spare height
  bool reverseArrangement = false;     // last child first

  void LayoutNow() override;
  Vec2 PreferredSize() const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in equal cells, filling rows (or columns) from a start corner.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };  // fill rows first, or columns first
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;  // Flexible: as many cells as fit the width
  int constraintCount = 2;

  void LayoutNow() override;
  // Columns and rows used for `children` cells.
  struct Grid {
    int columns, rows;
  };
  Grid GridFor(int children) const;
  Vec2 PreferredSize() const override;
};

}  // namespace engine
