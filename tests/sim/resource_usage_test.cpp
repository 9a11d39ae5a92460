#include "resource_usage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace bluff::sim {
namespace {

TEST(ParseProcStatus, ReadsResidentAndPeak) {
  const std::string text =
      "Name:\tbluff-sim\nVmPeak:\t  900000 kB\nVmHWM:\t   51234 kB\nVmRSS:\t   40960 kB\n"
      "Threads:\t12\n";
  const auto status = ParseProcStatus(text);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->rssKiB, 40960);
  EXPECT_EQ(status->peakKiB, 51234);
}

TEST(ParseProcStatus, RefusesMissingOrMalformedLines) {
  for (const char* text : {
           "VmRSS:\t 100 kB\n",                    // no peak
           "VmHWM:\t 100 kB\nVmRSS:\t lots kB\n",  // not a number
           "VmHWM:\t 100 kB\nVmRSS:\t 100 MB\n",   // not in kB
           "VmHWM:\t 100 kB\nVmRSSx:\t 100 kB\n",  // another key that starts alike
           "VmHWM:\t -5 kB\nVmRSS:\t 100 kB\n",    // negative
           "",
       })
    EXPECT_FALSE(ParseProcStatus(text)) << text;
}

TEST(ResourceUsage, ThisProcessIsMeasured) {
  const auto status = ReadMemoryStatus();
  ASSERT_TRUE(status);  // Linux: /proc is there
  EXPECT_GT(status->rssKiB, 0);
  EXPECT_GE(status->peakKiB, status->rssKiB);

  // Busy work shows up on this thread's clock and the process's (however little of the machine
  // this thread gets: it spins until its clock moves, within a generous bound).
  const double thread0 = ThreadCpuSeconds(), process0 = ProcessCpuSeconds();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  volatile unsigned sink = 0;
  while (ThreadCpuSeconds() - thread0 < 0.02 && std::chrono::steady_clock::now() < until)
    for (int i = 0; i < 100000; ++i) sink = sink + 1;
  const double thread = ThreadCpuSeconds() - thread0;
  EXPECT_GE(thread, 0.02);
  EXPECT_GE(ProcessCpuSeconds() - process0, thread - 0.01);
}

}  // namespace
}  // namespace bluff::sim
