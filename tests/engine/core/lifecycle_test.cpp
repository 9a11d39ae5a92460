/*
 * Pins down when the engine makes each lifecycle call. The tests put Probe behaviours on objects,
 * switch, destroy or update those objects, and compare the strings the probes wrote with the exact
 * sequence expected. Set-up calls such as Awake and OnEnable land in the same log as frame calls,
 * so several tests clear it just before the part they measure. Calls made between frames act at
 * once, while a Destroy from inside a frame waits for the end of that frame.
 */
#include <gmock/gmock.h>
#include <utility>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/probe.h"
#include "support/engine_fixture.h"

using engine::GameObject;
using ::testing::ElementsAre;
using testsupport::Log;
using testsupport::Probe;

namespace {

class LifecycleTest : public testsupport::EngineTest {
 protected:
  // Members die before the base class does, so the engine is taken down here, while log still
  // exists. Probes write OnDisable and OnDestroy during that teardown and would otherwise append
  // to a dead vector.
  ~LifecycleTest() override { DestroyEngine(); }
  Log log;
};

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeUpdateAndLateUpdateAfter) {
  auto* a = GameObject::Create("a");
  a->AddComponent<Probe>(log, "a");
  EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable"));
  // On an active object AddComponent has already run Awake and OnEnable, so what follows comes
  // from the two frames alone. Start shows up in the first of them only.
  log.clear();
  Frame();
  Frame();
  EXPECT_THAT(log, ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, AwakeWaitsUntilTheObjectIsFirstActiveAndRunsOnce) {
  auto* parent = GameObject::Create("parent");
  parent->SetActive(false);
  auto* child = GameObject::Create("child", parent);
  child->AddComponent<Probe>(log, "c");
  Frame();
  // The probe was added under an inactive parent and a frame has passed, yet not even Awake has
  // run.
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  parent->SetActive(false);
  parent->SetActive(true);
  // On, off, on gives two OnEnable calls with an OnDisable between them, but a single Awake.
  EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"));
}

TEST_F(LifecycleTest, NestedActivationChangesOnlyTouchObjectsWhoseHierarchyStateChanges) {
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid", root);
  auto* leaf = GameObject::Create("leaf", mid);
  mid->AddComponent<Probe>(log, "mid");
  leaf->AddComponent<Probe>(log, "leaf");
  // Drops the Awake and OnEnable entries of both probes, leaving just the effects of the four
  // switches below.
  log.clear();

  leaf->SetActive(false);  // leaf only
  root->SetActive(false);  // mid goes; leaf is already inactive
  leaf->SetActive(true);   // still inactive in the hierarchy: nothing
  root->SetActive(true);   // both come back, parent first
  EXPECT_THAT(log, ElementsAre("leaf.OnDisable", "mid.OnDisable", "mid.OnEnable", "leaf.OnEnable"));
  EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateAndNoStartUntilEnabled) {
  auto* a = GameObject::Create("a");
  auto* p = a->AddComponent<Probe>(log, "a");
  // The object was active when the probe was added, so Awake and OnEnable are already logged and
  // OnDisable follows at once. Start is still owed: the first frame adds nothing, and the second
  // begins with it.
  p->SetEnabled(false);
  Frame();
  p->SetEnabled(true);
  Frame();
  EXPECT_THAT(log, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start",
                               "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndRunsOnDisableThenOnDestroy) {
  auto* root = GameObject::Create("root");
  auto* child = GameObject::Create("child", root);
  child->AddComponent<Probe>(log, "c");
  // The raw child pointer dangles once the object is destroyed. The weak reference can still be
  // asked, and turns false.
  engine::WeakRef<GameObject> ref(child);
  Frame();
  log.clear();

  struct Killer : engine::Behaviour {
    GameObject* target = nullptr;
    // This runs in the middle of the frame, so the target is only marked here and stays valid
    // until the frame ends.
    void Update() override { GameObject::Destroy(target); }
  };
  auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
  // The target is the root, while the probe sits on its child: destruction has to reach down the
  // hierarchy.
  killer->target = root;
  Frame();
  EXPECT_FALSE(ref);
  // c updated before the killer ran; once marked, it gets no LateUpdate and goes at frame end.
  EXPECT_THAT(log, ElementsAre("c.Update", "c.OnDisable", "c.OnDestroy"));
  EXPECT_EQ(engine().activeScene()->FindRoot("root"), nullptr);
}

TEST_F(LifecycleTest, AwakeThatDestroysItsOwnObjectOutsideAFrameIsSafe) {
  struct SecondCopy : Probe {
    using Probe::Probe;
    void Awake() override {
      Probe::Awake();
      GameObject::Destroy(gameObject());  // what a duplicate singleton does
    }
  };
  auto* copy = GameObject::Create("copy");
  engine::WeakRef<GameObject> ref(copy);
  copy->AddComponent<SecondCopy>(log, "s");
  // The object died inside AddComponent, so this pointer is stale and is cleared to keep it from
  // being used below.
  copy = nullptr;
  // Gone once the activation returned, without OnEnable; and it never updates.
  EXPECT_FALSE(ref);
  EXPECT_THAT(log, ElementsAre("s.Awake", "s.OnDestroy"));
  // A frame after the destruction would expose a registration left behind: the log must stay at
  // its two entries.
  Frame();
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(LifecycleTest, BackgroundReachesActiveBehavioursOncePerChange) {
  auto* a = GameObject::Create("a");
  a->AddComponent<Probe>(log, "a");
  auto* off = GameObject::Create("off");
  off->AddComponent<Probe>(log, "off");
  off->SetActive(false);
  // Destroys b while the pause is being told: b, registered later, must not hear it.
  struct Killer : Probe {
    using Probe::Probe;
    GameObject* victim = nullptr;
    void OnApplicationPause(bool paused) override {
      Probe::OnApplicationPause(paused);
      // The victim pointer is emptied before Destroy is called. The handler runs again on resume,
      // when the old pointer would lead to a destroyed object.
      if (victim) GameObject::Destroy(std::exchange(victim, nullptr));
    }
  };
  auto* k = GameObject::Create("k")->AddComponent<Killer>(log, "k");
  auto* b = GameObject::Create("b");
  b->AddComponent<Probe>(log, "b");
  k->victim = b;
  // Besides the start-up entries of a, k and b this removes the OnDisable of off, which must stay
  // silent from here on.
  log.clear();

  engine().SetApplicationPaused(true);
  engine().SetApplicationPaused(true);  // no change, nothing told
  EXPECT_TRUE(engine().applicationPaused());
  // The pause is told outside a frame, so b is destroyed on the spot and its two entries come
  // straight after the k.Pause that caused them.
  EXPECT_THAT(log, ElementsAre("a.Pause", "k.Pause", "b.OnDisable", "b.OnDestroy"));
  log.clear();
  Frame();  // frames go on in the background
  // The frame wrote Start, Update and LateUpdate entries, which are not the subject here.
  log.clear();
  engine().SetApplicationPaused(false);
  EXPECT_FALSE(engine().applicationPaused());
  EXPECT_THAT(log, ElementsAre("a.Resume", "k.Resume"));
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
  struct Spawner : engine::Behaviour {
    Log* log = nullptr;
    bool done = false;
    void Update() override {
      if (done) return;
      // Set before the component is added, so that the second frame does not add another probe.
      done = true;
      gameObject()->AddComponent<Probe>(*log, "n");
    }
  };
  // Update passes on *log unchecked, so the pointer has to be set before the first frame.
  GameObject::Create("s")->AddComponent<Spawner>()->log = &log;
  Frame();
  // Awake and OnEnable run inside AddComponent, but the newcomer gets neither Start nor the
  // LateUpdate of the frame it was added in.
  EXPECT_THAT(log, ElementsAre("n.Awake", "n.OnEnable"));
  Frame();
  EXPECT_THAT(log, ElementsAre("n.Awake", "n.OnEnable", "n.Start", "n.Update", "n.LateUpdate"));
}

TEST_F(LifecycleTest, UpdateOrderIsRegistrationOrderWhateverTheOrderOfActivation) {
  auto* early = GameObject::Create("early");
  early->SetActive(false);
  // The place in the update order is taken here, although the object is inactive and its Awake has
  // to wait.
  early->AddComponent<Probe>(log, "early");
  GameObject::Create("late")->AddComponent<Probe>(log, "late");
  Frame();
  early->SetActive(true);
  log.clear();
  Frame();
  // early wakes a whole frame after late and still comes first in both passes. Each pass covers
  // all behaviours before the next begins, so late.Update precedes early.LateUpdate.
  EXPECT_THAT(log, ElementsAre("early.Start", "early.Update", "late.Update", "early.LateUpdate",
                               "late.LateUpdate"));
}

TEST_F(LifecycleTest, BehaviourWithoutItsOwnUpdateStillGetsLateUpdate) {
  struct LateOnly : engine::Behaviour {
    Log* log = nullptr;
    void LateUpdate() override { log->push_back("late"); }
  };
  GameObject::Create("l")->AddComponent<LateOnly>()->log = &log;
  Frames(3);
  EXPECT_THAT(log, ElementsAre("late", "late", "late"));
}

TEST_F(LifecycleTest, ReEnabledBehaviourResumesUpdatesWithoutASecondStart) {
  auto* p = GameObject::Create("a")->AddComponent<Probe>(log, "a");
  Frame();
  p->gameObject()->SetActive(false);
  Frame();
  p->gameObject()->SetActive(true);
  // Removes the OnEnable of the reactivation, so a repeated Start would be the first entry seen.
  log.clear();
  Frame();
  EXPECT_THAT(log, ElementsAre("a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, FindObjectOfTypeSeesOnlyActiveEnabledBehaviours) {
  auto* a = GameObject::Create("a");
  auto* p = a->AddComponent<Probe>(log, "a");
  EXPECT_EQ(engine().FindObjectOfType<Probe>(), p);
  a->SetActive(false);
  EXPECT_EQ(engine().FindObjectOfType<Probe>(), nullptr);
  // Looking up by name skips inactive objects just as looking up by type does.
  EXPECT_EQ(GameObject::Find("a"), nullptr);
  a->SetActive(true);
  EXPECT_EQ(GameObject::Find("a"), a);
}

}  // namespace
