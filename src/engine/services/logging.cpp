/*
 * Builds the process-wide spdlog logger from a stderr sink and, if it can be opened, a rotating
 * file sink. A failure to open the file is remembered and logged only once the new logger is in
 * place.
 */
#include "engine/services/logging.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr size_t kLogFileBytes = 5 * 1024 * 1024;
// Rotated files kept besides the current one, so the logs take up to about 20 MiB.
constexpr size_t kLogFilesKept = 3;
}  // namespace

std::optional<spdlog::level::level_enum> ParseLogLevel(std::string_view name) {
  using spdlog::level::level_enum;
  for (int i = 0; i < spdlog::level::n_levels; ++i) {
    auto level = static_cast<level_enum>(i);
    if (spdlog::level::to_string_view(level) == name) return level;
  }
  // spdlog's own name for this level is "warning" by default, so the short form is matched
  // separately.
  if (name == "warn") return spdlog::level::warn;
  return std::nullopt;
}

std::optional<fs::path> InitLogging(const fs::path& data_dir, std::string_view level) {
  std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
  const fs::path file = data_dir / "logs" / "bluff.log";
  std::optional<fs::path> used;
  std::string file_problem;
  try {
    fs::create_directories(file.parent_path());
    // If the sink's constructor throws, nothing is added and used stays empty, leaving stderr as
    // the only sink.
    sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
        file.string(), kLogFileBytes, kLogFilesKept));
    used = file;
  } catch (const std::exception& e) {
    file_problem = e.what();
  }
  auto logger = std::make_shared<spdlog::logger>("bluff", sinks.begin(), sinks.end());
  logger->set_level(ParseLogLevel(level).value_or(spdlog::level::info));
  // Warnings and worse are flushed at once, so they are not left in a buffer if the process
  // crashes.
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
  if (!used)
    spdlog::warn("logs go to stderr only: cannot open {}: {}", file.string(), file_problem);
  return used;
}

}  // namespace engine
