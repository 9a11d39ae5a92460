#pragma once
// Platform services for tests, simulators and bots: an in-memory clipboard, opened addresses
// recorded instead of opened, and a reachability that the caller sets.
#include <string>
#include <vector>

#include "engine/services/platform_services.h"

namespace engine {

class HeadlessPlatformServices : public PlatformServices {
 public:
  explicit HeadlessPlatformServices(PlatformOptions options)
      : PlatformServices(std::move(options)) {}

  std::string GetClipboard() const override { return clipboard_; }
  void SetClipboard(const std::string& text) override { clipboard_ = text; }

  void SetReachability(Reachability reachability) { reachability_ = reachability; }
  const std::vector<std::string>& openedUrls() const { return opened_urls_; }

 protected:
  bool OpenUrlOnPlatform(const std::string& url) override;
  Reachability ProbeReachability() const override { return reachability_; }

 private:
  std::string clipboard_;
  std::vector<std::string> opened_urls_;
  Reachability reachability_ = Reachability::ReachableViaLocalAreaNetwork;
};

}  // namespace engine
