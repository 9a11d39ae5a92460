/*
 * Judges decoded client messages and the server's own settings on their contents alone, and
 * answers with text: empty means accepted, anything else is the refusal. Two private helpers, one
 * for names and one for typed values, carry the rules that several checks share. Each check
 * returns at the first broken rule, so later lines may rely on what earlier ones established. Two
 * further functions derive default numbers from the machine and the settings. Nothing here keeps
 * state between calls.
 */
#include "rooms/server/validation.h"

#include <algorithm>
#include <thread>

#include "rooms/server/server_config.h"

namespace rooms::server {
namespace {

// The limit counts bytes, not characters, so a UTF-8 name may hold fewer than 64 letters. Exactly
// 64 bytes pass and 65 are refused. `what` opens the message, and the value itself is not echoed.
std::string CheckName(const std::string& value, const char* what, bool may_be_empty) {
  if (value.empty() && !may_be_empty) return std::string(what) + " is empty";
  if (value.size() > kMaxNameBytes) {
    return std::string(what) + " is " + std::to_string(value.size()) +
           " bytes, over the limit of " + std::to_string(kMaxNameBytes);
  }
  const bool has_control = std::any_of(value.begin(), value.end(), [](char c) {
    // The cast matters where char is signed: the bytes of "é", 0xC3 0xA9, would be negative, fall
    // below 0x20 and count as control characters. 0x7f is DEL, the one ASCII control character
    // above the space.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  if (has_control) return std::string(what) + " contains control characters";
  return {};
}

// Any kind but a string passes once it is set, since only strings are measured here.
std::string CheckValue(const wire::Value& value, const std::string& what) {
  if (value.kind_case() == wire::Value::KIND_NOT_SET) return what + " has no value";
  if (value.has_string_value() && value.string_value().size() > kMaxStringValueBytes) {
    return what + " is a string of " + std::to_string(value.string_value().size()) +
           " bytes, over the limit of " + std::to_string(kMaxStringValueBytes);
  }
  return {};
}

}  // namespace

std::string CheckHello(const wire::Hello& hello) {
  if (auto error = CheckName(hello.version_tag(), "version tag", false); !error.empty())
    return error;
  if (auto error = CheckName(hello.client_id(), "client id", true); !error.empty()) return error;
  return CheckNickName(hello.nick_name());
}

std::string CheckNickName(const std::string& nick) {
  return CheckName(nick, "nick name", true);
}

// Lobby keys come last because they are looked up among properties that have already passed.
// Protobuf maps have no fixed order, so with several bad properties the one reported may vary.
std::string CheckCreateRoom(const wire::CreateRoom& request, int max_players_per_room) {
  if (auto error = CheckName(request.name(), "room name", true); !error.empty()) return error;
  // Both ends are allowed: with a limit of 8, 1 and 8 pass while 0 and 9 are refused.
  if (request.max_players() < 1 || request.max_players() > max_players_per_room) {
    return "max players " + std::to_string(request.max_players()) + " is outside 1.." +
           std::to_string(max_players_per_room);
  }
  if (request.properties_size() > static_cast<int>(kMaxProperties)) {
    return std::to_string(request.properties_size()) + " room properties, over the limit of " +
           std::to_string(kMaxProperties);
  }
  for (const auto& [key, value] : request.properties()) {
    // The message cuts the key to 32 bytes, so an oversized key cannot swell the answer.
    if (key.empty() || key.size() > kMaxKeyBytes) {
      return "property key '" + key.substr(0, kMaxKeyBytes) + "' must be 1.." +
             std::to_string(kMaxKeyBytes) + " bytes";
    }
    if (auto error = CheckValue(value, "property '" + key + "'"); !error.empty()) return error;
  }
  if (request.lobby_keys_size() > static_cast<int>(kMaxProperties)) return "too many lobby keys";
  for (const auto& key : request.lobby_keys()) {
    const auto it = request.properties().find(key);
    if (it == request.properties().end()) {
      return "lobby key '" + key.substr(0, kMaxKeyBytes) + "' is not a room property";
    }
    // The key is known to be a property key by now, so it is within 32 bytes and needs no cut.
    if (!it->second.has_int_value()) {
      return "lobby key '" + key + "' is not an integer property";
    }
  }
  return {};
}

// Joining needs a name, whereas creating a room accepts an empty one.
std::string CheckJoinRoom(const wire::JoinRoom& request) {
  return CheckName(request.name(), "room name", false);
}

std::string CheckJoinRandom(const wire::JoinRandomRoom& request) {
  if (request.expected_properties_size() > static_cast<int>(kMaxFilterKeys)) {
    return std::to_string(request.expected_properties_size()) +
           " filter properties, over the limit of " + std::to_string(kMaxFilterKeys);
  }
  for (const auto& [key, value] : request.expected_properties()) {
    if (key.empty() || key.size() > kMaxKeyBytes) {
      return "filter key must be 1.." + std::to_string(kMaxKeyBytes) + " bytes";
    }
  }
  if (request.expected_max_players() < 0) return "expected max players is negative";
  return {};
}

std::string CheckCall(const wire::Call& call) {
  if (call.method().empty()) return "call has no method name";
  if (call.method().size() > kMaxMethodBytes) {
    return "method name is " + std::to_string(call.method().size()) + " bytes, over the limit of " +
           std::to_string(kMaxMethodBytes);
  }
  // An open protobuf enum can carry a number it does not declare; such a target is turned away
  // here.
  if (!wire::Target_IsValid(call.target())) return "unknown call target";
  if (call.args_size() > kMaxCallArgs) {
    return std::to_string(call.args_size()) + " call arguments, over the limit of " +
           std::to_string(kMaxCallArgs);
  }
  for (int i = 0; i < call.args_size(); ++i) {
    if (auto error = CheckValue(call.args(i), "argument " + std::to_string(i)); !error.empty()) {
      return error;
    }
  }
  return {};
}

int DefaultThreadCount() {
  const unsigned cores = std::thread::hardware_concurrency();  // 0 when unknown
  // An unknown count of 0 is raised to 1, and a large machine is capped at kMaxDefaultThreads.
  return std::clamp(static_cast<int>(cores), 1, kMaxDefaultThreads);
}

int UnauthenticatedBudget(const ServerConfig& config) {
  if (config.max_unauthenticated_clients > 0) return config.max_unauthenticated_clients;
  // Integer division gives 250 for 1000 clients; for 3 it gives 0, which the lower bound lifts to
  // 1.
  return std::max(1, config.max_clients / 4);
}

std::string ValidateConfig(const ServerConfig& config) {
  if (config.threads < 1 || config.threads > 256) return "threads must be 1..256";
  if (config.max_frame_bytes < 256) return "max frame bytes must be at least 256";
  // This and the next check keep the sizes in order: one frame fits the queue of one client, and
  // that queue fits the total. Otherwise a single frame of legal size could exceed a limit by
  // itself.
  if (config.max_send_queue_bytes < config.max_frame_bytes) {
    return "the send queue limit must hold at least one frame of the maximum size";
  }
  if (config.max_total_send_bytes < config.max_send_queue_bytes) {
    return "the total send limit must be at least the limit for one client";
  }
  if (config.send_buffer_bytes < 0) return "the send buffer size must not be negative";
  if (config.max_calls_per_second < 1) return "max calls per second must be at least 1";
  if (config.max_rooms_per_client < 1) return "max rooms per client must be at least 1";
  if (config.max_clients_per_address < 1) return "max clients per address must be at least 1";
  if (config.max_clients < 1) return "max clients must be at least 1";
  // Zero asks for the derived quarter. A positive number must be strictly smaller than
  // max_clients, so with 100 clients 99 passes and 100 is refused.
  if (config.max_unauthenticated_clients < 0 ||
      (config.max_unauthenticated_clients > 0 &&
       config.max_unauthenticated_clients >= config.max_clients)) {
    return "max unauthenticated clients must be below max clients (0: a quarter of them)";
  }
  if (config.max_players_per_room < 1) return "max players per room must be at least 1";
  if (config.handshake_timeout.count() < 1) return "the handshake time-out must be positive";
  if (config.idle_timeout.count() < 1) return "the idle time-out must be positive";
  if (config.max_log_lines_per_second < 0) return "max log lines per second must not be negative";
  // A server outside a cluster skips these checks, so its node fields may stay unset.
  if (config.node.clustered()) {
    if (auto error = CheckName(config.node.node_id, "node id", false); !error.empty()) return error;
    if (config.node.public_address.empty()) return "a node needs a public address (host:port)";
    if (config.node.ticket_secret.size() < kMinTicketSecretBytes) {
      return "the ticket secret must be at least " + std::to_string(kMinTicketSecretBytes) +
             " bytes";
    }
    if (config.node.ticket_lifetime.count() < 100)
      return "the ticket lifetime must be at least 100 ms";
  }
  return {};
}

}  // namespace rooms::server
