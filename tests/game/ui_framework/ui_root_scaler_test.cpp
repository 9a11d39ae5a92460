/*
 * Checks how UIRootScaler turns a camera's aspect into an aspect class and then into the reference
 * height of the canvas scaler. The table covers the classification alone, including values just
 * below a class boundary. The fixture tests cover the component, which applies its choice when it
 * is enabled and changes the height but not the width.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/canvas_scaler.h"
#include "game/ui/ui_root_scaler.h"
#include "support/engine_fixture.h"

namespace {

using bluff::UIRootScaler;
using Class = UIRootScaler::AspectClass;

struct AspectCase {
  float aspect;
  Class expected;
};
void PrintTo(const AspectCase& c, std::ostream* os) {
  *os << "aspect " << c.aspect;
}

class AspectTableTest : public ::testing::TestWithParam<AspectCase> {};

// The aspect is cut to two decimals, not rounded: 0.6667 becomes 0.66 and counts as 3:2, where
// rounding would give 0.67. In the same way 0.5699 still belongs with 0.56. An aspect that matches
// no entry, such as 0.8, gets the 16:9 class.
TEST_P(AspectTableTest, TruncatedAspectPicksTheClass) {
  EXPECT_EQ(UIRootScaler::Classify(GetParam().aspect), GetParam().expected)
      << "aspect " << GetParam().aspect;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AspectTableTest,
    ::testing::Values(AspectCase{0.4615f, Class::Sixteen_X_Nine},   // 9:19.5 falls to the default
                      AspectCase{0.4865f, Class::Eighteen_X_Nine},  // 9:18.5
                      AspectCase{0.49f, Class::Eighteen_X_Nine},
                      AspectCase{0.5f, Class::Eighteen_X_Nine},  // 9:18
                      AspectCase{0.5142f, Class::Eighteen_X_Nine},
                      AspectCase{0.5294f, Class::Eighteen_X_Nine},
                      AspectCase{0.5625f, Class::Sixteen_X_Nine},  // 9:16, truncated to 0.56
                      AspectCase{0.5699f, Class::Sixteen_X_Nine},
                      AspectCase{0.625f, Class::Sixteen_X_Ten},  // 10:16
                      AspectCase{0.6399f, Class::Sixteen_X_Ten},
                      AspectCase{0.6667f, Class::Three_X_Two},  // 2:3, never rounded up
                      AspectCase{0.75f, Class::Four_X_Three},   // 3:4
                      AspectCase{0.7599f, Class::Four_X_Three},
                      AspectCase{0.8f, Class::Sixteen_X_Nine},
                      AspectCase{1.7778f, Class::Sixteen_X_Nine}));  // the desktop window

class UIRootScalerTest : public testsupport::EngineTest {};

TEST_F(UIRootScalerTest, SetsTheReferenceHeightAndKeepsTheWidth) {
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  // Kept inactive while the camera and heights are filled in, because the scaler reads them at the
  // moment it is enabled.
  root->SetActive(false);
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<bluff::UICamera>();
  camera->aspect = 0.75f;
  auto* root_scaler = root->AddComponent<UIRootScaler>();
  root_scaler->uiCam = camera;
  root_scaler->Four_X_Three = 1024;
  root->SetActive(true);
  EXPECT_EQ(scaler->referenceResolution, (engine::Vec2{1280, 1024}));

  camera->aspect = 0.5f;
  root_scaler->Eighteen_X_Nine = 640;
  // A changed aspect is not picked up by itself here; switching the object off and on makes the
  // scaler classify again.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(scaler->referenceResolution, (engine::Vec2{1280, 640})) << "applied on every enable";
}

TEST_F(UIRootScalerTest, WithoutACameraTheScalerIsLeftAlone) {
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  // The object is already active, so the component is enabled with no camera set, and the
  // resolution must survive that.
  root->AddComponent<UIRootScaler>();
  EXPECT_EQ(scaler->referenceResolution, (engine::Vec2{1280, 720}));
}

}  // namespace
