// The recycling list: only the cells in view exist, and each shows the row at its place, while
// the list is scrolled through 10,000 rows by the wheel, by dragging and by code.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/recycling_list_view.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "support/ui_helpers.h"

using engine::GameObject;
using engine::Rect;
using engine::RecyclingListView;
using engine::ScrollRect;
using engine::Vec2;
using testsupport::CreateRect;

namespace {

std::string RowText(int row) {
  return "Row " + std::to_string(row);
}

// A 400 x 310 view at (100, 100): rows of 60 with 2 between fit five times (the fifth cut), so
// at most six cells may exist.
class RecyclingListTest : public testsupport::UiTest {
 protected:
  static constexpr Rect kView{100, 100, 400, 310};

  RecyclingListTest() {
    view = CreateRect("view", kView);
    view->AddComponent<engine::Image>();
    view->AddComponent<engine::Mask>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->content = CreateRect("content", {0, 0, 400, 0}, view);
    list = view->AddComponent<RecyclingListView>();
    list->scrollRect = scroll;
    list->rowHeight = 60;
    list->spacing = 2;
  }

  void Fill(int rows) {
    rows_ = rows;
    list->SetDataSource({[this] { return rows_; },
                         [this](GameObject* content) {
                           ++made;
                           GameObject* cell = GameObject::Create("cell", content);
                           cell->AddComponent<engine::Image>();
                           cell->AddComponent<engine::Text>();
                           return cell;
                         },
                         [this](GameObject* cell, int row) {
                           ++binds;
                           cell->GetComponent<engine::Text>()->text = RowText(row);
                         }});
  }

  // Every cell shows the row its place on the content belongs to, the cells cover every row that
  // is at least partly in view, and there are no more cells than fit plus one.
  void ExpectCellsShowTheRowsInView() {
    const int capacity = list->visibleRowCapacity();
    ASSERT_LE(list->cellCount(), capacity + 1);
    std::set<int> shown;
    const float top =
        scroll->content->transform().WorldRect().y + scroll->content->transform().WorldRect().h;
    for (GameObject* cell : list->cells()) {
      const Rect r = cell->transform().WorldRect();
      const int row = static_cast<int>(std::lround((top - (r.y + r.h)) / 62.f));
      ASSERT_EQ(cell->GetComponent<engine::Text>()->text, RowText(row));
      ASSERT_EQ(list->RowOfCell(cell), row);
      ASSERT_FLOAT_EQ(r.h, 60);
      shown.insert(row);
    }
    for (int row = 0; row < rows_; ++row) {
      const float rowTop = top - 62.f * static_cast<float>(row);
      const bool inView = rowTop > kView.y && rowTop - 60 < kView.y + kView.h;
      if (inView) {
        ASSERT_TRUE(shown.count(row)) << "row " << row << " in view has no cell";
      }
    }
  }

  GameObject* view = nullptr;
  ScrollRect* scroll = nullptr;
  RecyclingListView* list = nullptr;
  int made = 0;
  int binds = 0;

 private:
  int rows_ = 0;
};

TEST_F(RecyclingListTest, TheWheelScrollsThroughTenThousandRowsWithSixCells) {
  Fill(10000);
  EXPECT_EQ(list->visibleRowCapacity(), 5);
  EXPECT_EQ(list->cellCount(), 6);
  ExpectCellsShowTheRowsInView();
  const std::vector<GameObject*> first = list->cells();
  scroll->scrollSensitivity = 47;  // not a multiple of the row: rows are cut at both ends
  int steps = 0;
  while (scroll->verticalNormalizedPosition() < 1 && steps < 20000) {
    events().QueueScroll({300, 250}, {0, -1});
    Frame();
    ++steps;
    ASSERT_NO_FATAL_FAILURE(ExpectCellsShowTheRowsInView()) << "after " << steps << " steps";
  }
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  EXPECT_EQ(list->CellForRow(9999)->GetComponent<engine::Text>()->text, RowText(9999));
  EXPECT_EQ(list->cells(), first) << "cells are reused, never made anew";
  EXPECT_EQ(made, 6);
  // Each row came into view once: about one bind per row, not one per cell per frame.
  EXPECT_LE(binds, 10000 + 6);
}

TEST_F(RecyclingListTest, DraggingAndJumpsShowTheRightRows) {
  Fill(10000);
  Down({300, 200});
  for (int i = 0; i < 40; ++i) {
    MoveTo({300, 200 + 25.f * static_cast<float>(i + 1)});
    ASSERT_NO_FATAL_FAILURE(ExpectCellsShowTheRowsInView());
  }
  Up({300, 1200});
  EXPECT_GT(list->firstVisibleRow(), 10);  // the drag moved the list by about 16 rows
  for (float position : {0.5f, 0.999f, 0.0001f, 1.f, 0.f, 0.31f}) {
    scroll->SetVerticalNormalizedPosition(position);
    ASSERT_NO_FATAL_FAILURE(ExpectCellsShowTheRowsInView()) << position;
  }
  list->ScrollToRow(4321);
  EXPECT_EQ(list->firstVisibleRow(), 4321);
  EXPECT_EQ(list->CellForRow(4321)->GetComponent<engine::Text>()->text, RowText(4321));
  EXPECT_EQ(list->CellForRow(4320), nullptr);
  EXPECT_EQ(made, 6);
}

TEST_F(RecyclingListTest, AReloadFitsTheCellsToTheRowsAndKeepsTheContentInBounds) {
  Fill(10000);
  scroll->SetVerticalNormalizedPosition(1);
  Fill(3);  // fewer rows than fit: one cell each, back at the top
  EXPECT_EQ(list->cellCount(), 3);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  ExpectCellsShowTheRowsInView();
  Frame();  // dropped cells go at the end of the frame
  EXPECT_EQ(scroll->content->childCount(), 3u);
  Fill(0);
  EXPECT_EQ(list->cellCount(), 0);
  Fill(200);
  EXPECT_EQ(list->cellCount(), 6);
  ExpectCellsShowTheRowsInView();
}

}  // namespace
