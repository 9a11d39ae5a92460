#include "backend/server/tickets.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace backend::server {

namespace {

std::string Hex(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[data[i] >> 4];
    out[2 * i + 1] = kDigits[data[i] & 0xF];
  }
  return out;
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
    throw std::runtime_error("the random generator failed");
  }
  return Hex(buffer.data(), buffer.size());
}

std::string NewTicket() {
  return RandomHex(16);
}

std::string NewPlayerId() {
  return RandomHex(8);
}

std::string NewFriendCode() {
  static constexpr char kAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";  // 32 characters
  unsigned char buffer[8];
  if (RAND_bytes(buffer, sizeof buffer) != 1) {
    throw std::runtime_error("the random generator failed");
  }
  std::string code;
  for (unsigned char byte : buffer) code.push_back(kAlphabet[byte % 32]);
  return code;
}

std::string HashTicket(std::string_view ticket) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(ticket.data()), ticket.size(), digest);
  return Hex(digest, sizeof digest);
}

}  // namespace backend::server
