#pragma once
// A random table's lobby listing as the tests of the lobbies use it.

#include <string>

#include "rooms/server/lobby.h"

namespace rooms::testing {

inline server::RoomListing TableListing(const std::string& name, int seats, int players = 1) {
  server::RoomListing listing;
  listing.name = name;
  listing.max_players = seats;
  listing.player_count = players;
  listing.published["MaxPlayers"] = seats;
  return listing;
}

}  // namespace rooms::testing
