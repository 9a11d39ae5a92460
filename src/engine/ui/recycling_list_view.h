#pragma once
// A vertical list over any number of rows that keeps only the cells in view. The rows come from
// a data source (how many there are, how to make a cell, how to show a row in a cell); as the
// list scrolls, cells that leave the view are handed the rows that come into it. There are never
// more cells than fit in the view plus one, whatever the row count.
//
// The list sits on a ScrollRect whose content it sizes to the rows; each cell is a child of the
// content, stretched to its width, `rowHeight` high, with `spacing` between rows.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

class GameObject;
class ScrollRect;

class RecyclingListView : public Behaviour {
 public:
  struct DataSource {
    std::function<int()> rowCount;
    // A new cell under `content`; the list places it and shows or hides it.
    std::function<GameObject*(GameObject* content)> createCell;
    // Shows `row` in `cell`; called only when the cell is handed another row (or on a reload).
    std::function<void(GameObject* cell, int row)> bind;
  };

  ScrollRect* scrollRect = nullptr;  // its content holds the cells
  float rowHeight = 80;
  float spacing = 0;

  // A new source, then a reload.
  void SetDataSource(DataSource source);
  // The row count or the rows changed: resizes the content (keeping the position where it still
  // can), makes or drops cells as the view needs, and binds every cell afresh.
  void ReloadData();
  // Scrolls so that `row` is the first row in view (or as near as the end allows).
  void ScrollToRow(int row);

  int rowCount() const { return row_count_; }
  int cellCount() const { return static_cast<int>(cells_.size()); }
  // The cells that exist, in no particular order.
  std::vector<GameObject*> cells() const;
  // The row a cell shows, or -1 for an object that is not one of the list's shown cells.
  int RowOfCell(const GameObject* cell) const;
  // The cell showing `row`, or null when the row is not in view.
  GameObject* CellForRow(int row) const;
  int firstVisibleRow() const { return first_row_; }
  // Rows that fit in the view's height (the last one may be cut).
  int visibleRowCapacity() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Cell {
    GameObject* object = nullptr;
    int row = -1;
  };
  float Stride() const { return rowHeight + spacing; }
  float ScrollOffset() const;  // content units scrolled past the content's top
  void SizeContent();
  void MatchCellCount();
  // Hands the cells the rows in view, binding only the cells whose row changed (all of them
  // when `rebind`).
  void Layout(bool rebind);

  DataSource source_;
  std::vector<Cell> cells_;
  int row_count_ = 0;
  int first_row_ = 0;
  Subscription scrolled_;
};

}  // namespace engine
