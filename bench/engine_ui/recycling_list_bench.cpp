// A recycling list of 10,000 rows scrolled as a player would: the cost of one frame (the
// engine's whole frame, layout and the rows handed to cells included) while the list moves.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/recycling_list_view.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace {

constexpr int kRows = 10000;

struct List {
  engine::ScrollRect* scroll = nullptr;
  engine::RecyclingListView* view = nullptr;
  long long binds = 0;
};

// A 560-high window of 80-high rows, each cell a picture and three labels like a leaderboard row.
List MakeList() {
  List list;
  auto* root = engine::GameObject::Create("view");
  root->transform().sizeDelta = {700, 560};
  root->AddComponent<engine::Image>();
  root->AddComponent<engine::Mask>();
  list.scroll = root->AddComponent<engine::ScrollRect>();
  list.scroll->horizontal = false;
  list.scroll->content = engine::GameObject::Create("content", root);
  list.view = root->AddComponent<engine::RecyclingListView>();
  list.view->scrollRect = list.scroll;
  list.view->rowHeight = 80;
  list.view->spacing = 4;
  return list;
}

void Fill(List& list) {
  list.view->SetDataSource(
      {[] { return kRows; },
       [](engine::GameObject* content) {
         auto* cell = engine::GameObject::Create("cell", content);
         cell->AddComponent<engine::Image>();
         for (const char* name : {"Standing", "Name", "Score"})
           engine::GameObject::Create(name, cell)->AddComponent<engine::Text>();
         engine::GameObject::Create("Picture", cell)->AddComponent<engine::Image>();
         return cell;
       },
       [&list](engine::GameObject* cell, int row) {
         ++list.binds;
         cell->FindChild("Standing")->GetComponent<engine::Text>()->text = std::to_string(row + 1);
         cell->FindChild("Name")->GetComponent<engine::Text>()->text =
             "Player_" + std::to_string(row);
         cell->FindChild("Score")->GetComponent<engine::Text>()->text =
             std::to_string(100000 - row * 7);
         cell->FindChild("Picture")->GetComponent<engine::Image>()->sprite =
             "Avatars/avatar_" + std::to_string(row % 16);
       }});
}

// A fling through the whole list: every frame moves it by `step` content units and runs a frame.
void BM_ScrollFrame(benchmark::State& state) {
  engine::Engine engine(1);
  List list = MakeList();
  Fill(list);
  const float step = static_cast<float>(state.range(0));
  const float total = kRows * 84.f - 4 - 560;
  float offset = 0;
  for (auto _ : state) {
    offset += step;
    if (offset > total) offset = 0;
    list.scroll->SetVerticalNormalizedPosition(offset / total);
    engine.Frame(1.f / 60);
  }
  state.counters["cells"] = list.view->cellCount();
  state.counters["binds_per_frame"] =
      benchmark::Counter(static_cast<double>(list.binds) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ScrollFrame)->Arg(12)->Arg(84)->Arg(2000)->ArgName("units_per_frame");

// A frame of the same scene that does not scroll, for comparison.
void BM_IdleFrame(benchmark::State& state) {
  engine::Engine engine(1);
  List list = MakeList();
  Fill(list);
  for (auto _ : state) engine.Frame(1.f / 60);
}
BENCHMARK(BM_IdleFrame);

// Reloading the whole list (a new list of 10,000 rows arrives).
void BM_Reload(benchmark::State& state) {
  engine::Engine engine(1);
  List list = MakeList();
  Fill(list);
  for (auto _ : state) list.view->ReloadData();
}
BENCHMARK(BM_Reload);

}  // namespace

BENCHMARK_MAIN();
