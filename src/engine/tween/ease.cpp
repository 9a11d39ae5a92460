/*
 * Computes easing curves and maps them to and from their names. Evaluate settles the ends itself
 * and passes just the progress strictly between 0 and 1 to Curve, whose formulas rely on that
 * range. One table, kEases, holds the enumerators and names; EaseName indexes it, EaseFromName
 * scans it, and the list behind AllEases is built from it at compile time.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // overshoot of the Back curves (about 10%)
// About 2.595. InOutBack halves the height of its two parts, so a dip of about 0.2 is needed to
// leave the same 0.1 overshoot.
constexpr float kBackInOut = kBack * 1.525f;

struct NamedEase {
  Ease ease;
  std::string_view name;
};

// Rows must stay in the order of the enum.
constexpr std::array<NamedEase, 31> kEases = {{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

// EaseName indexes the table by enumerator value.
static_assert([] {
  // Runs at compile time: a swapped row, or an enumerator inserted without its row, breaks the
  // build. The size test relies on InOutBounce being the last enumerator.
  for (size_t i = 0; i < kEases.size(); ++i) {
    if (static_cast<size_t>(kEases[i].ease) != i) return false;
  }
  return static_cast<size_t>(Ease::InOutBounce) + 1 == kEases.size();
}());

constexpr std::array<Ease, kEases.size()> kAll = [] {
  std::array<Ease, kEases.size()> all{};
  for (size_t i = 0; i < kEases.size(); ++i) all[i] = kEases[i].ease;
  return all;
}();

// The In/Out/InOut families of the power curves differ only in the exponent. Multiplying out
// the small integer powers is several times faster than std::pow.
float Power(float x, int n) {
  // Makes n - 1 multiplications, so n must be at least 1.
  float result = x;
  for (int i = 1; i < n; ++i) result *= x;
  return result;
}
float InPower(float t, int n) {
  return Power(t, n);
}
float OutPower(float t, int n) {
  // The In curve turned half a circle: for n = 2, t = 0.5 gives 1 - 0.25 = 0.75.
  return 1 - Power(1 - t, n);
}
float InOutPower(float t, int n) {
  // Two half-size curves that meet at 0.5. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t =
  // 0.75 gives 1 - 0.25 / 2 = 0.875.
  return t < 0.5f ? Power(2.f, n - 1) * Power(t, n) : 1 - Power(-2 * t + 2, n) / 2;
}

float OutBounce(float t) {
  // Four parabolas of the same steepness. Since n equals d * d, the first reaches exactly 1 at t =
  // 1 / d, about 0.364.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // Centres the arc on its lowest point. Its edges lie 0.5 / d away, where n * t * t is 0.25,
    // and adding 0.75 brings them back to 1; the later arcs work the same way with smaller dips.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      // Negative until t reaches kBack / (kBack + 1), about 0.63; this is the pull backwards
      // before the move.
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      // `u` runs from -1 to 0, which makes this 1 - InBack(1 - t).
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      const float c = kBackInOut;
      // InBack with the larger constant, taken at 2t and halved.
      if (t < 0.5f) return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
      const float u = 2 * t - 2;
      return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InElastic:
      // The phase offset puts the sine at -1 when t = 1, so the curve arrives at 1. At t = 0 it is
      // still about -0.0005 off.
      return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      // At t = 0.5 the sine is -1 and the power is 1, so both branches give 0.5.
      const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * s) / 2
                      : std::pow(2.f, -20 * t + 10) * s / 2 + 1;
    }
    case Ease::InBounce:
      // OutBounce played backwards and upside down, so the small bounces come first.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached for a value outside the enum, which then moves linearly.
  return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // The closed forms above only come near 0 and 1 at the ends (Expo and Elastic never reach them),
  // so the ends are pinned here.
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  return Curve(ease, t);
}

std::string_view EaseName(Ease ease) {
  const auto index = static_cast<size_t>(ease);
  // A negative value turns into a huge index in the cast, so this one test catches it too and
  // gives an empty name.
  return index < kEases.size() ? kEases[index].name : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const NamedEase& entry : kEases) {
    if (entry.name == name) return entry.ease;
  }
  return std::nullopt;
}

std::span<const Ease> AllEases() {
  // The span stays valid for the whole run, since it views a static array.
  return kAll;
}

}  // namespace engine
