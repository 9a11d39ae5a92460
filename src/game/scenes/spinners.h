#pragma once
// The scene's spinners: a loading wheel that turns at a fixed rate, and the finding-match ring
// whose attached pictures turn back as it turns, so that they circle while staying upright.
#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace bluff {

class RotationHandler : public engine::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 60.f;

 protected:
  void Update() override;
};

class RotationAnimation : public engine::Behaviour {
 public:
  float speed = 90.f;                             // degrees per second
  std::array<engine::GameObject*, 4> attached{};  // kept upright; may stay empty

 protected:
  void Update() override;
};

}  // namespace bluff
