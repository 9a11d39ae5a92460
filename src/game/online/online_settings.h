#pragma once
// How a game client reaches the room service. The app fills it in from its settings (the rooms
// address, default 127.0.0.1:5055); a test or a simulator sets its own for the thread before it
// builds the game scene, and may share one network thread between many clients.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "rooms/client/network_thread.h"

namespace bluff::online {

struct OnlineSettings {
  static constexpr const char* kGameVersion = "Bluff_v1.0_Tarn";

  std::string host = "127.0.0.1";
  std::uint16_t port = 5055;
  std::string versionTag = kGameVersion;
  // Clients tell each other their table's digest after every move and log the first
  // divergence. On in debug builds; tests and the simulator switch it on.
#ifdef NDEBUG
  bool checkDigests = false;
#else
  bool checkDigests = true;
#endif
  // The connection kept while the app is in the background during a match.
  std::chrono::milliseconds matchKeepAlive{20000};
  // The same while a private table is being set up: friends take longer to gather.
  std::chrono::milliseconds privateSetupKeepAlive{180000};
  std::shared_ptr<rooms::NetworkThread> network;  // null: each client starts its own

  // The settings of the game scenes built on this thread from now on.
  static OnlineSettings& ForThisThread();
};

// "host:port" (the rooms setting); nullopt with the reason for anything else.
std::optional<OnlineSettings> ParseRoomsAddress(const std::string& address,
                                                std::string* error = nullptr);

}  // namespace bluff::online
