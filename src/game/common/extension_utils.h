#pragma once
// Small operations the whole game shares: delayed calls, list and enumeration helpers, string
// helpers, colour and transform helpers, and the compact text encoding (raw DEFLATE + Base64).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/math.h"
#include "game/common/enum_traits.h"
#include "game/common/type_name.h"

namespace engine {
class Behaviour;
class Image;
class GameObject;
class RectTransform;
}  // namespace engine

namespace bluff {

// Decompress was given text that is not Base64 or not a DEFLATE stream.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ExtensionUtils {
 public:
  ExtensionUtils() = delete;

  // --- delayed calls ---------------------------------------------------------------------------
  // Waits `delay` seconds of game time on `component`, then calls `action` if the component still
  // exists. The wait is a routine owned by the component, so it also ends with it.
  static void InvokeDelayed(engine::Behaviour* component, std::function<void()> action,
                            float delay);

  // --- lists -----------------------------------------------------------------------------------
  // The shuffle generator is per thread (one game per thread), seeded from the clock unless a
  // test or a simulation seeds it.
  static engine::Random& rng();
  static void SeedRng(uint64_t seed) { rng().Seed(seed); }

  // Fisher-Yates: n = count; while n > 1: k = random in [0, n), n = n - 1, swap items k and n.
  template <std::ranges::random_access_range List>
  static void Shuffle(List& list) {
    auto n = static_cast<int>(std::size(list));
    while (n > 1) {
      const int k = rng().Range(0, n);
      --n;
      using std::swap;
      swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
  }

  // A uniformly random item, drawn with the engine's generator (this thread's engine; the
  // shuffle generator when no engine runs).
  template <class T>
  static const T& RandomItem(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
    return list[EngineIndex(list.size())];
  }
  template <class T>
  static T GetRandomAndRemove(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
    const auto index = static_cast<std::ptrdiff_t>(EngineIndex(list.size()));
    T item = std::move(list[static_cast<std::size_t>(index)]);
    list.erase(list.begin() + index);
    return item;
  }

  // An element at a random index, from a fresh clock-seeded generator or from `generator`.
  template <std::ranges::forward_range Sequence>
  static auto RandomElement(const Sequence& sequence) {
    std::mt19937_64 generator(engine::Random::ClockSeed());
    return RandomElementUsing(sequence, generator);
  }
  template <std::ranges::forward_range Sequence, std::uniform_random_bit_generator Generator>
  static auto RandomElementUsing(const Sequence& sequence, Generator& generator) {
    const auto count = std::ranges::distance(sequence);
    if (count == 0)
      throw std::out_of_range("Cannot select a random element from an empty sequence");
    std::uniform_int_distribution<long long> pick(0, static_cast<long long>(count) - 1);
    return *std::ranges::next(std::ranges::begin(sequence), pick(generator));
  }

  // Calls action(key, value) for each entry, in the map's order.
  template <class Map, class Action>
  static void ForEach(const Map& map, Action&& action) {
    for (const auto& [key, value] : map) action(key, value);
  }

  // --- enumerations ----------------------------------------------------------------------------
  // The next declared member, wrapping from the last to the first. Non-enumeration types are
  // rejected at compile time; an enumeration without an EnumTraits member list cannot be walked
  // and raises std::invalid_argument("Argument <type> is not an Enum") at run time.
  template <class E>
  static E NextEnum(E value) {
    static_assert(std::is_enum_v<E>, "NextEnum: the argument is not an Enum");
    if constexpr (ListedEnum<E>) {
      const auto& members = EnumTraits<E>::members;
      for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].value == value) return members[(i + 1) % members.size()].value;
      return members[0].value;  // a value outside the list restarts the walk
    } else {
      throw std::invalid_argument(NotAnEnumMessage(TypeFullName<E>()));
    }
  }
  // The member's name; a value that is no listed member prints as its number.
  template <ListedEnum E>
  static std::string convertToString(E value) {
    for (const auto& m : EnumTraits<E>::members)
      if (m.value == value) return std::string(m.name);
    return std::to_string(static_cast<long long>(value));
  }
  static std::string NotAnEnumMessage(const std::string& type_full_name) {
    return "Argument " + type_full_name + " is not an Enum";
  }

  // --- strings ---------------------------------------------------------------------------------
  // Each element followed by one space (so a non-empty result ends in a space).
  static std::string ConvertStringArrayToString(const std::vector<std::string>& array);
  // The first maxLength characters (UTF-8 aware: a character is never cut in half).
  static std::string Truncate(std::string_view value, int maxLength);
  // Cut towards zero to `places` decimals, on the value's shortest decimal form, so that
  // (0.29, 2) gives 0.29 and not the 0.28 that binary scaling would.
  static float TruncateDecimal(float value, int places);
  static std::string Ordinal(int number);
  static std::string AddSpacesForCamelCase(std::string_view text);
  static std::string RemoveWhitespace(std::string_view text);
  // Whether the text is a well-formed absolute address ("scheme:rest", with a host after "//").
  static bool IsValidURL(std::string_view text);

  // --- clipboard -------------------------------------------------------------------------------
  // Through this thread's platform services; without them (a bare test) the text is dropped.
  static void CopyStringToClipboard(const std::string& text);

  // --- compression -----------------------------------------------------------------------------
  // UTF-8 text -> raw DEFLATE (no zlib header) -> Base64, and back. Decompress throws DecodeError.
  static std::string Compress(std::string_view text);
  static std::string Decompress(std::string_view base64);

  // --- colours and transforms ------------------------------------------------------------------
  // Keeps the image's colour and sets its alpha; a missing image is left alone.
  static void SetTransparency(engine::Image* image, float alpha);
  static constexpr engine::Color WithAlpha(engine::Color color, float alpha) {
    return color.WithAlpha(alpha);
  }
  static constexpr engine::Vec3 DirectionTo(engine::Vec3 from, engine::Vec3 to) {
    return to - from;
  }
  static constexpr engine::Vec2 DirectionTo(engine::Vec2 from, engine::Vec2 to) {
    return to - from;
  }
  static constexpr engine::Vec2 xy(engine::Vec3 v) { return {v.x, v.y}; }
  // World position at the canvas origin (depth 0), no rotation, unit scale.
  static void ResetTransformation(engine::RectTransform& transform);
  // The canvas is flat and objects only turn about the axis out of it, so "face the point in the
  // horizontal plane" becomes: turn so the object's right (+x) axis points at the point's canvas
  // position; the depth difference is ignored. A point on the pivot leaves the rotation alone.
  static void LookAtY(engine::RectTransform& transform, engine::Vec3 point);
  // The object and its direct children (not deeper descendants) get the layer.
  static void SetLayerRecursively(engine::GameObject* object, int layer);

 private:
  static std::size_t EngineIndex(std::size_t count) {
    engine::Random& random =
        engine::Engine::Current() ? engine::Engine::Current()->random() : rng();
    return static_cast<std::size_t>(random.Range(0, static_cast<int>(count)));
  }
};

}  // namespace bluff
