/*
 * Builds the fade and slide tweens of the pages. Each one puts its object at the start value at
 * once, then drives it through a getter and setter that hold a bare pointer, so the object must
 * live as long as the tween.
 */
#include "game/ui/ui_page_tween.h"

#include "engine/tween/tween.h"
#include "game/ui/sound_manager.h"

namespace bluff {

engine::Tween TweenAlpha(engine::CanvasGroup* group, float from, float to, float duration,
                         engine::Ease ease, const void* target) {
  // TweenTo gets a getter instead of a start value, so `from` has to be in place before it reads.
  group->alpha = from;
  return engine::TweenTo<float>([group] { return group->alpha; },
                                [group](float a) { group->alpha = a; }, to, duration)
      .SetEase(ease)
      .SetTarget(target);
}

engine::Tween TweenAnchoredPosition(engine::RectTransform* rect, engine::Vec2 from, engine::Vec2 to,
                                    float duration, engine::Ease ease, const void* target) {
  rect->SetAnchoredPosition(from);
  return engine::TweenTo<engine::Vec2>([rect] { return rect->anchoredPosition(); },
                                       [rect](engine::Vec2 p) { rect->SetAnchoredPosition(p); }, to,
                                       duration)
      .SetEase(ease)
      .SetTarget(target);
}

void PlayPageSound() {
  if (SoundManager* sound = SoundManager::instance()) sound->PlayOneShot(AudioClips::Slide, 1.f);
}

}  // namespace bluff
