#pragma once
// One player-data write: a single key and value with its permission, sent again at once after a
// failure while the device is online, until its retry budget is spent; dropped without report
// then, or as soon as the device goes offline. Jobs are independent: several may be in flight
// and nothing orders them.
#include <functional>
#include <memory>
#include <string>

#include "backend/client/client.h"
#include "game/account/backend_manager.h"

namespace bluff {

class BackendManager::UserDataWrite : public std::enable_shared_from_this<UserDataWrite> {
 public:
  // Sends the first attempt; the job lives as long as one of its attempts is in flight.
  static void Start(backend::Client& client, std::string key, std::string value, bool isPrivate,
                    int retries, std::function<void(bool written)> done = {});

  UserDataWrite(backend::Client& client, std::string key, std::string value, bool isPrivate,
                int retries, std::function<void(bool written)> done);

 private:
  void Send();
  void OnAnswer(const backend::Result<backend::api::UpdatePlayerDataResponse>& result);

  backend::Client& client_;
  std::string key_;
  std::string value_;
  bool isPrivate_;
  int budget_;
  std::function<void(bool written)> done_;
};

}  // namespace bluff
