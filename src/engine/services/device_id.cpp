/*
 * Keeps one id per data directory in a file, so that it survives restarts. LoadOrCreateDeviceId
 * alternates between reading a kept id and creating the file exclusively with a fresh one. A
 * process that loses the creation race goes round again and reads the winner's id, so no lock is
 * needed.
 */
#include "engine/services/device_id.h"

#include <openssl/rand.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include "engine/services/file_util.h"

namespace engine {
namespace fs = std::filesystem;

bool IsValidDeviceId(std::string_view id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string NewDeviceId() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("no random source for the device id");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    // High half first: byte 0xa7 adds 'a' and then '7', so 16 bytes give the 32 digits that
    // IsValidDeviceId asks for.
    id += kHex[b >> 4];
    id += kHex[b & 0xf];
  }
  return id;
}

namespace {

// The id kept in `file`; nothing if there is none. A damaged file is moved aside.
std::optional<std::string> ReadKeptId(const fs::path& file) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present and is moved aside
  // below instead of blocking creation under that name.
  if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
  std::string problem;
  if (auto text = ReadWholeFile(file, &problem)) {
    std::string id = *text;
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    if (IsValidDeviceId(id)) return id;
    problem = "not a device id";
  }
  auto aside = MoveAside(file);
  // While the damaged file holds the name, CreateFileExclusively could only return false, so stop
  // here and give the reason.
  if (!aside)
    throw std::runtime_error("device id file " + file.string() + " is damaged (" + problem +
                             ") and cannot be moved aside");
  spdlog::warn("device id file {} is damaged ({}); kept as {}, making a new id", file.string(),
               problem, aside->string());
  return std::nullopt;
}

}  // namespace

std::string LoadOrCreateDeviceId(const fs::path& data_dir) {
  const fs::path file = data_dir / kDeviceIdFileName;
  // A few rounds in case another process creates (or damages) the file between our steps.
  for (int round = 0; round < 3; ++round) {
    if (auto kept = ReadKeptId(file)) return *kept;
    const std::string id = NewDeviceId();
    try {
      // False means that the name was taken after the read above; this id is dropped and the next
      // round reads the file.
      if (CreateFileExclusively(file, id + "\n")) return id;
    } catch (const fs::filesystem_error& e) {
      throw std::runtime_error(std::string("cannot keep the device id: ") + e.what());
    }
  }
  throw std::runtime_error("cannot keep the device id in " + file.string());
}

}  // namespace engine
