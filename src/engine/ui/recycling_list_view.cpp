/*
 * Shows a long list through a small pool of cells. ReloadData reads the row count, sizes the
 * content, adjusts the pool and binds every cell; after that, each change reported by the scroll
 * rect runs Layout, which touches only cells whose row changed. World measurements are divided by
 * the content's scale so that they share units with rowHeight and spacing. The row count is
 * cached, so a change in the source shows only after another ReloadData.
 */
#include "engine/ui/recycling_list_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

namespace {

float Top(const Rect& r) {
  return r.y + r.h;
}

}  // namespace

void RecyclingListView::SetDataSource(DataSource source) {
  source_ = std::move(source);
  ReloadData();
}

void RecyclingListView::OnEnable() {
  // Without a scroll rect nothing is subscribed; ReloadData calls this again, which covers one
  // assigned later.
  if (scrollRect) scrolled_ = scrollRect->onValueChanged.Subscribe([this](Vec2) { Layout(false); });
}

void RecyclingListView::OnDisable() {
  scrolled_ = {};
}

int RecyclingListView::visibleRowCapacity() const {
  if (!scrollRect || Stride() <= 0) return 0;
  const GameObject* view = scrollRect->viewport ? scrollRect->viewport : scrollRect->gameObject();
  const float scale = scrollRect->content ? scrollRect->content->transform().LossyScale().y : 1.f;
  // A view 600 high in world units at scale 2 is 300 content units, and rows of 80 then give a
  // capacity of 4.
  const float height = view->transform().WorldRect().h / (scale > 0 ? scale : 1.f);
  return std::max(1, static_cast<int>(std::ceil(height / Stride())));
}

float RecyclingListView::ScrollOffset() const {
  if (!scrollRect || !scrollRect->content) return 0;
  const GameObject* view = scrollRect->viewport ? scrollRect->viewport : scrollRect->gameObject();
  const RectTransform& content = scrollRect->content->transform();
  const float scale = content.LossyScale().y;
  const float world = Top(content.WorldRect()) - Top(view->transform().WorldRect());
  return world / (scale > 0 ? scale : 1.f);
}

void RecyclingListView::SizeContent() {
  RectTransform& t = scrollRect->content->transform();
  // The last row has no spacing after it: 10 rows of 80 spaced by 5 make 845.
  const float height = row_count_ > 0 ? row_count_ * Stride() - spacing : 0;
  // Pinned to the top of its parent and as wide as it, so that the scroll rect's positions work
  // from the top row.
  const float top = Top(t.WorldRect());
  t.anchorMin = {0, 1};
  t.anchorMax = {1, 1};
  t.pivot = {0.5f, 1};
  t.sizeDelta = {0, height};
  // Keep the rows where they were; the scroll rect clamps below.
  t.SetWorldPosition({t.WorldPosition().x, t.WorldPosition().y + (top - Top(t.WorldRect()))});
}

void RecyclingListView::MatchCellCount() {
  // The extra cell covers a view that cuts a row at both ends: 300 units scrolled by 70 over rows
  // of 80 touch rows 0 to 4, five in all.
  const int wanted = std::min(row_count_, visibleRowCapacity() + 1);
  while (cellCount() > wanted) {
    GameObject::Destroy(cells_.back().object);
    cells_.pop_back();
  }
  while (cellCount() < wanted && source_.createCell) {
    GameObject* cell = source_.createCell(scrollRect->content);
    if (!cell) break;
    RectTransform& t = cell->transform();
    t.anchorMin = {0, 1};
    t.anchorMax = {1, 1};
    t.pivot = {0.5f, 1};
    t.sizeDelta = {0, rowHeight};
    cells_.push_back({cell, -1});
  }
}

void RecyclingListView::ReloadData() {
  if (!scrollRect || !scrollRect->content) return;
  row_count_ = source_.rowCount ? std::max(0, source_.rowCount()) : 0;
  SizeContent();
  MatchCellCount();
  // A shorter list may leave the content past its end: put it back in bounds.
  scrolled_ = {};
  // The subscription is dropped beforehand so that an event fired here does not run Layout ahead
  // of the full rebind below.
  scrollRect->SetVerticalNormalizedPosition(scrollRect->verticalNormalizedPosition());
  if (isActiveAndEnabled()) OnEnable();
  Layout(true);
}

void RecyclingListView::Layout(bool rebind) {
  if (cells_.empty()) {
    first_row_ = 0;
    return;
  }
  const int n = cellCount();
  const int first = static_cast<int>(std::floor(ScrollOffset() / Stride()));
  // Keeps the whole window inside the list: with 10 rows and 5 cells the first row is at most 5.
  first_row_ = std::clamp(first, 0, std::max(0, row_count_ - n));
  // Row r goes to cell r mod n: n consecutive rows never share a cell, and a row that stays in
  // view keeps its cell.
  for (int row = first_row_; row < first_row_ + n; ++row) {
    // With 5 cells, moving from first row 2 to 3 gives row 7 the cell that held row 2; rows 3 to 6
    // stay put.
    Cell& cell = cells_[static_cast<size_t>(row % n)];
    if (cell.row == row && !rebind) continue;
    cell.row = row;
    cell.object->transform().SetAnchoredPosition({0, -static_cast<float>(row) * Stride()});
    if (!cell.object->activeSelf()) cell.object->SetActive(true);
    if (source_.bind) source_.bind(cell.object, row);
  }
}

void RecyclingListView::ScrollToRow(int row) {
  if (!scrollRect || !scrollRect->content) return;
  const GameObject* view = scrollRect->viewport ? scrollRect->viewport : scrollRect->gameObject();
  const float scale = scrollRect->content->transform().LossyScale().y;
  const float viewHeight = view->transform().WorldRect().h / (scale > 0 ? scale : 1.f);
  const float scrollable = row_count_ * Stride() - spacing - viewHeight;
  if (scrollable <= 0) return;
  // Ten rows of 80 in a view of 300 can scroll by 500, so row 3 maps to 0.48. Row 8 gives 1.28,
  // which the scroll rect clamps to the end.
  scrollRect->SetVerticalNormalizedPosition(static_cast<float>(row) * Stride() / scrollable);
}

std::vector<GameObject*> RecyclingListView::cells() const {
  std::vector<GameObject*> out;
  out.reserve(cells_.size());
  for (const Cell& c : cells_) out.push_back(c.object);
  return out;
}

int RecyclingListView::RowOfCell(const GameObject* cell) const {
  for (const Cell& c : cells_)
    if (c.object == cell) return c.row;
  return -1;
}

GameObject* RecyclingListView::CellForRow(int row) const {
  if (cells_.empty() || row < first_row_ || row >= first_row_ + cellCount()) return nullptr;
  // Must use the same modulo as Layout, which decides the cell for each row.
  return cells_[static_cast<size_t>(row % cellCount())].object;
}

}  // namespace engine
