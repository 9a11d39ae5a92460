#pragma once
// Redirect tickets: what one node hands a client it sends to another node, signed with the
// secret the nodes share (HMAC-SHA256), so the other node can trust the room and the counted
// seat it names without asking anyone.

#include <chrono>
#include <cstdint>
#include <string>

#include "rooms/wire/rooms.pb.h"

namespace rooms::server {

class TicketSigner {
 public:
  // The secret is kept only here; it is never logged.
  explicit TicketSigner(std::string secret) : secret_(std::move(secret)) {}

  // A ticket for `client_id` into `room` (empty: a new room) on `node_id`, valid `lifetime`.
  wire::Ticket Issue(const std::string& node_id, const std::string& room,
                     const std::string& client_id, const std::string& claim,
                     std::chrono::milliseconds lifetime) const;
  // Empty when `ticket` was signed with the shared secret, names `node_id` and `room` (a
  // ticket for a new room has none), was issued to `client_id` and has not expired; else why not.
  std::string Check(const wire::Ticket& ticket, const std::string& node_id, const std::string& room,
                    const std::string& client_id) const;

  // The bytes the mac covers: each field as a 4-byte big-endian length and its bytes.
  static std::string SignedBytes(const wire::Ticket& ticket);

 private:
  std::string Mac(const wire::Ticket& ticket) const;

  const std::string secret_;
};

std::int64_t UnixMillisNow();

}  // namespace rooms::server
