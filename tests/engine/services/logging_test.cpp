/*
 * Checks that log lines reach a file under the data directory at the chosen level, and that
 * logging still works when that file cannot be made. InitLogging acts on spdlog's process-wide
 * default logger, so tests that call it use the fixture, which saves the logger and restores it.
 */
#include "engine/services/logging.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "engine/services/temp_dir.h"

using engine::InitLogging;
using engine::ParseLogLevel;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Puts the previous default logger back so other tests log as before.
class LoggingTest : public ::testing::Test {
 protected:
  // The destructor body runs before dir_ is destroyed, so the logger is swapped back while its
  // folder still exists.
  ~LoggingTest() override { spdlog::set_default_logger(previous_); }
  std::shared_ptr<spdlog::logger> previous_ = spdlog::default_logger();
  testsupport::TempDir dir_;
};

TEST_F(LoggingTest, WritesToAFileInTheDataDirAtTheChosenLevel) {
  auto file = InitLogging(dir_.path(), "warn");
  ASSERT_TRUE(file);
  spdlog::info("quiet line");
  spdlog::warn("loud line");
  // The file is read straight away, so buffered lines have to be written out first.
  spdlog::default_logger()->flush();
  const std::string text = testsupport::ReadFile(*file);
  EXPECT_THAT(text, HasSubstr("loud line"));
  EXPECT_THAT(text, Not(HasSubstr("quiet line")));
  EXPECT_EQ(file->parent_path().parent_path(), dir_.path());
}

TEST_F(LoggingTest, AnUnwritableDataDirFallsBackToStderr) {
  dir_.Write("file", "x");
  EXPECT_EQ(InitLogging(dir_ / "file", "info"), std::nullopt);
  spdlog::info("still logs");  // must not throw
}

TEST(LogLevelTest, NamesMapToLevels) {
  EXPECT_EQ(ParseLogLevel("warn"), spdlog::level::warn);
  EXPECT_EQ(ParseLogLevel("debug"), spdlog::level::debug);
  EXPECT_EQ(ParseLogLevel("off"), spdlog::level::off);
  EXPECT_EQ(ParseLogLevel("loud"), std::nullopt);
}

}  // namespace
