// Costs of the engine's per-frame machinery: resuming a routine, and a frame of many behaviours.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

struct Spinner : engine::Behaviour {
  long long resumes = 0;
  engine::Routine Spin() {
    for (;;) {
      ++resumes;
      co_await engine::NextFrame();
    }
  }
};

// 1,000 routines each resumed once per frame; the figure is per resume.
void BM_RoutineResume(benchmark::State& state) {
  engine::Engine engine(1);
  std::vector<Spinner*> spinners;
  for (int i = 0; i < 1000; ++i) {
    auto* s = engine::GameObject::Create("s")->AddComponent<Spinner>();
    s->StartRoutine(s->Spin());
    spinners.push_back(s);
  }
  for (auto _ : state) engine.Frame(1.f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineResume);

struct Ticker : engine::Behaviour {
  float t = 0;
  void Update() override { t += engine().deltaTime(); }
};

// One frame with 1,000 active behaviours, each with an Update.
void BM_FrameOf1000Behaviours(benchmark::State& state) {
  engine::Engine engine(1);
  auto* root = engine::GameObject::Create("root");
  for (int i = 0; i < 1000; ++i) engine::GameObject::Create("t", root)->AddComponent<Ticker>();
  engine.Frame(1.f / 60);
  for (auto _ : state) engine.Frame(1.f / 60);
}
BENCHMARK(BM_FrameOf1000Behaviours);

}  // namespace

BENCHMARK_MAIN();
