#pragma once
// The device's unique id: 128 random bits as 32 lowercase hex digits, made the first time it is
// asked for and kept in <data dir>/device-id. Every later call, in this or another process, reads
// the same value; if two processes start at once, one id wins and both see it.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

inline constexpr const char* kDeviceIdFileName = "device-id";

bool IsValidDeviceId(std::string_view id);
// 32 lowercase hex digits from the system's cryptographic random source.
std::string NewDeviceId();
// Reads the id kept in the data dir, making it first if needed. A damaged file is moved aside
// (logged) and a new id is made. Throws std::runtime_error if the data dir cannot be written.
std::string LoadOrCreateDeviceId(const std::filesystem::path& data_dir);

}  // namespace engine
