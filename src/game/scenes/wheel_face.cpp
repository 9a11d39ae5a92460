/*
 * Builds a prize wheel as a disc that can turn and a pointer that cannot. Label positions come
 * from wheel::SectorCentre, so the caller must pass the same sector count and offset that it uses
 * to work out where the wheel stops. The labels are left without text for the caller to fill
 * through `values`.
 */
#include "game/scenes/wheel_face.h"

#include <cmath>
#include <numbers>

#include "game/economy/wheel_model.h"
#include "game/ui/ui_builders.h"

namespace bluff {

WheelFace BuildWheelFace(engine::GameObject* parent, engine::Vec2 centre, float diameter,
                         int sectors, int offset) {
  WheelFace face;
  face.disc = MakeRect(parent, "Wheel", centre, {diameter, diameter});
  auto* picture = face.disc->AddComponent<engine::Image>();
  picture->sprite = "UI/wheel";
  picture->raycastTarget = false;
  const float radius = diameter * 0.33f;
  for (int i = 0; i < sectors; ++i) {
    const float degrees = wheel::SectorCentre(i, sectors, offset);
    const float radians = degrees * std::numbers::pi_v<float> / 180.f;
    engine::GameObject* slot =
        MakeRect(face.disc, "Value" + std::to_string(i),
                 {radius * std::cos(radians), radius * std::sin(radians)}, {diameter * 0.3f, 40});
    // Upright when the sector stands under the pointer.
    slot->transform().localRotationZ = degrees - wheel::kPointerAngle;
    auto* label = slot->AddComponent<engine::Text>();
    label->fontSize = static_cast<int>(diameter / 14);
    label->fontStyle = engine::FontStyle::Bold;
    label->color = engine::Color::White();
    label->bestFit = true;
    label->raycastTarget = false;
    face.values.push_back(label);
  }
  // Parented beside the disc, not to it, so it stays still during a spin; it overlaps the rim
  // slightly.
  MakePicture(parent, "Pointer", {centre.x, centre.y + diameter / 2 - 8},
              {diameter * 0.12f, diameter * 0.186f}, "UI/wheel_pointer");
  return face;
}

}  // namespace bluff
