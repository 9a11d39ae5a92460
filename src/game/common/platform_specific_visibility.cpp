/*
 * Fixes the platform at compile time and, when the object wakes, sets its active state from the
 * first matching record, ignoring later ones.
 */
#include "game/common/platform_specific_visibility.h"

#include "engine/core/game_object.h"

namespace bluff {

Platform CurrentPlatform() {
#if defined(__APPLE__)
  return Platform::MAC;
#else
  return Platform::UNKOWN;
#endif
}

void PlatformSpecificVisibility::Awake() {
  gameObject()->SetActive(true);
  const Platform here = CurrentPlatform();
  for (const PlatformData& record : platforms) {
    if (record.platform == here) {
      gameObject()->SetActive(record.isVisible);
      return;
    }
  }
}

}  // namespace bluff
