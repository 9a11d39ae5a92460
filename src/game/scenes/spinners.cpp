#include "game/scenes/spinners.h"

#include <cmath>

#include "engine/core/engine.h"

namespace bluff {
namespace {

// Kept within one turn so a spinner that runs for hours loses no precision.
float Turned(float degrees, float by) {
  return std::fmod(degrees + by, 360.f);
}

}  // namespace

void RotationHandler::Update() {
  auto& t = transform();
  t.localRotationZ = Turned(t.localRotationZ, kDegreesPerSecond * engine().deltaTime());
}

void RotationAnimation::Update() {
  auto& t = transform();
  t.localRotationZ = Turned(t.localRotationZ, speed * engine().deltaTime());
  for (engine::GameObject* object : attached)
    if (object) object->transform().localRotationZ = -t.localRotationZ;
}

}  // namespace bluff
