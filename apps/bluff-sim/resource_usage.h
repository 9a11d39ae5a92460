#pragma once
// What a run costs the machine: CPU seconds (of the process, and of the calling thread, which is
// one client's when each client has a thread of its own) and memory from /proc/self/status.
#include <optional>
#include <string_view>

namespace bluff::sim {

// Seconds of CPU (user + system) used so far.
double ProcessCpuSeconds();
double ThreadCpuSeconds();

struct MemoryStatus {
  long long rssKiB = 0;   // VmRSS: resident now
  long long peakKiB = 0;  // VmHWM: the most ever resident
};

// The two lines of a /proc/<pid>/status text; none when either is missing or malformed.
std::optional<MemoryStatus> ParseProcStatus(std::string_view text);
// This process's; none where /proc is not there.
std::optional<MemoryStatus> ReadMemoryStatus();

}  // namespace bluff::sim
