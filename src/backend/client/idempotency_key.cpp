/*
 * Draws 16 bytes from OpenSSL's random generator and writes each as two lowercase digits, high
 * half first, so 0x0A becomes 0a; a failed draw throws.
 */
#include "backend/client/idempotency_key.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace backend {

std::string NewIdempotencyKey() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("no random bytes for an idempotency key");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  key.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    key.push_back(kHex[b >> 4]);
    key.push_back(kHex[b & 0xf]);
  }
  return key;
}

}  // namespace backend
