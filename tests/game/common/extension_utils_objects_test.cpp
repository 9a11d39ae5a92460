/*
 * Checks the ExtensionUtils helpers that act on engine objects, the clipboard and small value
 * types. The object tests run on the EngineTest fixture, where Advance moves time forward so that
 * delayed calls fall due without real waiting. The clipboard test needs no engine, just a platform
 * made current for its scope, and the value tests are pure calculations.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/services/headless_platform_services.h"
#include "engine/ui/image.h"
#include "game/common/extension_utils.h"
#include "support/engine_fixture.h"

namespace {

using bluff::ExtensionUtils;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Adds nothing to Behaviour; it is there so that delayed calls have a component to belong to.
class Holder : public engine::Behaviour {};

class ExtensionUtilsObjects : public testsupport::EngineTest {};

TEST_F(ExtensionUtilsObjects, InvokeDelayedCallsOnceAfterTheDelay) {
  auto* holder = GameObject::Create("holder")->AddComponent<Holder>();
  int calls = 0;
  ExtensionUtils::InvokeDelayed(
      holder, [&] { ++calls; }, 0.5f);
  // 0.45 s stops short of the 0.5 s delay and a further 0.1 s passes it. The last 2 s would expose
  // a call that repeats.
  Advance(0.45);
  EXPECT_EQ(calls, 0);
  Advance(0.1);
  EXPECT_EQ(calls, 1);
  Advance(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(ExtensionUtilsObjects, InvokeDelayedDiesWithItsComponent) {
  auto* holder = GameObject::Create("holder")->AddComponent<Holder>();
  int calls = 0;
  ExtensionUtils::InvokeDelayed(
      holder, [&] { ++calls; }, 0.5f);
  // The owner goes while the call is still pending, so the callback must be dropped with it.
  GameObject::Destroy(holder->gameObject());
  Advance(1);
  EXPECT_EQ(calls, 0);
  ExtensionUtils::InvokeDelayed(
      nullptr, [&] { ++calls; }, 0.f);  // a missing component: nothing
  // Here the component exists but the callback is empty, which must be ignored instead of being
  // called.
  ExtensionUtils::InvokeDelayed(GameObject::Create("other")->AddComponent<Holder>(), nullptr, 0.f);
  Advance(1);
  EXPECT_EQ(calls, 0);
}

TEST_F(ExtensionUtilsObjects, ResetTransformationPutsTheObjectAtTheWorldOrigin) {
  auto* parent = GameObject::Create("parent");
  // With the parent away from the origin, zeroing the child's local position alone would leave it
  // at the parent's place, so the helper has to make up for the parent.
  parent->transform().localPosition = {200, 100, 0};
  auto* child = GameObject::Create("child", parent);
  auto& t = child->transform();
  t.localPosition = {30, -40, 5};
  t.localRotationZ = 45;
  t.localScale = {2, 3, 1};
  ExtensionUtils::ResetTransformation(t);
  EXPECT_FLOAT_EQ(t.WorldPosition().x, 0);
  EXPECT_FLOAT_EQ(t.WorldPosition().y, 0);
  EXPECT_EQ(t.localPosition.z, 0);
  EXPECT_EQ(t.localRotationZ, 0);
  EXPECT_EQ(t.localScale, Vec3::One());
}

TEST_F(ExtensionUtilsObjects, LookAtYTurnsTowardsThePointIgnoringDepth) {
  auto& t = GameObject::Create("arrow")->transform();
  const Vec2 origin = t.WorldPosition();
  // The target is 50 straight up, which is 90 degrees; the next one is 10 to the left, which is
  // 180. The z values 900 and -3 must not matter.
  ExtensionUtils::LookAtY(t, Vec3(origin.x, origin.y + 50, 900));
  EXPECT_NEAR(t.localRotationZ, 90, 1e-4);
  ExtensionUtils::LookAtY(t, Vec3(origin.x - 10, origin.y, -3));
  EXPECT_NEAR(t.localRotationZ, 180, 1e-4);
  ExtensionUtils::LookAtY(t, Vec3(origin.x, origin.y, 7));  // on the pivot: unchanged
  EXPECT_NEAR(t.localRotationZ, 180, 1e-4);
}

TEST_F(ExtensionUtilsObjects, SetLayerRecursivelyReachesTheDirectChildrenOnly) {
  auto* root = GameObject::Create("root");
  auto* child = GameObject::Create("child", root);
  auto* grandchild = GameObject::Create("grandchild", child);
  ExtensionUtils::SetLayerRecursively(root, 5);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(child->layer(), 5);
  // The grandchild keeps layer 0, because the helper stops one level below the root.
  EXPECT_EQ(grandchild->layer(), 0);
}

TEST_F(ExtensionUtilsObjects, SetTransparencyKeepsTheColourAndIgnoresAMissingImage) {
  auto* image = GameObject::Create("badge")->AddComponent<engine::Image>();
  image->color = {0.2f, 0.4f, 0.6f, 1};
  ExtensionUtils::SetTransparency(image, 0.5f);
  EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
  ExtensionUtils::SetTransparency(nullptr, 0.5f);
}

TEST(ExtensionUtilsClipboard, GoesToThePlatformAndIsDroppedWithoutOne) {
  // This call must come before the ScopedPlatform below, while no platform is current.
  ExtensionUtils::CopyStringToClipboard("nobody listens");  // no platform: must not fail
  engine::HeadlessPlatformServices platform({});
  engine::ScopedPlatform current(&platform);
  ExtensionUtils::CopyStringToClipboard("Room 4821");
  EXPECT_EQ(platform.GetClipboard(), "Room 4821");
}

TEST(ExtensionUtilsValues, ColourAndVectorHelpers) {
  constexpr engine::Color red{1, 0, 0, 1};
  EXPECT_EQ(ExtensionUtils::WithAlpha(red, 0.25f), (engine::Color{1, 0, 0, 0.25f}));
  // The result is target minus start and is not normalised: 4-1, 0-2, 3-3.
  EXPECT_EQ(ExtensionUtils::DirectionTo(Vec3{1, 2, 3}, Vec3{4, 0, 3}), (Vec3{3, -2, 0}));
  EXPECT_EQ(ExtensionUtils::xy(Vec3{7, 8, 9}), (Vec2{7, 8}));
}

}  // namespace
