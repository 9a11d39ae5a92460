#pragma once
// A bare room-service client that takes a seat at a random table the way the game's matchmaking
// does, and then sends whatever a test hands it, unchecked: the hostile peer of the tests.
#include <cstdint>
#include <memory>
#include <string>

#include "game/online/room_service_manager.h"
#include "rooms/client/client.h"

namespace bluff::testing {

class RawPeer {
 public:
  RawPeer(std::uint16_t port, int seats, const std::string& nick) : seats_(seats) {
    rooms::ClientSettings settings;
    settings.port = port;
    settings.version_tag = RoomServiceManager::GameVersion;
    settings.nick_name = nick;
    client_ = std::make_unique<rooms::Client>(settings);
  }
  bool Connect() { return client_->Connect(); }
  // Services the client; once in the lobby it asks for a random table of its seat count.
  void Pump() {
    client_->Service();
    if (client_->state() == rooms::Client::State::kInLobby && !asked_) {
      asked_ = true;
      client_->JoinRandomRoom({{{RoomServiceManager::kMaxPlayersKey, seats_}}, seats_});
    }
  }
  rooms::Client& client() { return *client_; }

 private:
  int seats_;
  bool asked_ = false;
  std::unique_ptr<rooms::Client> client_;
};

}  // namespace bluff::testing
