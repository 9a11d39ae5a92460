// Redirect tickets: the mac covers exactly the bytes docs/PROTOCOL.md gives (checked against
// an HMAC-SHA256 computed elsewhere), and changing any field voids it.
#include <gtest/gtest.h>

#include "rooms/server/ticket.h"

namespace rooms::server {
namespace {

// The mac in DocumentedTicket belongs to this key, so changing the key means computing that mac
// anew.
constexpr const char* kSecret = "shared-secret-of-the-nodes";

// Reads two digits per byte: "0aff" gives the bytes 0x0a and 0xff. The condition i + 1 < size
// drops an odd digit at the end.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// Expires on 2100-01-01; the mac was computed with Python's hmac over the documented bytes.
wire::Ticket DocumentedTicket() {
  wire::Ticket ticket;
  ticket.set_node_id("node1");
  ticket.set_room("4321");
  ticket.set_expires_unix_ms(4102444800000);
  ticket.set_client_id("client-7");
  ticket.set_claim("claim-x");
  ticket.set_mac(FromHex("e24596628b53bcda6fc721a8f27ff2ffcddad2d5248fed2bf6f094cd715cec1d"));
  return ticket;
}

// Check returns an empty text for a ticket it accepts and the reason for one it refuses.
TEST(Ticket, TheMacIsHmacSha256OverTheDocumentedBytes) {
  const TicketSigner signer(kSecret);
  EXPECT_EQ(signer.Check(DocumentedTicket(), "node1", "4321", "client-7"), "");
}

// Each change is made to a fresh ticket, so they don't add up. The node, room and client to check
// against are read from the changed ticket itself; they agree with it, which leaves the signature
// as the reason for the refusal.
TEST(Ticket, ChangingAnySignedFieldVoidsIt) {
  const TicketSigner signer(kSecret);
  // The lambdas capture nothing, which lets them convert to plain function pointers. "mac" flips
  // the lowest bit of the last byte and keeps the length; "short mac" leaves 31 of the 32 bytes.
  const std::vector<std::pair<const char*, void (*)(wire::Ticket&)>> changes = {
      {"node", [](wire::Ticket& t) { t.set_node_id("node2"); }},
      {"room", [](wire::Ticket& t) { t.set_room("4322"); }},
      {"expiry", [](wire::Ticket& t) { t.set_expires_unix_ms(t.expires_unix_ms() + 1); }},
      {"client", [](wire::Ticket& t) { t.set_client_id("client-8"); }},
      {"claim", [](wire::Ticket& t) { t.set_claim("claim-y"); }},
      {"mac", [](wire::Ticket& t) { t.mutable_mac()->back() ^= 1; }},
      {"short mac", [](wire::Ticket& t) { t.mutable_mac()->pop_back(); }},
  };
  for (const auto& [what, change] : changes) {
    wire::Ticket ticket = DocumentedTicket();
    change(ticket);
    EXPECT_EQ(signer.Check(ticket, ticket.node_id(), ticket.room(), ticket.client_id()),
              "the ticket's signature does not match")
        << what;
  }
}

// Starts from a ticket that passes and then varies one thing per line: node, room, client, signing
// key.
TEST(Ticket, AGoodTicketIsOnlyGoodWhereAndForWhomItWasIssued) {
  const TicketSigner signer(kSecret);
  const auto ticket = signer.Issue("node1", "4321", "client-7", "", std::chrono::seconds(10));
  EXPECT_EQ(signer.Check(ticket, "node1", "4321", "client-7"), "");
  EXPECT_NE(signer.Check(ticket, "node2", "4321", "client-7"), "");
  EXPECT_NE(signer.Check(ticket, "node1", "1234", "client-7"), "");
  EXPECT_NE(signer.Check(ticket, "node1", "4321", "client-8"), "");
  EXPECT_NE(TicketSigner("another-secret-entirely").Check(ticket, "node1", "4321", "client-7"), "");
  // A negative lifetime puts the expiry 1 ms in the past, so the test need not wait for a ticket
  // to run out.
  const auto stale = signer.Issue("node1", "4321", "client-7", "", -std::chrono::milliseconds(1));
  EXPECT_NE(signer.Check(stale, "node1", "4321", "client-7").find("expired"), std::string::npos);
  // A ticket for a new room names none and is good for whatever room the client creates.
  const auto create = signer.Issue("node1", "", "client-7", "", std::chrono::seconds(10));
  EXPECT_EQ(signer.Check(create, "node1", "5555", "client-7"), "");
}

}  // namespace
}  // namespace rooms::server
