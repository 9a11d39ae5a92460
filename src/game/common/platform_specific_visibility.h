#pragma once
// Shows or hides its object by the platform the app runs on: the first record naming the current
// platform decides; without one the object stays visible.
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "game/common/enum_traits.h"

namespace bluff {

// UNKOWN keeps its historical spelling: the name is stored in scene data.
enum class Platform { UNKOWN = 0, IOS = 1, ANDROID = 2, MAC = 3, UWP = 4, WEBGL = 5 };

template <>
struct EnumTraits<Platform> {
  static constexpr std::array members{
      EnumMember{Platform::UNKOWN, "UNKOWN"},   EnumMember{Platform::IOS, "IOS"},
      EnumMember{Platform::ANDROID, "ANDROID"}, EnumMember{Platform::MAC, "MAC"},
      EnumMember{Platform::UWP, "UWP"},         EnumMember{Platform::WEBGL, "WEBGL"}};
};

struct PlatformData {
  Platform platform = Platform::UNKOWN;
  bool isVisible = true;
};

// The platform this build runs on. macOS reports MAC. A Linux (or other) desktop is none of the
// phone, store or browser platforms listed, so it reports UNKOWN: objects set up for a particular
// platform keep their default there, and records for UNKOWN address exactly the desktop build.
Platform CurrentPlatform();

class PlatformSpecificVisibility : public engine::Behaviour {
 public:
  PlatformSpecificVisibility() = default;
  explicit PlatformSpecificVisibility(std::vector<PlatformData> records)
      : platforms(std::move(records)) {}
  std::vector<PlatformData> platforms;

 protected:
  void Awake() override;
};

}  // namespace bluff
