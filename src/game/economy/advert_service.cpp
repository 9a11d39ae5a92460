#include "game/economy/advert_service.h"

namespace bluff {
namespace {

IAdvertService& NoAdverts() {
  static IAdvertService none;  // stateless: one copy serves every thread
  return none;
}
thread_local IAdvertService* current = nullptr;

}  // namespace

IAdvertService& CurrentAdvertService() {
  return current ? *current : NoAdverts();
}

void SetAdvertService(IAdvertService* service) {
  current = service;
}

}  // namespace bluff
