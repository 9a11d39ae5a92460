/*
 * Turns a missing current manager into an exception, so the free creators can use the returned
 * reference unchecked.
 */
#include <stdexcept>

#include "engine/tween/tween.h"

namespace engine {

TweenManager& CurrentTweenManager() {
  TweenManager* manager = TweenManager::Current();
  if (manager == nullptr) {
    throw std::logic_error("no TweenManager is current on this thread (TweenManager::SetCurrent)");
  }
  return *manager;
}

}  // namespace engine
