#pragma once
// Sample leaderboards, friends and achievement progress for the screenshot tour, in place of
// the backend.
#include <memory>

namespace bluff {

class ScreenshotSocialData {
 public:
  // Sets this thread's social sources and an achievements tracker with some progress.
  ScreenshotSocialData();
  ~ScreenshotSocialData();
  ScreenshotSocialData(const ScreenshotSocialData&) = delete;
  ScreenshotSocialData& operator=(const ScreenshotSocialData&) = delete;

 private:
  struct Sources;
  std::unique_ptr<Sources> sources_;
};

}  // namespace bluff
