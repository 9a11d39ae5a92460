/*
 * Checks how scenes are loaded, stacked and unloaded, and how objects move within the hierarchy.
 * SetUp registers three scenes by name with a function that builds each one; loading runs that
 * function, and the objects it creates belong to the new scene. LoadSceneNow works at once, while
 * LoadScene returns a handle and does its work in the next frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/probe.h"
#include "support/engine_fixture.h"

using engine::GameObject;
using engine::LoadSceneMode;
using testsupport::Log;
using testsupport::Probe;
using ::testing::ElementsAre;

namespace {

class SceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine().RegisterScene("Title", [this] { GameObject::Create("title")->AddComponent<Probe>(log, "title"); });
    engine().RegisterScene("Game", [this] { GameObject::Create("game")->AddComponent<Probe>(log, "game"); });
    engine().RegisterScene("Hud", [this] { GameObject::Create("hud")->AddComponent<Probe>(log, "hud"); });
  }
  // The scene builders and their probes use log through this fixture, so the engine must go before
  // log does.
  ~SceneTest() override { DestroyEngine(); }
  Log log;
};

TEST_F(SceneTest, LoadCompletesOnTheNextFrameAndSingleReplacesEverythingButPersistentObjects) {
  engine().LoadSceneNow("Title");
  auto* keeper = GameObject::Create("keeper");
  keeper->AddComponent<Probe>(log, "keeper");
  engine().DontDestroyOnLoad(keeper);
  log.clear();

  auto load = engine().LoadScene("Game");
  EXPECT_FALSE(load->isDone);
  EXPECT_TRUE(log.empty());
  Frame();
  EXPECT_TRUE(load->isDone);
  // The old scene is torn down completely before the new one is built. Single entries are compared
  // because the same frame may log more after them.
  EXPECT_EQ(log[0], "title.OnDisable");
  EXPECT_EQ(log[1], "title.OnDestroy");
  EXPECT_EQ(log[2], "game.Awake");
  EXPECT_EQ(engine().activeScene()->name(), "Game");
  EXPECT_EQ(GameObject::Find("title"), nullptr);
  EXPECT_EQ(GameObject::Find("keeper"), keeper);
  // Persistent objects stay above every scene loaded later, in drawing and ray-casting order.
  engine().LoadScene("Hud", LoadSceneMode::Additive);
  Frame();
  // Game, Hud and the scene that holds the persistent objects, which stays last.
  ASSERT_EQ(engine().scenes().size(), 3u);
  EXPECT_EQ(engine().scenes()[1]->name(), "Hud");
  EXPECT_EQ(engine().scenes().back()->FindRoot("keeper"), keeper);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndBuildsIntoItsOwn) {
  engine().LoadSceneNow("Game");
  engine().LoadScene("Hud", LoadSceneMode::Additive);
  Frame();
  EXPECT_EQ(engine().activeScene()->name(), "Game");
  ASSERT_NE(engine().GetScene("Hud"), nullptr);
  EXPECT_EQ(engine().GetScene("Hud")->FindRoot("hud")->name(), "hud");
  EXPECT_NE(GameObject::Find("game"), nullptr);
  engine().UnloadScene("Hud");
  // Unloading needs no frame: the object is gone as soon as the call returns.
  EXPECT_EQ(GameObject::Find("hud"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsAClearError) {
  // The name is checked in the call itself, not when the load is carried out a frame later.
  EXPECT_THROW(engine().LoadScene("Nowhere"), std::invalid_argument);
}

TEST_F(SceneTest, ReparentingMovesObjectsAndRefusesCycles) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  auto* c = GameObject::Create("c", b);
  b->SetParent(a);
  EXPECT_EQ(a->FindChild("b/c"), c);
  // The chain is a, b, c from the top, so putting a under c would close a loop.
  EXPECT_THROW(a->SetParent(c), std::logic_error);
  a->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  // As a root, c no longer inherits the inactive state of a.
  c->SetParent(nullptr);
  EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(SceneTest, SiblingIndexOrdersChildren) {
  auto* p = GameObject::Create("p");
  auto* x = GameObject::Create("x", p);
  auto* y = GameObject::Create("y", p);
  auto* z = GameObject::Create("z", p);
  // The order x, y, z becomes y, z, x.
  x->transform().SetAsLastSibling();
  EXPECT_EQ(p->GetChild(0), y);
  EXPECT_EQ(p->GetChild(2), x);
  // Now z, y, x.
  z->transform().SetAsFirstSibling();
  EXPECT_EQ(z->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(x->transform().GetSiblingIndex(), 2);
}

}  // namespace
