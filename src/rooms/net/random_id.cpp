#include "rooms/net/random_id.h"

#include <cstdint>
#include <random>

namespace rooms {

namespace {
// Seeded from 256 bits, so no two threads anywhere are likely to draw the same ids.
std::mt19937_64 SeededGenerator() {
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device(),
                     device(), device(), device(), device()};
  return std::mt19937_64(seed);
}
}  // namespace

std::string RandomHexId(std::size_t digits) {
  thread_local std::mt19937_64 random = SeededGenerator();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(digits);
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < digits; ++i, bits >>= 4) {
    if (i % 16 == 0) bits = random();
    out.push_back(kHex[bits & 0xf]);
  }
  return out;
}

}  // namespace rooms
