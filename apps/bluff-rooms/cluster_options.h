#pragma once
// The flags that make bluff-rooms one node of several over a shared room directory (Redis),
// and what they turn into: the node part of the server configuration and the directory.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <string>

#include "rooms/directory/redis_lobby.h"
#include "rooms/server/server_config.h"

namespace bluff_rooms {

struct ClusterOptions {
  std::string directory;  // redis://HOST:PORT; empty: a lone server with its in-memory lobby
  std::string node_id;
  std::string public_address;
  std::string ticket_secret_file;
  int heartbeat_ms = 3000;
  int ticket_ttl_ms = 10000;

  void AddTo(CLI::App& app);
  // Fills `config.node` and connects `directory`; an error message when that fails.
  std::string Apply(rooms::server::ServerConfig& config,
                    std::unique_ptr<rooms::directory::RedisLobby>& lobby);
  // The public address with the bound port where it was given as 0 or left out.
  std::string PublicAddress(std::uint16_t bound_port) const;
};

}  // namespace bluff_rooms
