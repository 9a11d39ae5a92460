/*
 * Checks that a device id is created once per data directory, stored in a text file there and read
 * back by later calls. The tests work in temporary directories and compare what
 * LoadOrCreateDeviceId returns with IsValidDeviceId and with the files left on disk. One test
 * forks several processes onto the same directory, because agreement on one id has to hold between
 * processes and not just within one.
 */
#include "engine/services/device_id.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "engine/services/temp_dir.h"

using engine::IsValidDeviceId;
using engine::LoadOrCreateDeviceId;
using ::testing::StartsWith;
using testsupport::ReadFile;

namespace {

// Runs LoadOrCreateDeviceId in `count` child processes started together; returns their ids.
std::vector<std::string> IdsFromChildProcesses(const std::filesystem::path& data_dir, int count) {
  // Pairs of child pid and the read end of its pipe. Results are collected in a second loop, after
  // the last fork, so that the children can overlap.
  std::vector<std::pair<pid_t, int>> children;
  for (int i = 0; i < count; ++i) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      std::string id;
      // A failure is sent as an empty id, which the caller then sees as an extra or invalid value.
      try {
        id = LoadOrCreateDeviceId(data_dir);
      } catch (...) {
      }
      // The child leaves through _exit, so it does not run the parent's remaining tests,
      // destructors or exit handlers.
      ssize_t written = ::write(fds[1], id.data(), id.size());
      ::_exit(written == static_cast<ssize_t>(id.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent's write end is closed before the next fork, so read returns 0 instead of blocking
    // when a child wrote nothing.
    children.emplace_back(pid, fds[0]);
  }
  std::vector<std::string> ids;
  for (auto [pid, fd] : children) {
    char buffer[64];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ids.emplace_back(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  }
  return ids;
}

TEST(DeviceIdTest, IsMadeOnceAndReadBackByLaterCalls) {
  testsupport::TempDir dir;
  const std::string id = LoadOrCreateDeviceId(dir / "profile");
  EXPECT_TRUE(IsValidDeviceId(id)) << id;
  EXPECT_EQ(LoadOrCreateDeviceId(dir / "profile"), id);
  EXPECT_EQ(ReadFile(dir / "profile" / "device-id"), id + "\n");
  EXPECT_NE(LoadOrCreateDeviceId(dir / "other-profile"), id);
}

TEST(DeviceIdTest, ProcessesStartingTogetherAgreeOnOneId) {
  testsupport::TempDir dir;
  const auto ids = IdsFromChildProcesses(dir.path(), 8);
  const std::set<std::string> distinct(ids.begin(), ids.end());
  ASSERT_EQ(distinct.size(), 1u);
  EXPECT_TRUE(IsValidDeviceId(*distinct.begin()));
  EXPECT_EQ(LoadOrCreateDeviceId(dir.path()), *distinct.begin());
}

TEST(DeviceIdTest, ADamagedFileIsMovedAsideAndReplaced) {
  // Rejected contents include 32 digits in upper case and a lower-case string of 31 digits, one
  // short.
  for (const char* content : {"", "not hex at all", "ABCDEF0123456789ABCDEF0123456789",
                              "0123456789abcdef0123456789abcde"}) {
    SCOPED_TRACE(content);
    testsupport::TempDir dir;
    dir.Write("device-id", content);
    const std::string id = LoadOrCreateDeviceId(dir.path());
    EXPECT_TRUE(IsValidDeviceId(id));
    auto entries = dir.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "device-id");
    EXPECT_THAT(entries[1], StartsWith("device-id.corrupt-"));
    EXPECT_EQ(ReadFile(dir / entries[1]), content);
  }
}

TEST(DeviceIdTest, AnUnwritableDataDirIsAnError) {
  testsupport::TempDir dir;
  // A regular file stands where a parent directory is needed, which stops even root.
  dir.Write("file", "x");
  EXPECT_THROW(LoadOrCreateDeviceId(dir / "file" / "profile"), std::runtime_error);
}

TEST(DeviceIdTest, NewIdsAreRandomHex) {
  std::set<std::string> ids;
  for (int i = 0; i < 100; ++i) ids.insert(engine::NewDeviceId());
  EXPECT_EQ(ids.size(), 100u);
  for (const auto& id : ids) EXPECT_TRUE(IsValidDeviceId(id)) << id;
}

}  // namespace
