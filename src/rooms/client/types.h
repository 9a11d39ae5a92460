#pragma once
// What the client library tells its user: players, the current room, errors, causes of a
// lost connection, and the settings of a connection.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "rooms/client/value.h"
#include "rooms/wire/rooms.pb.h"

namespace rooms {

using ErrorCode = wire::ErrorCode;

enum class Target { kAll, kOthers, kMaster };

struct Player {
  int actor = 0;  // 1, 2, 3... in join order; never reused within a room
  std::string nick_name;
};

// The room this client is in, as last reported by the server.
struct RoomView {
  std::string name;
  int max_players = 0;
  bool open = true;
  bool visible = true;
  std::map<std::string, Value> properties;
  std::vector<std::string> lobby_keys;
  std::vector<Player> players;  // join order
  int master_actor = 0;
};

struct RoomOptions {
  int max_players = 4;
  std::map<std::string, Value> properties;
  std::vector<std::string> lobby_keys;  // integer properties that random join may filter on
  bool open = true;
  bool visible = true;
};

struct RandomJoinFilter {
  std::map<std::string, std::int32_t> expected_properties;
  int expected_max_players = 0;  // 0: any
};

struct RoomSummary {
  std::string name;
  int max_players = 0;
  int player_count = 0;
  bool open = true;
  std::map<std::string, std::int32_t> lobby_properties;
};

struct RemoteCall {
  int sender = 0;  // actor number
  std::string method;
  std::vector<Value> args;
};

enum class DisconnectCause {
  kConnectFailed,      // resolving or TCP connect failed
  kHandshakeTimeout,   // no welcome within the connect time-out
  kServerClosed,       // the server closed the connection; server_code says why
  kNetworkError,       // the connection broke
  kServerTimeout,      // nothing heard from the server for too long
  kBackgroundTimeout,  // the app stayed in the background longer than allowed
  kProtocolError,      // the server sent something this client cannot read
  kClientOverloaded,   // events piled up unserviced, or the send queue overflowed
};

const char* ToString(DisconnectCause cause);

struct DisconnectInfo {
  DisconnectCause cause = DisconnectCause::kNetworkError;
  ErrorCode server_code = wire::ERROR_NONE;
  std::string message;
};

struct ClientSettings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 5055;
  std::string version_tag;
  std::string nick_name;
  // Names this client to the nodes it is sent between (redirect tickets are bound to it);
  // empty: the library picks a random one.
  std::string client_id;
  std::chrono::milliseconds connect_timeout{5000};  // TCP connect and handshake together
  std::chrono::milliseconds ping_interval{1000};
  std::chrono::milliseconds server_timeout{10000};  // silence after which the link counts as lost
  // How long the connection is kept while the app is in the background.
  std::chrono::milliseconds background_timeout{20000};
  std::size_t max_frame_bytes = 256 * 1024;
  std::size_t max_send_queue_bytes = 4 * 1024 * 1024;
  std::size_t max_pending_events = 100000;  // received but not yet serviced
};

}  // namespace rooms
