#pragma once
// Easing curves: map a tween's progress t in [0, 1] to the fraction of the way it has moved.
// Back and Elastic overshoot (values outside [0, 1] in the middle); every curve starts at exactly 0
// and ends at exactly 1, so a finished tween always lands on its end value.
#include <optional>
#include <span>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

// Names are the enumerator names ("OutBack"); lookup is exact (case-sensitive).
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

// Every curve, in declaration order (for editors, data files and tests).
std::span<const Ease> AllEases();

}  // namespace engine
