#pragma once
// Session tickets and player ids from OpenSSL's random generator; tickets are kept only as
// their SHA-256.

#include <cstddef>
#include <string>
#include <string_view>

namespace backend::server {

// `bytes` random bytes as lowercase hexadecimal. Throws when the generator fails.
std::string RandomHex(std::size_t bytes);
// A new ticket: 128 random bits, 32 hexadecimal digits.
std::string NewTicket();
// A new public player id: 64 random bits, 16 hexadecimal digits.
std::string NewPlayerId();
// A new friend code: 8 characters of an alphabet without 0, O, 1 and I (40 random bits), easy
// to read out and to type.
std::string NewFriendCode();
// SHA-256 of the ticket's text, hexadecimal: what the database holds.
std::string HashTicket(std::string_view ticket);

}  // namespace backend::server
