/*
 * Builds a tween that counts a shown whole number from one value to another.
 */
#include "game/ui/counter_tween.h"

#include <cmath>
#include <memory>

#include "engine/tween/tween.h"

namespace bluff {

engine::Tween TweenCounter(int previous, int current, const void* target,
                           std::function<void(int)> show) {
  show(previous);
  // The getter and setter share this value on the heap because both outlive the call.
  auto value = std::make_shared<float>(static_cast<float>(previous));
  return engine::TweenTo<float>([value] { return *value; },
                                [value, show](float v) {
                                  *value = v;
                                  show(static_cast<int>(std::lround(v)));
                                },
                                static_cast<float>(current), kCounterTweenTime)
      .SetEase(engine::Ease::OutCubic)
      .SetDelay(kCounterTweenDelay)
      .SetTarget(target)
      .OnComplete([show, current] { show(current); });
}

}  // namespace bluff
