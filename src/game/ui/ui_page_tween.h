#pragma once
// The tweens shared by screens and windows: a canvas group's alpha and a rectangle's anchored
// position, both on the page's own component as target so that they end with the page.
#include <functional>

#include "engine/core/rect_transform.h"
#include "engine/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/canvas_group.h"

namespace bluff {

engine::Tween TweenAlpha(engine::CanvasGroup* group, float from, float to, float duration,
                         engine::Ease ease, const void* target);
engine::Tween TweenAnchoredPosition(engine::RectTransform* rect, engine::Vec2 from, engine::Vec2 to,
                                    float duration, engine::Ease ease, const void* target);

// Plays the page sound through the SoundManager, when there is one.
void PlayPageSound();

}  // namespace bluff
