/*
 * Limits volumes to 0..1, testing NaN first because std::clamp needs ordered values.
 */
#include "engine/services/audio.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ClampVolume(float volume) {
  return std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
}

}  // namespace engine
