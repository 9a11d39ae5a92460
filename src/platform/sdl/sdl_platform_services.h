#pragma once
// Platform services on SDL: the system clipboard and the system browser. Reachability is
// reported as the local network: a desktop that cannot reach the services finds out when it
// connects, and the offline setting still forces NotReachable.
#include "engine/services/platform_services.h"

namespace platform::sdl {

class SdlPlatformServices : public engine::PlatformServices {
 public:
  explicit SdlPlatformServices(engine::PlatformOptions options)
      : PlatformServices(std::move(options)) {}

  std::string GetClipboard() const override;
  void SetClipboard(const std::string& text) override;

 protected:
  bool OpenUrlOnPlatform(const std::string& url) override;
  engine::Reachability ProbeReachability() const override {
    return engine::Reachability::ReachableViaLocalAreaNetwork;
  }
};

}  // namespace platform::sdl
