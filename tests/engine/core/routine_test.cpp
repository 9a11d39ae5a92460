/*
 * Checks how coroutines, delayed calls and tweens run on the engine's frame loop. A behaviour
 * starts a routine, which runs at once up to its first co_await and is then resumed by later
 * frames; the tests step frames or simulated time and look at what was logged or counted. The
 * routine belongs to the behaviour that started it and ends with that owner's activity, whereas
 * delayed calls survive disabling. The last part follows exceptions through routines that await
 * one another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/probe.h"
#include "engine/tween/tween.h"
#include "support/engine_fixture.h"

using engine::GameObject;
using engine::Routine;
using testsupport::Log;
using ::testing::ElementsAre;

namespace {

class RoutineTest : public testsupport::EngineTest {
 protected:
  // Hosts keep a raw pointer to log, so the engine with its objects goes first.
  ~RoutineTest() override { DestroyEngine(); }
  Log log;
};

struct Host : engine::Behaviour {
  // Null until MakeHost sets it. Update and LateUpdate use it unchecked, so a host must come from
  // MakeHost before any frame runs.
  Log* log = nullptr;
  void Update() override { log->push_back("Update"); }
  void LateUpdate() override { log->push_back("LateUpdate"); }
};

Host* MakeHost(Log& log, const char* name = "host") {
  auto* h = GameObject::Create(name)->AddComponent<Host>();
  h->log = &log;
  return h;
}

TEST_F(RoutineTest, FrameOrderIsUpdateRoutinesInvokesTweensLateUpdateRenderEndOfFrame) {
  Host* host = MakeHost(log);
  Frame();  // Start
  // Clears the first frame's entries; the callbacks registered below all report into one single
  // frame.
  log.clear();
  engine().SetRenderPhase([&] { log.push_back("render"); });
  engine().SetInputPhase([&] { log.push_back("input"); });
  engine().mainThread().Post([&] { log.push_back("queue"); });
  // The routine takes the log as a parameter, not as a capture. A coroutine's frame keeps its
  // parameters, but captures live in the lambda object, a temporary that is gone after this
  // statement while the routine is still waiting.
  host->StartRoutine([](Log& l) -> Routine {
    co_await engine::NextFrame();
    l.push_back("routine");
    co_await engine::EndOfFrame();
    l.push_back("endOfFrame");
  }(log));
  // A delay of zero does not call at once: the call comes in the next frame, after the routines.
  host->Invoke("call", 0, [&] { log.push_back("invoke"); });
  float value = 0;
  engine::TweenTo<float>([&] { return value; }, [&](float v) {
    value = v;
    log.push_back("tween");
  }, 1.f, 10.f);
  Frame();
  EXPECT_THAT(log, ElementsAre("queue", "input", "Update", "routine", "invoke", "tween",
                               "LateUpdate", "render", "endOfFrame"));
}

TEST_F(RoutineTest, WaitsCountGameTimeAcrossFrames) {
  Host* host = MakeHost(log);
  std::vector<double> stamps;
  host->StartRoutine([](std::vector<double>& s, engine::Engine& e) -> Routine {
    s.push_back(e.time());
    co_await engine::Wait(0.5f);
    s.push_back(e.time());
    co_await engine::Wait(0);  // a zero wait still yields one frame
    s.push_back(e.time());
  }(stamps, engine()));
  ASSERT_EQ(stamps.size(), 1u);  // runs at once up to its first wait
  Frames(29, 1.f / 60);          // 0.4833 s
  EXPECT_EQ(stamps.size(), 1u);
  Frame(1.f / 60);  // 0.5 s
  ASSERT_EQ(stamps.size(), 2u);
  EXPECT_NEAR(stamps[1], 0.5, 1e-6);
  Frame(1.f / 60);
  EXPECT_EQ(stamps.size(), 3u);
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrameOn) {
  Host* host = MakeHost(log);
  // True from the start, so only the rule that the first check waits for a frame can delay the
  // routine.
  bool ready = true;
  int resumed_in_frame = -1;
  host->StartRoutine([](bool& r, int& at, engine::Engine& e) -> Routine {
    co_await engine::WaitUntil([&r] { return r; });
    at = static_cast<int>(e.frameCount());
  }(ready, resumed_in_frame, engine()));
  EXPECT_EQ(resumed_in_frame, -1);
  Frame();
  // The condition is met in the very first frame, whose count is 1.
  EXPECT_EQ(resumed_in_frame, 1);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  Host* host = MakeHost(log);
  Log steps;
  auto inner = [](Log& s) -> Routine {
    s.push_back("inner1");
    co_await engine::Wait(1);
    s.push_back("inner2");
  };
  // The inner lambda is passed by value and so lives in the outer routine's frame for as long as
  // that needs it.
  host->StartRoutine([](Log& s, auto in) -> Routine {
    s.push_back("outer1");
    co_await in(s);
    s.push_back("outer2");
  }(steps, inner));
  Advance(2);
  // inner2 comes one second in; outer2 must wait for it, although the outer routine has no wait of
  // its own.
  EXPECT_THAT(steps, ElementsAre("outer1", "inner1", "inner2", "outer2"));
}

struct Counter : engine::Behaviour {
  int ticks = 0;
  bool destroyed_locals = false;
  struct Sentinel {
    bool* flag;
    // Tick never returns, so this destructor can run only when the suspended coroutine is
    // destroyed. It writes into the Counter, which must therefore still exist at that moment.
    ~Sentinel() { *flag = true; }
  };
  Routine Tick() {
    Sentinel s{&destroyed_locals};
    for (;;) {
      ++ticks;
      co_await engine::NextFrame();
    }
  }
};

TEST_F(RoutineTest, DeactivatingDisablingOrDestroyingTheOwnerStopsItsRoutines) {
  enum class How { Deactivate, DeactivateParent, Disable, Destroy };
  for (How how : {How::Deactivate, How::DeactivateParent, How::Disable, How::Destroy}) {
    auto* parent = GameObject::Create("parent");
    auto* counter = GameObject::Create("c", parent)->AddComponent<Counter>();
    counter->StartRoutine(counter->Tick());
    Frames(3);
    // One tick inside StartRoutine and one for each of the three frames.
    ASSERT_EQ(counter->ticks, 4);
    bool* freed = &counter->destroyed_locals;
    switch (how) {
      case How::Deactivate: counter->gameObject()->SetActive(false); break;
      case How::DeactivateParent: parent->SetActive(false); break;
      case How::Disable: counter->SetEnabled(false); break;
      case How::Destroy: GameObject::Destroy(parent); break;
    }
    // Destroy outside a frame acts at once, so in that case counter and freed already dangle. Only
    // the engine's routine count may be looked at.
    if (how != How::Destroy) {
      EXPECT_TRUE(*freed) << static_cast<int>(how);  // the frame and its locals are gone
      Frames(3);
      EXPECT_EQ(counter->ticks, 4) << static_cast<int>(how);
      // It does not come back by itself on re-activation.
      counter->gameObject()->SetActive(true);
      parent->SetActive(true);
      counter->SetEnabled(true);
      Frames(2);
      EXPECT_EQ(counter->ticks, 4) << static_cast<int>(how);
      // Removes this round's objects before the next round creates its own.
      GameObject::Destroy(parent);
    }
    EXPECT_EQ(engine().routines().size(), 0u) << static_cast<int>(how);
  }
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectFinishesItsStepSafely) {
  struct SelfStopper : engine::Behaviour {
    int after = 0;
    Routine Run() {
      co_await engine::NextFrame();
      gameObject()->SetActive(false);
      ++after;  // still running: the frame is destroyed only once it suspends
      co_await engine::NextFrame();
      ++after;
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<SelfStopper>();
  s->StartRoutine(s->Run());
  Frames(3);
  // Only the increment before the second co_await happened; the routine was dropped there and
  // never resumed.
  EXPECT_EQ(s->after, 1);
  EXPECT_EQ(engine().routines().size(), 0u);
}

TEST_F(RoutineTest, RoutineCannotStartOnAnInactiveOwner) {
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  c->gameObject()->SetActive(false);
  // Zero is the answer for a refused start. Calling Tick() merely creates the coroutine, so ticks
  // stays 0: its body never ran, not even up to the first wait.
  EXPECT_EQ(c->StartRoutine(c->Tick()), 0u);
  EXPECT_EQ(c->ticks, 0);
}

TEST_F(RoutineTest, DelayedCallsRunOnTimeCancelByNameAndDieWithTheirOwner) {
  Host* host = MakeHost(log);
  Log calls;
  host->Invoke("a", 1, [&] { calls.push_back("a"); });
  host->Invoke("b", 1, [&] { calls.push_back("b"); });
  host->Invoke("c", 0.5f, [&] { calls.push_back("c"); });
  host->CancelInvoke("b");
  EXPECT_TRUE(host->IsInvoking("a"));
  EXPECT_FALSE(host->IsInvoking("b"));
  // At 0.75 s only c, due at 0.5 s, has run. The next 0.5 s reach 1.25 s and pass the time of a,
  // while b was cancelled.
  Advance(0.75);
  EXPECT_THAT(calls, ElementsAre("c"));
  host->SetEnabled(false);  // delayed calls keep going while disabled
  Advance(0.5);
  EXPECT_THAT(calls, ElementsAre("c", "a"));

  host->Invoke("later", 1, [&] { calls.push_back("later"); });
  GameObject::Destroy(host->gameObject());
  Advance(2);
  EXPECT_THAT(calls, ElementsAre("c", "a"));
  // The pending call was dropped together with its owner, not just skipped when it came due.
  EXPECT_EQ(engine().invokes().size(), 0u);
}

TEST_F(RoutineTest, RepeatingCallRunsUntilCancelled) {
  Host* host = MakeHost(log);
  int n = 0;
  host->InvokeRepeating("tick", 0.5f, 1, [&] { ++n; });
  Advance(3.6);  // 0.5, 1.5, 2.5, 3.5
  EXPECT_EQ(n, 4);
  // Without a name it cancels every delayed call of this host.
  host->CancelInvoke();
  Advance(3);
  EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, FastForwardJumpsBetweenEventsInFewFrames) {
  Host* host = MakeHost(log);
  int steps = 0;
  host->StartRoutine([](int& n) -> Routine {
    for (int i = 0; i < 100; ++i) {
      co_await engine::Wait(3);
      ++n;
    }
  }(steps));
  FastForward(true, 5.f);
  const long long before = driver().framesRun();
  ASSERT_TRUE(RunUntil([&] { return steps == 100; }, 400));
  EXPECT_NEAR(engine().time(), 300, 1e-3);
  // A hundred waits of 3 s make 300 s of game time. The bound allows about one frame for each wait
  // and ten to spare; at 60 frames a second it would take 18000.
  EXPECT_LE(driver().framesRun() - before, 110);
}

TEST_F(RoutineTest, ExceptionInsideARoutineReachesTheFrameAndStopsOnlyThatRoutine) {
  Host* host = MakeHost(log);
  host->StartRoutine([]() -> Routine {
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
  }());
  // The routine gets past its start and throws when the frame resumes it, so the exception comes
  // out of Frame().
  EXPECT_THROW(Frame(), std::runtime_error);
  EXPECT_EQ(engine().routines().size(), 0u);
}

// Throws "boom" from `depth` routines further down, at once or after waiting a frame; every level
// notes it if it ever goes on past its co_await.
Routine Thrower(Log& steps, int depth, bool wait_first) {
  // Each level awaits one level deeper and depth 0 throws: a depth of 2 makes three routines, two
  // of them awaiting.
  if (depth == 0) {
    if (wait_first) co_await engine::NextFrame();
    steps.push_back("throw");
    throw std::runtime_error("boom");
  }
  co_await Thrower(steps, depth - 1, wait_first);
  // Reached only if the exception got lost on its way up, so no expected sequence contains this
  // entry.
  steps.push_back("past co_await at depth " + std::to_string(depth));
}

struct NestedThrow {
  int depth;  // routines between the one that awaits and the one that throws
  bool wait_first;
};
const NestedThrow kNestedThrows[] = {{0, false}, {0, true}, {1, false}, {1, true}, {2, true}};

std::string Describe(const NestedThrow& c) {
  return "depth " + std::to_string(c.depth) + (c.wait_first ? " after a wait" : " at once");
}

TEST_F(RoutineTest, ExceptionOfANestedRoutineIsThrownFromTheAwaitingOnesCoAwait) {
  for (const NestedThrow& c : kNestedThrows) {
    Host* host = MakeHost(log);
    Log steps;
    // The case is taken by value, so the copy lives in the coroutine's frame across its waits.
    auto catcher = [](Log& s, NestedThrow n) -> Routine {
      try {
        co_await Thrower(s, n.depth, n.wait_first);
        s.push_back("past the catcher's co_await");
      } catch (const std::runtime_error& e) {
        s.push_back(std::string("caught ") + e.what());
      }
      // Stands outside the handler because C++ forbids co_await inside a catch block. Coming back
      // from it shows that a routine which caught an exception can still wait and be resumed.
      co_await engine::NextFrame();
      s.push_back("went on");
    };
    EXPECT_NO_THROW({
      host->StartRoutine(catcher(steps, c));
      Frames(c.depth + 3);
    }) << Describe(c);
    EXPECT_THAT(steps, ElementsAre("throw", "caught boom", "went on")) << Describe(c);
    EXPECT_EQ(engine().routines().size(), 0u) << Describe(c);
    GameObject::Destroy(host->gameObject());
  }
}

TEST_F(RoutineTest, UncaughtExceptionOfANestedRoutineLeavesLikeATopLevelOne) {
  for (NestedThrow c : kNestedThrows) {
    // The loop variable is a copy, so the shared table stays as it is. {0, false} becomes depth 1:
    // the started routine awaits the one that throws.
    ++c.depth;  // the routine started is itself an awaiting one
    Host* host = MakeHost(log);
    Log steps;
    if (c.wait_first) {
      host->StartRoutine(Thrower(steps, c.depth, true));
      EXPECT_THROW(Frame(), std::runtime_error) << Describe(c);
    } else {
      // Without a wait the whole chain runs inside StartRoutine, so the exception comes out of
      // that call and no frame is involved.
      EXPECT_THROW(host->StartRoutine(Thrower(steps, c.depth, false)), std::runtime_error)
          << Describe(c);
    }
    EXPECT_THAT(steps, ElementsAre("throw")) << Describe(c);
    EXPECT_EQ(engine().routines().size(), 0u) << Describe(c);
    // Further frames must neither throw the same exception again nor resume one of the awaiting
    // levels.
    EXPECT_NO_THROW(Frames(2)) << Describe(c);
    EXPECT_THAT(steps, ElementsAre("throw")) << Describe(c);
    GameObject::Destroy(host->gameObject());
  }
}

}  // namespace
