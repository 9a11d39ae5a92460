/*
 * Signs and verifies the tickets that let one node send a client on to another. Issue fills in a
 * ticket and seals it with an HMAC-SHA256 under the signer's secret; Check recomputes that MAC
 * from the ticket received, then compares its fields with what the caller expects. Nodes must
 * therefore share the secret and the byte layout.
 */
#include "rooms/server/ticket.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace rooms::server {
namespace {

// The length goes first, in four bytes, high byte first, so "ab" + "c" and "a" + "bc" sign
// differently.
void AppendField(std::string& out, const std::string& field) {
  const auto size = static_cast<std::uint32_t>(field.size());
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(size >> shift));
  out += field;
}

}  // namespace

// Wall clock, not steady: another node compares the expiry with its own time.
std::int64_t UnixMillisNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Covers every field Check relies on except the MAC itself; changing the order invalidates tickets
// already issued.
std::string TicketSigner::SignedBytes(const wire::Ticket& ticket) {
  std::string out;
  AppendField(out, ticket.node_id());
  AppendField(out, ticket.room());
  AppendField(out, std::to_string(ticket.expires_unix_ms()));
  AppendField(out, ticket.client_id());
  AppendField(out, ticket.claim());
  return out;
}

std::string TicketSigner::Mac(const wire::Ticket& ticket) const {
  const std::string data = SignedBytes(ticket);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &size);
  return std::string(reinterpret_cast<const char*>(mac), size);
}

wire::Ticket TicketSigner::Issue(const std::string& node_id, const std::string& room,
                                 const std::string& client_id, const std::string& claim,
                                 std::chrono::milliseconds lifetime) const {
  wire::Ticket ticket;
  ticket.set_node_id(node_id);
  ticket.set_room(room);
  ticket.set_expires_unix_ms(UnixMillisNow() + lifetime.count());
  ticket.set_client_id(client_id);
  ticket.set_claim(claim);
  // Must come last: the MAC covers the fields set above.
  ticket.set_mac(Mac(ticket));
  return ticket;
}

std::string TicketSigner::Check(const wire::Ticket& ticket, const std::string& node_id,
                                const std::string& room, const std::string& client_id) const {
  const std::string expected = Mac(ticket);
  // Compared in constant time, so the answer's timing tells a forger nothing.
  if (ticket.mac().size() != expected.size() ||
      CRYPTO_memcmp(ticket.mac().data(), expected.data(), expected.size()) != 0) {
    return "the ticket's signature does not match";
  }
  if (ticket.node_id() != node_id) return "the ticket is for node '" + ticket.node_id() + "'";
  // A redirect to create a room names none, so an empty room passes for whichever name the client
  // picks.
  if (!ticket.room().empty() && ticket.room() != room) {
    return "the ticket is for room '" + ticket.room() + "'";
  }
  if (ticket.client_id() != client_id) return "the ticket was issued to another client";
  // Expiry 10000 read at 10250 is 250 ms late; exactly at 10000 still passes.
  const std::int64_t late = UnixMillisNow() - ticket.expires_unix_ms();
  if (late > 0) return "the ticket expired " + std::to_string(late) + " ms ago";
  return {};
}

}  // namespace rooms::server
