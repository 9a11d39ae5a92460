#pragma once
// The app's logs: spdlog's default logger writes to stderr and to a rotating file
// <data dir>/logs/bluff.log. Nothing secret (tickets, signing keys, passwords) is ever logged.
#include <filesystem>
#include <optional>
#include <string_view>

#include <spdlog/common.h>

namespace engine {

// A level by its name (trace, debug, info, warn, error, critical, off), or nothing.
std::optional<spdlog::level::level_enum> ParseLogLevel(std::string_view name);

// Installs the default logger. If the log file cannot be opened the logs go to stderr only,
// with a warning saying why. An unknown level name means "info". Returns the log file used.
std::optional<std::filesystem::path> InitLogging(const std::filesystem::path& data_dir,
                                                 std::string_view level);

}  // namespace engine
