/*
 * Declares the clustering flags and turns their values into node settings and a Redis-backed
 * lobby. AddTo() binds the flags to the fields, Apply() checks them after the parse and connects,
 * and PublicAddress() completes the address once the port is bound. Errors are returned as text,
 * with an empty string for success. Without --directory the configuration and the lobby stay as
 * they were.
 */
#include "cluster_options.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bluff_rooms {
namespace {

constexpr const char* kSecretVariable = "BLUFF_ROOMS_TICKET_SECRET";

// The secret from its file, or else from the environment; never from a flag (other users see
// a process's command line) and never in a log line.
std::string ReadSecret(const std::string& file, std::string& error) {
  // A named file that cannot be read is an error and does not fall back to the environment, so a
  // mistyped path cannot bring in another secret unnoticed.
  if (!file.empty()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      error = "cannot read the ticket secret file '" + file + "'";
      return {};
    }
    std::stringstream content;
    content << in.rdbuf();
    // Editors and echo end a file with a newline. It is dropped below so that a node reading the
    // file and one using the environment variable hold the same bytes.
    std::string secret = content.str();
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    return secret;
  }
  const char* value = std::getenv(kSecretVariable);
  // An unset variable gives an empty secret, which Apply() refuses as too short.
  return value ? value : "";
}

// HOST:PORT or HOST (the port then is the one bound); the host without blanks or controls.
bool ValidPublicAddress(const std::string& address) {
  const auto colon = address.rfind(':');
  // Without a colon `colon` is npos, and substr then takes the whole address as the host.
  const std::string host = address.substr(0, colon);
  if (host.empty() || host.size() > 253) return false;
  for (const char c : host) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and wrongly
    // count as controls.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  }
  if (colon == std::string::npos) return true;
  const std::string port = address.substr(colon + 1);
  // At most five characters, all digits by the loop below, so std::stoi can neither throw nor
  // overflow: "99999" is the largest it sees, and the last test refuses it.
  if (port.empty() || port.size() > 5) return false;
  for (const char c : port) {
    if (c < '0' || c > '9') return false;
  }
  return std::stoi(port) <= 65535;
}

}  // namespace

void ClusterOptions::AddTo(CLI::App& app) {
  app.add_option("--directory", directory,
                 "Room directory shared by several nodes, redis://HOST:PORT; without it this "
                 "server is alone with an in-memory lobby")
      ->envname("BLUFF_ROOMS_DIRECTORY");
  app.add_option("--node-id", node_id, "This node's name in the directory (needs --directory)")
      ->envname("BLUFF_ROOMS_NODE_ID");
  app.add_option("--public-address", public_address,
                 "HOST:PORT where clients reach this node, for redirects (port 0 or none: the "
                 "bound port)")
      ->envname("BLUFF_ROOMS_PUBLIC_ADDRESS");
  app.add_option("--ticket-secret-file", ticket_secret_file,
                 std::string("File holding the secret every node shares to sign redirect "
                             "tickets (at least 16 bytes); else the environment variable ") +
                     kSecretVariable)
      ->envname("BLUFF_ROOMS_TICKET_SECRET_FILE");
  // With the default of 3000 the key is refreshed every 1000 ms, so one late refresh does not yet
  // make the node look dead.
  app.add_option("--heartbeat-ms", heartbeat_ms,
                 "Life of the node's heartbeat key, refreshed every third of it; a node silent "
                 "this long is dead and its rooms leave the directory")
      ->envname("BLUFF_ROOMS_HEARTBEAT_MS")
      ->check(CLI::Range(300, 600000));
  app.add_option("--ticket-ttl-ms", ticket_ttl_ms,
                 "How long a redirect ticket, and the seat counted for it, stays good")
      ->envname("BLUFF_ROOMS_TICKET_TTL_MS")
      ->check(CLI::Range(100, 600000));
}

// `config.node` is filled in step by step, so after an error it may be half set and should not be
// used. `lobby` is assigned only when everything has succeeded.
std::string ClusterOptions::Apply(rooms::server::ServerConfig& config,
                                  std::unique_ptr<rooms::directory::RedisLobby>& lobby) {
  if (directory.empty()) {
    // Refused rather than ignored, so an operator who forgot --directory does not end up with a
    // lone server by mistake.
    if (!node_id.empty() || !public_address.empty()) {
      return "--node-id and --public-address need --directory";
    }
    return {};
  }
  std::string error;
  const auto redis = rooms::directory::ParseRedisUrl(directory, error);
  if (!redis) return "--directory: " + error;
  if (node_id.empty()) return "--directory needs --node-id";
  if (public_address.empty()) return "--directory needs --public-address HOST:PORT";
  config.node.node_id = node_id;
  config.node.public_address = public_address;
  config.node.ticket_lifetime = std::chrono::milliseconds(ticket_ttl_ms);
  config.node.ticket_secret = ReadSecret(ticket_secret_file, error);
  // Tested before the length, because a failed read also gives an empty secret and would be
  // reported as one that is too short.
  if (!error.empty()) return error;
  if (config.node.ticket_secret.size() < rooms::server::kMinTicketSecretBytes) {
    return std::string("a node needs the ticket secret every node shares, at least ") +
           std::to_string(rooms::server::kMinTicketSecretBytes) +
           " bytes, in --ticket-secret-file or " + kSecretVariable;
  }
  if (!ValidPublicAddress(public_address)) {
    return "--public-address '" + public_address + "' is not HOST:PORT (port 0..65535)";
  }
  // Before the directory is touched: the node id goes into its keys.
  if (auto problem = rooms::server::ValidateConfig(config); !problem.empty()) {
    return "invalid configuration: " + problem;
  }
  rooms::directory::DirectorySettings settings;
  settings.redis = *redis;
  settings.node_id = node_id;
  settings.heartbeat_ttl = std::chrono::milliseconds(heartbeat_ms);
  // The same life as the ticket's, so the seat counted for a redirected player is held as long as
  // the ticket can be used.
  settings.claim_ttl = config.node.ticket_lifetime;
  try {
    // The constructor may throw; its message then becomes the returned error and `lobby` keeps its
    // old value.
    lobby = std::make_unique<rooms::directory::RedisLobby>(settings);
  } catch (const std::exception& failure) {
    return failure.what();
  }
  return {};
}

// Can be called only once the port is bound. With bound port 7000, "host:0" and plain "host" both
// give "host:7000", while "host:8000" stays as it is, for a node reached through a forwarded port.
std::string ClusterOptions::PublicAddress(std::uint16_t bound_port) const {
  const auto colon = public_address.rfind(':');
  const std::string host =
      colon == std::string::npos ? public_address : public_address.substr(0, colon);
  const std::string port = colon == std::string::npos ? "0" : public_address.substr(colon + 1);
  return host + ":" + (port == "0" ? std::to_string(bound_port) : port);
}

}  // namespace bluff_rooms
