#include "backend/server/tickets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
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

// Bytes from OpenSSL's generator, drawn a block at a time per thread: one RAND_bytes call costs
// as much as a whole login otherwise (it checks for a fork and locks on every call). A byte is
// handed out once and wiped as it goes.
class RandomPool {
 public:
  RandomPool() = default;
  RandomPool(const RandomPool&) = delete;
  RandomPool& operator=(const RandomPool&) = delete;
  ~RandomPool() { OPENSSL_cleanse(block_.data(), block_.size()); }

  void Fill(unsigned char* out, std::size_t size) {
    while (size > 0) {
      if (used_ == block_.size()) Refill();
      const auto take = std::min(size, block_.size() - used_);
      std::copy_n(block_.data() + used_, take, out);
      OPENSSL_cleanse(block_.data() + used_, take);
      used_ += take;
      out += take;
      size -= take;
    }
  }

 private:
  void Refill() {
    if (RAND_bytes(block_.data(), static_cast<int>(block_.size())) != 1) {
      throw std::runtime_error("the random generator failed");
    }
    used_ = 0;
  }

  std::array<unsigned char, 1024> block_{};
  std::size_t used_ = block_.size();
};

void RandomBytes(unsigned char* out, std::size_t size) {
  thread_local RandomPool pool;
  pool.Fill(out, size);
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  RandomBytes(buffer.data(), buffer.size());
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
  RandomBytes(buffer, sizeof buffer);
  std::string code;
  for (unsigned char byte : buffer) code.push_back(kAlphabet[byte % 32]);
  return code;
}

std::string HashTicket(std::string_view ticket) {
  // Looked up once: finding the algorithm is most of the one-shot SHA256()'s cost per call.
  static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!sha256 || EVP_Digest(ticket.data(), ticket.size(), digest, &size, sha256, nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
  return Hex(digest, size);
}

}  // namespace backend::server
