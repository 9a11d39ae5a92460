/*
 * Runs small shared components on a test engine: a singleton that outlives scene changes, a boot
 * component that loads the title scene after a delay, and two that hide their object by platform
 * or service. The scene tests register builder functions, load a scene and then step frames or
 * time, because an ordinary load completes on a later frame. The visibility tests read the
 * object's active state straight after adding the component. A separate check covers the platform
 * value that the platform cases are built from.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/common/platform_specific_visibility.h"
#include "game/common/service_specific_visibility.h"
#include "game/common/singleton_template.h"
#include "game/common/ui_boot_scene.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;

class TestManager : public bluff::SingletonTemplate<TestManager> {};

class ComponentsTest : public testsupport::EngineTest {
 protected:
  // One test destroys the engine itself, so this call has to be harmless when the engine is
  // already gone.
  ~ComponentsTest() override { DestroyEngine(); }
};

TEST_F(ComponentsTest, SingletonFirstCopySurvivesSceneLoadsAndLaterCopiesDestroyThemselves) {
  engine().RegisterScene("Title",
                         [] { GameObject::Create("manager")->AddComponent<TestManager>(); });
  engine().RegisterScene("Game", [] { GameObject::Create("board"); });
  engine().LoadSceneNow("Title");
  TestManager* first = TestManager::instance();
  ASSERT_NE(first, nullptr);

  engine().LoadScene("Game");
  Frame();
  EXPECT_EQ(TestManager::instance(), first);
  EXPECT_EQ(GameObject::Find("manager"), first->gameObject());

  // The first frame completes the load, and the second lets the surplus manager's destruction
  // finish before the objects are counted.
  engine().LoadScene("Title");  // builds a second manager
  Frame();
  Frame();
  EXPECT_EQ(TestManager::instance(), first);
  EXPECT_EQ(engine().FindObjectsOfType<TestManager>().size(), 1u);

  GameObject::Destroy(first->gameObject());
  Frame();
  EXPECT_EQ(TestManager::instance(), nullptr);
}

TEST_F(ComponentsTest, SingletonIsClearedWhenItsEngineGoesAway) {
  GameObject::Create("manager")->AddComponent<TestManager>();
  EXPECT_NE(TestManager::instance(), nullptr);
  // The manager is not destroyed by hand here; a pointer left behind would dangle into the next
  // test's engine.
  DestroyEngine();
  EXPECT_EQ(TestManager::instance(), nullptr);
}

class BootTest : public ComponentsTest {
 protected:
  void SetUp() override {
    // The builder captures the fixture and reads the delay when the scene loads, so a test can
    // still change it after SetUp but before loading.
    engine().RegisterScene(
        "Boot", [this] { GameObject::Create("boot")->AddComponent<bluff::UIBootScene>(delay); });
    engine().RegisterScene("IntroScene", [] { GameObject::Create("title"); });
  }
  bool IntroLoaded() { return engine().IsSceneLoaded("IntroScene"); }
  float delay = 1.f;
};

TEST_F(BootTest, LoadsTheTitleSceneAfterTheDefaultSecond) {
  EXPECT_EQ(bluff::UIBootScene().loadDelay, 1.f);
  engine().LoadSceneNow("Boot");
  Advance(0.95);
  EXPECT_FALSE(IntroLoaded());
  Advance(0.1);  // the call is due; the load completes on the following frame
  Frame();
  EXPECT_TRUE(IntroLoaded());
  EXPECT_FALSE(engine().IsSceneLoaded("Boot"));
}

TEST_F(BootTest, HonoursTheScenesOwnDelay) {
  delay = 3.f;
  engine().LoadSceneNow("Boot");
  Advance(2.9);
  EXPECT_FALSE(IntroLoaded());
  // With 2.9 seconds already passed, the load has to come by about 3.4, which also rules out a
  // delay that is far too long.
  EXPECT_TRUE(RunUntil([&] { return IntroLoaded(); }, 0.5));
}

TEST(PlatformTest, ReportsTheHostPlatform) {
#if defined(__APPLE__)
  EXPECT_EQ(bluff::CurrentPlatform(), bluff::Platform::MAC);
#else
  EXPECT_EQ(bluff::CurrentPlatform(),
            bluff::Platform::UNKOWN);  // Linux desktop: no listed platform
#endif
}

TEST_F(ComponentsTest, PlatformVisibilityUsesTheFirstRecordForThisPlatform) {
  using bluff::Platform;
  struct Case {
    std::vector<bluff::PlatformData> records;
    bool visible;
  };
  const Platform here = bluff::CurrentPlatform();
  // Picks a platform that is sure to differ from the current one: iOS on Android, Android
  // everywhere else.
  const Platform elsewhere = here == Platform::ANDROID ? Platform::IOS : Platform::ANDROID;
  // Without a record for this platform the object stays visible. In the fourth case the record for
  // elsewhere is skipped and the first one for here hides the object, whatever the later one says.
  const Case cases[] = {
      {{}, true},
      {{{elsewhere, false}}, true},
      {{{here, false}}, false},
      {{{elsewhere, true}, {here, false}, {here, true}}, false},
      {{{here, true}, {here, false}}, true},
  };
  for (const auto& c : cases) {
    auto* object = GameObject::Create("badge");
    object->AddComponent<bluff::PlatformSpecificVisibility>(c.records);  // wakes at once
    EXPECT_EQ(object->activeSelf(), c.visible) << c.records.size();
  }
}

TEST_F(ComponentsTest, ServiceVisibilityNeedsAnEnabledServiceAndTheFlag) {
  using bluff::Service;
  // IAP stays hidden even with its flag set, so the flag alone is not enough; BACKEND shows with
  // the flag and hides without it.
  const std::tuple<Service, bool, bool> cases[] = {
      {Service::FACEBOOK, true, true},  {Service::BACKEND, true, true},
      {Service::REALTIME, true, true},  {Service::IAP, true, false},
      {Service::BACKEND, false, false},
  };
  for (const auto& [service, flag, visible] : cases) {
    auto* object = GameObject::Create("button");
    object->AddComponent<bluff::ServiceSpecificVisibility>(bluff::ServiceData{service, flag});
    EXPECT_EQ(object->activeSelf(), visible) << static_cast<int>(service) << flag;
  }
}

}  // namespace
