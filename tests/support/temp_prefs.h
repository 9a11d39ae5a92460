#pragma once
// A prefs store in a temporary folder of its own, current on this thread for the fixture's life,
// removed afterwards. Declare it before anything that may save preferences while it goes away.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/services/player_prefs.h"
#include "engine/services/prefs_store.h"

namespace testsupport {

class TempPrefs {
 public:
  // The folder is named after `prefix`, the run's random seed and the test, so parallel tests and
  // runs never share one.
  explicit TempPrefs(const std::string& prefix)
      : dir_(std::filesystem::temp_directory_path() /
             (prefix + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        prefs_(dir_ / "prefs.json"),
        scoped_(&prefs_) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TempPrefs() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TempPrefs(const TempPrefs&) = delete;
  TempPrefs& operator=(const TempPrefs&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  engine::PrefsStore& store() { return prefs_; }

 private:
  std::filesystem::path dir_;
  engine::PrefsStore prefs_;
  engine::ScopedPrefsStore scoped_;
};

}  // namespace testsupport
