#pragma once
// Shows its object only when a service is part of this build and the record asks for it.
#include "engine/core/component.h"
#include "game/common/enum_traits.h"

namespace bluff {

enum class Service { FACEBOOK = 0, BACKEND = 1, REALTIME = 2, IAP = 3 };

template <>
struct EnumTraits<Service> {
  static constexpr std::array members{
      EnumMember{Service::FACEBOOK, "FACEBOOK"}, EnumMember{Service::BACKEND, "BACKEND"},
      EnumMember{Service::REALTIME, "REALTIME"}, EnumMember{Service::IAP, "IAP"}};
};

struct ServiceData {
  Service service = Service::BACKEND;
  bool visible = true;
};

// The social login, the backend and the room service ship with the game; purchases do not.
bool IsServiceEnabled(Service service);

class ServiceSpecificVisibility : public engine::Behaviour {
 public:
  ServiceSpecificVisibility() = default;
  explicit ServiceSpecificVisibility(ServiceData record) : service(record) {}
  ServiceData service;

 protected:
  void Awake() override;
};

}  // namespace bluff
