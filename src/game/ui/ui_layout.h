#pragma once
// A layout snapshot kept with an object: two vectors written as text. Restoring applies nothing
// in this game (the layouts are built in code), and recording is an editor action.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math.h"

namespace MarloUiFramework {

struct UILayoutSnapShot {
  std::string verticalLayout;
  std::string HorizontalLayout;
};

// "x, y[, z]" optionally in one pair of parentheses, invariant decimals; "" is the zero vector.
// Nothing for anything else.
std::optional<std::vector<float>> ParseSnapShotVector(std::string_view text);
std::optional<engine::Vec3> ParseSnapShotVec3(std::string_view text);
std::optional<engine::Vec2> ParseSnapShotVec2(std::string_view text);

class UILayout : public engine::Behaviour {
 public:
  UILayoutSnapShot uiLayoutSnapShot;
  engine::RectTransform* myRect = nullptr;

  void RestoreSnapShot() {}
  void RecordSnapShot() {}
};

}  // namespace MarloUiFramework
