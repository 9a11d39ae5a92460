#pragma once
// The CPU time a process has used, for figures per request of a service under load.
#include <sys/types.h>

namespace bench {

struct CpuTime {
  double user = 0;
  double system = 0;
  double total() const { return user + system; }
};

// CPU seconds the process has used so far, user and system apart, all threads.
CpuTime ProcessCpuTime(pid_t pid);
// The same, user and system together.
inline double CpuSeconds(pid_t pid) {
  return ProcessCpuTime(pid).total();
}

}  // namespace bench
