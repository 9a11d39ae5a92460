// Callbacks, kills and handles: what fires how often, and what stays safe while callbacks run.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/tween/tween.h"
#include "tween_test_support.h"

namespace engine {
namespace {

using tween_test::StepFrames;
using tween_test::Tracked;

// Filled by the callbacks that Counted attaches, one counter for each kind.
struct Counts {
  int start = 0, update = 0, complete = 0;
};

class TweenCallbacks : public ::testing::Test {
 protected:
  TweenManager tweens;
  // Makes the manager current for the free functions TweenTo and DelayedCall, which throw without
  // one.
  TweenManager::Scope current{tweens};
  Tracked<float> x;
  Counts counts;

  // Setting the same callback again replaces the one attached here. Tests that pass their own
  // OnUpdate or OnComplete therefore raise the counter themselves when they need it.
  Tween Counted(Tween t) {
    return t.OnStart([this] { ++counts.start; })
        .OnUpdate([this] { ++counts.update; })
        .OnComplete([this] { ++counts.complete; });
  }
  Tween LinearTo(float end, float duration) {
    return Counted(TweenTo<float>(x.Getter(), x.Setter(), end, duration).SetEase(Ease::Linear));
  }
};

TEST_F(TweenCallbacks, StartAndCompleteFireOnceAcrossLoopsAndUpdateEveryStep) {
  // The first update leaves 0.05 s of delay. Three loops of 0.5 s then need seven steps, and the
  // rest of the 20 show that nothing fires after the end.
  LinearTo(1.f, 0.5f).SetDelay(0.25f).SetLoops(3, LoopType::Yoyo);
  tweens.Update(0.2f);
  EXPECT_EQ(counts.start, 0);
  StepFrames(tweens, 0.25f, 20);
  EXPECT_EQ(counts.start, 1);
  EXPECT_EQ(counts.complete, 1);
  // Steps at 0.25 (start, 0.2 s past the delay) ... 1.45, then the one that reaches 1.5 s.
  EXPECT_EQ(counts.update, 7);
  EXPECT_EQ(x.value, 1.f);
}

TEST_F(TweenCallbacks, StartFiresAfterTheStartValueIsReadAndBeforeTheFirstWrite) {
  x.value = 5;
  // Starting at -1 makes the test fail if OnStart does not run at all.
  int reads_at_start = -1, writes_at_start = -1;
  LinearTo(0.f, 1.f).OnStart([&] {
    reads_at_start = x.reads;
    writes_at_start = x.writes;
  });
  tweens.Update(0.1f);
  EXPECT_EQ(reads_at_start, 1);
  EXPECT_EQ(writes_at_start, 0);
}

TEST_F(TweenCallbacks, KillTargetStopsOnlyThatTargetsTweens) {
  // Only the addresses of these two serve as targets; their values play no part.
  int a = 0, b = 0;
  Tracked<float> y;
  Tween a1 = LinearTo(1.f, 1.f).SetTarget(&a);
  Tween a2 = TweenTo<float>(y.Getter(), y.Setter(), 1.f, 1.f).SetTarget(&a);
  Tween b1 = TweenTo<float>([] { return 0.f; }, [](float) {}, 1.f, 1.f).SetTarget(&b);
  Tween loose = TweenTo<float>([] { return 0.f; }, [](float) {}, 1.f, 1.f);
  tweens.Update(0.25f);
  // A snapshot of both counters: if either killed tween still wrote, the sum would grow in the
  // later steps.
  const int writes = x.writes + y.writes;

  tweens.KillTarget(nullptr);  // null is not a target: untargeted tweens are never matched
  EXPECT_TRUE(loose.IsActive());
  tweens.KillTarget(&a);
  EXPECT_FALSE(a1.IsActive());
  EXPECT_FALSE(a2.IsActive());
  EXPECT_TRUE(b1.IsActive());
  EXPECT_EQ(tweens.LiveCount(), 2u);
  StepFrames(tweens, 0.25f, 8);
  EXPECT_EQ(x.writes + y.writes, writes);
  EXPECT_EQ(counts.complete, 0);
}

TEST_F(TweenCallbacks, KillTargetWithCompleteLandsOnTheEndAndFiresCompleteOnce) {
  int owner = 0;
  // Each incremental loop adds 3, so completing has to land on the end of the second loop, 6, and
  // not on the end of the current one. The second KillTarget finds nothing left to complete.
  LinearTo(3.f, 1.f).SetTarget(&owner).SetLoops(2, LoopType::Incremental);
  tweens.Update(0.25f);
  tweens.KillTarget(&owner, true);
  EXPECT_EQ(x.value, 6.f);
  EXPECT_EQ(counts.complete, 1);
  tweens.KillTarget(&owner, true);
  StepFrames(tweens, 1.f, 3);
  EXPECT_EQ(counts.complete, 1);
  EXPECT_EQ(tweens.LiveCount(), 0u);
}

TEST_F(TweenCallbacks, CompletingATweenStillInItsDelayStartsItFirst) {
  x.value = 2;
  int owner = 0;
  LinearTo(7.f, 1.f).SetDelay(5.f).SetTarget(&owner);
  // No update has run yet, so completing must itself start the tween, with OnStart, before it
  // writes the end value.
  tweens.KillTarget(&owner, true);
  EXPECT_EQ(counts.start, 1);
  EXPECT_EQ(counts.complete, 1);
  EXPECT_EQ(x.value, 7.f);
}

TEST_F(TweenCallbacks, CompleteOnAnEndlessLoopEndsTheCurrentLoop) {
  // An endless tween has no final value to jump to. At 1.5 s the yoyo is in its second loop,
  // running from 1 back to 0, so completing lands on 0.
  Tween t = LinearTo(1.f, 1.f).SetLoops(-1, LoopType::Yoyo);
  tweens.Update(1.5f);  // on the way back
  t.Complete();
  EXPECT_EQ(x.value, 0.f);
  EXPECT_EQ(counts.complete, 1);
}

TEST_F(TweenCallbacks, PlainKillFiresNothingMore) {
  Tween t = LinearTo(1.f, 1.f);
  tweens.Update(0.5f);
  t.Kill();
  // Asking a dead handle to complete must not move x to 1 or fire OnComplete.
  t.Kill(true);  // already dead
  StepFrames(tweens, 1.f, 2);
  EXPECT_EQ(counts.update, 1);
  EXPECT_EQ(counts.complete, 0);
  EXPECT_FLOAT_EQ(x.value, 0.5f);
}

TEST_F(TweenCallbacks, KillingItselfFromItsOwnUpdateIsSafe) {
  // The callback needs the handle, which exists only once the chain has returned. It is therefore
  // declared first and captured by reference, and must outlive the updates.
  Tween t;
  t = LinearTo(1.f, 1.f).OnUpdate([&] {
    ++counts.update;
    if (x.value >= 0.5f) t.Kill();
  });
  StepFrames(tweens, 0.25f, 8);
  // The steps reach 0.25 and 0.5, and the second one kills the tween; the other six do nothing.
  EXPECT_EQ(counts.update, 2);
  EXPECT_FLOAT_EQ(x.value, 0.5f);
  EXPECT_EQ(counts.complete, 0);
}

TEST_F(TweenCallbacks, CompletingItselfFromItsOwnCallbacksFiresCompleteOnce) {
  Tween t;
  // Complete is called again from inside the completion it caused. Unless the tween already counts
  // as finished by then, OnComplete would call itself without end.
  t = LinearTo(1.f, 1.f).OnUpdate([&] { t.Complete(); }).OnComplete([&] {
    ++counts.complete;
    t.Complete();
  });
  tweens.Update(0.1f);
  EXPECT_EQ(counts.complete, 1);
  EXPECT_EQ(x.value, 1.f);
}

TEST_F(TweenCallbacks, CompletingFromTheSetterEndsCleanly) {
  Tween t;
  std::vector<std::string> events;
  t = TweenTo<float>([] { return 0.f; },
                     [&](float v) {
                       x.value = v;
                       // The second step writes 0.5 and completes the tween in the middle of that
                       // write. The step is then reported once, with the end value, so no "update
                       // 0.500000" appears, and completion comes after it.
                       if (v > 0.4f) t.Complete();
                     },
                     1.f, 1.f)
          .SetEase(Ease::Linear)
          .OnUpdate([&] { events.push_back("update " + std::to_string(x.value)); })
          .OnComplete([&] { events.push_back("complete"); });
  StepFrames(tweens, 0.25f, 4);
  EXPECT_EQ(events, (std::vector<std::string>{"update 0.250000", "update 1.000000", "complete"}));
  EXPECT_EQ(x.value, 1.f);
}

TEST_F(TweenCallbacks, KillingALaterTweenFromACallbackStopsItThisFrame) {
  Tracked<float> y;
  Tween second;
  // Tweens step in creation order here, so this callback runs before the second tween's turn in
  // the same update. The handle is captured by reference because it is assigned on the next line.
  LinearTo(1.f, 1.f).OnUpdate([&] { second.Kill(); });
  second = TweenTo<float>(y.Getter(), y.Setter(), 1.f, 1.f);
  tweens.Update(0.5f);
  EXPECT_EQ(y.writes, 0);
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(tweens.LiveCount(), 1u);
}

TEST_F(TweenCallbacks, KillAllFromACallbackDuringUpdateIsSafe) {
  Tracked<float> y;
  // The callback kills its own tween as well as the one still waiting for its turn, while the
  // manager is going through them.
  LinearTo(1.f, 1.f).OnUpdate([&] { tweens.KillAll(); });
  TweenTo<float>(y.Getter(), y.Setter(), 1.f, 1.f);
  tweens.Update(0.5f);
  EXPECT_EQ(y.writes, 0);
  EXPECT_EQ(tweens.LiveCount(), 0u);
}

TEST_F(TweenCallbacks, KillAllFromACompleteCallbackDuringKillTargetIsSafe) {
  int owner = 0;
  Tracked<float> y;
  // KillTarget completes the first tween, whose callback kills the second while the call is still
  // under way. The second must then be skipped, not completed.
  LinearTo(1.f, 1.f).SetTarget(&owner).OnComplete([&] { tweens.KillAll(); });
  Tween second = TweenTo<float>(y.Getter(), y.Setter(), 1.f, 1.f).SetTarget(&owner);
  tweens.KillTarget(&owner, true);
  EXPECT_EQ(x.value, 1.f);
  EXPECT_EQ(y.writes, 0);  // killed before its turn to complete
  EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenCallbacks, TweensCreatedInCallbacksStartAtTheNextUpdate) {
  Tracked<float> y;
  Tween chained;
  LinearTo(1.f, 0.5f).OnComplete(
      [&] { chained = TweenTo<float>(y.Getter(), y.Setter(), 4.f, 1.f).SetEase(Ease::Linear); });
  tweens.Update(0.5f);
  EXPECT_TRUE(chained.IsActive());
  // No read yet means the new tween did not start in the update that created it. The next 0.5 s is
  // half of its duration, hence 2 out of 4.
  EXPECT_EQ(y.reads, 0);
  EXPECT_EQ(tweens.LiveCount(), 1u);
  tweens.Update(0.5f);
  EXPECT_FLOAT_EQ(y.value, 2.f);
}

TEST_F(TweenCallbacks, AnUpdateCallFromInsideACallbackIsIgnored) {
  // If the inner call advanced time, its 10 s would finish the tween and x would be 1.
  LinearTo(1.f, 1.f).OnUpdate([&] { tweens.Update(10.f); });
  tweens.Update(0.25f);
  EXPECT_FLOAT_EQ(x.value, 0.25f);
}

TEST_F(TweenCallbacks, DelayedCallFiresOnceAfterItsDelay) {
  int calls = 0;
  DelayedCall(1.f, [&] { ++calls; });
  // Three steps make 0.9 s, just short of the delay. The fourth passes it, and the four after that
  // show that the call does not repeat.
  StepFrames(tweens, 0.3f, 3);
  EXPECT_EQ(calls, 0);
  StepFrames(tweens, 0.3f, 5);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenCallbacks, HandlesOutliveTheirTweensAndTheirManager) {
  Tween finished = LinearTo(1.f, 0.1f);
  tweens.Update(1.f);
  Tween empty;
  // Covers both kinds of dead handle: one whose tween has finished and one that never had a tween.
  // Setters still have to return something that can be chained.
  for (Tween* t : {&finished, &empty}) {
    EXPECT_FALSE(t->IsActive());
    t->SetEase(Ease::InBack).SetLoops(3).SetDelay(1).OnComplete([&] { ++counts.complete; });
    t->Pause();
    t->Play();
    t->Kill(true);
    EXPECT_EQ(t->Duration(), 0.f);
  }
  EXPECT_EQ(counts.complete, 1);  // from finishing, not from the calls on the dead handle

  x.value = 42;
  Tween orphan;
  {
    TweenManager other;
    // The handle outlives its manager, which is destroyed at the closing brace. Completing it
    // afterwards must leave x at 42.
    orphan = other.To<float>(x.Getter(), x.Setter(), 1.f, 1.f);
    EXPECT_TRUE(orphan.IsActive());
  }
  EXPECT_FALSE(orphan.IsActive());
  orphan.Complete();
  EXPECT_EQ(x.value, 42.f);
}

TEST(TweenCurrent, IsPerThreadAndTheCreatorsNeedOne) {
  TweenManager mine;
  TweenManager::Scope scope(mine);
  EXPECT_EQ(TweenManager::Current(), &mine);
  // Starts as non-null, so a null result proves that the other thread stored it.
  TweenManager* seen_elsewhere = &mine;
  std::thread([&] { seen_elsewhere = TweenManager::Current(); }).join();
  EXPECT_EQ(seen_elsewhere, nullptr);
  {
    // The inner scope puts back the manager that was current before it, even though SetCurrent
    // changed the setting in between.
    TweenManager::Scope none_here(mine);
    TweenManager::SetCurrent(nullptr);
    EXPECT_THROW(DelayedCall(1.f, [] {}), std::logic_error);
  }
  EXPECT_EQ(TweenManager::Current(), &mine);
}

TEST(TweenCurrent, ADestroyedManagerIsNoLongerCurrent) {
  auto manager = std::make_unique<TweenManager>();
  TweenManager::SetCurrent(manager.get());
  // Without clearing the current manager on destruction, Current would return a dangling pointer.
  manager.reset();
  EXPECT_EQ(TweenManager::Current(), nullptr);
}

}  // namespace
}  // namespace engine
