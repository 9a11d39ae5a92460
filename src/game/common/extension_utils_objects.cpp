// ExtensionUtils operations on behaviours, objects, images and transforms, plus the shared
// generator and the clipboard.
#include <cmath>
#include <numbers>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/routine.h"
#include "engine/services/platform_services.h"
#include "engine/ui/image.h"
#include "game/common/extension_utils.h"

namespace bluff {
namespace {

// The parameters live in the coroutine frame, so the routine owns its copies.
engine::Routine CallAfter(engine::WeakRef<engine::Behaviour> owner, std::function<void()> action,
                          float delay) {
  // The owner can be destroyed during the wait, so the weak reference is tested after it, not
  // before. An empty action is skipped because calling it would throw.
  co_await engine::Wait(delay);
  if (owner && action) action();
}

}  // namespace

// Without a component nothing is scheduled and the action is dropped, not run at once.
void ExtensionUtils::InvokeDelayed(engine::Behaviour* component, std::function<void()> action,
                                   float delay) {
  if (!component) return;
  component->StartRoutine(CallAfter(component, std::move(action), delay));
}

// The reference stays valid until the calling thread ends. Fetch it anew in each thread instead of
// passing it on, since the generator has no locking here.
engine::Random& ExtensionUtils::rng() {
  thread_local engine::Random generator;  // clock-seeded on first use in this thread
  return generator;
}

void ExtensionUtils::CopyStringToClipboard(const std::string& text) {
  // On a thread without platform services the text is dropped silently.
  if (engine::PlatformServices* platform = engine::CurrentPlatformOrNull())
    platform->SetClipboard(text);
}

void ExtensionUtils::SetTransparency(engine::Image* image, float alpha) {
  if (image) image->color = image->color.WithAlpha(alpha);
}

// The x and y position is zeroed in world space, but depth, rotation and scale are zeroed or set
// to one relative to the parent, so a turned or scaled parent still affects the result.
void ExtensionUtils::ResetTransformation(engine::RectTransform& transform) {
  transform.SetWorldPosition({0, 0});
  transform.localPosition.z = 0;
  transform.localRotationZ = 0;
  transform.localScale = engine::Vec3::One();
}

void ExtensionUtils::LookAtY(engine::RectTransform& transform, engine::Vec3 point) {
  const engine::Vec2 direction = point.xy() - transform.WorldPosition();
  // A point at the object's own position gives no direction; the rotation is kept, where atan2(0,
  // 0) would turn it to 0.
  if (direction.x == 0 && direction.y == 0) return;
  const float world_degrees =
      std::atan2(direction.y, direction.x) * 180.f / std::numbers::pi_v<float>;
  const engine::GameObject* parent = transform.gameObject()->parent();
  const float parent_degrees = parent ? parent->transform().WorldRotationZ() : 0.f;
  // The angle is measured in world space from the x axis, but the field is relative to the parent.
  // A point straight above gives 90 degrees; under a parent turned by 30, the local rotation
  // becomes 60.
  transform.localRotationZ = world_degrees - parent_degrees;
}

void ExtensionUtils::SetLayerRecursively(engine::GameObject* object, int layer) {
  if (!object) return;
  object->SetLayer(layer);
  for (std::size_t i = 0; i < object->childCount(); ++i) object->GetChild(i)->SetLayer(layer);
}

}  // namespace bluff
