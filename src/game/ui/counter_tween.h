#pragma once
// A coin counter that runs from one balance to the next, as both scenes' coin labels do on a
// balance change: 1 s with an ease-out-cubic curve after 0.1 s, whole numbers shown, the last
// value exact.
#include <functional>

#include "engine/tween/tween_handle.h"

namespace bluff {

inline constexpr float kCounterTweenDelay = 0.1f;
inline constexpr float kCounterTweenTime = 1.f;

// `show` hears each whole number on the way, `current` last. The tween is owned by `target`.
engine::Tween TweenCounter(int previous, int current, const void* target,
                           std::function<void(int)> show);

}  // namespace bluff
