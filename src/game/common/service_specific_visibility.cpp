/*
 * Answers from a fixed list which services are enabled; on waking, the object becomes active only
 * if its service is and its flag is set.
 */
#include "game/common/service_specific_visibility.h"

#include "engine/core/game_object.h"

namespace bluff {

bool IsServiceEnabled(Service service) {
  switch (service) {
    case Service::FACEBOOK:
    case Service::BACKEND:
    case Service::REALTIME:
      return true;
    case Service::IAP:
      return false;
  }
  return false;
}

void ServiceSpecificVisibility::Awake() {
  gameObject()->SetActive(IsServiceEnabled(service.service) && service.visible);
}

}  // namespace bluff
