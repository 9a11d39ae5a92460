/*
 * CPU time comes from getrusage and memory from the text of /proc/self/status. The two public CPU
 * functions differ only in whose usage they ask for, and reading the status file is kept apart
 * from parsing it, so the parser works on any text it is given. Failures show differently: CPU
 * time falls back to 0, memory comes back as an empty optional.
 */
#include "resource_usage.h"

#include <sys/resource.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace bluff::sim {
namespace {

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double CpuSeconds(int who) {
  rusage usage{};
  if (::getrusage(who, &usage) != 0) return 0;
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// The number of "Key:   123 kB"; none unless the line is exactly that.
std::optional<long long> KiBField(std::string_view text, std::string_view key) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Past the newline; on a last line without one this is size + 1, which ends the loop.
    at = end + 1;
    // The colon test keeps out a longer key that merely starts with this one.
    if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':') continue;
    line.remove_prefix(key.size() + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    long long value = 0;
    auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc() || value < 0) return std::nullopt;
    // from_chars stops at the first non-digit: "5120 kB" leaves " kB" and passes, "5120 MB" does
    // not.
    if (std::string_view(rest, static_cast<size_t>(line.data() + line.size() - rest)) != " kB")
      return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace

double ProcessCpuSeconds() {
  return CpuSeconds(RUSAGE_SELF);
}

double ThreadCpuSeconds() {
  return CpuSeconds(RUSAGE_THREAD);
}

std::optional<MemoryStatus> ParseProcStatus(std::string_view text) {
  const auto rss = KiBField(text, "VmRSS");
  const auto peak = KiBField(text, "VmHWM");
  if (!rss || !peak) return std::nullopt;
  return MemoryStatus{*rss, *peak};
}

std::optional<MemoryStatus> ReadMemoryStatus() {
  std::ifstream in("/proc/self/status");
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return ParseProcStatus(text.str());
}

}  // namespace bluff::sim
