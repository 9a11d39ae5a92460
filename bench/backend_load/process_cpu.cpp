/*
 * Reads a process's accumulated CPU time from its Linux /proc stat line and converts clock ticks
 * to seconds.
 */
#include "process_cpu.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace bench {

CpuTime ProcessCpuTime(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name may itself contain spaces or parentheses, so splitting starts after the last
  // ')', at field 3.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  CpuTime ticks;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) ticks.user = std::stod(field);
    if (i == 15) ticks.system = std::stod(field);
  }
  const auto per_second = static_cast<double>(sysconf(_SC_CLK_TCK));
  return {ticks.user / per_second, ticks.system / per_second};
}

}  // namespace bench
