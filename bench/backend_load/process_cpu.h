#pragma once
// The CPU time a process has used, for figures per request of a service under load.
#include <sys/types.h>

namespace bench {

// CPU seconds the process has used so far, user and system, all threads.
double CpuSeconds(pid_t pid);

}  // namespace bench
