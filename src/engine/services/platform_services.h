#pragma once
// What the game asks of the device: clipboard, opening addresses, internet reachability, app
// identity, the device id, sharing, frame-rate and screen-sleep settings. The shared rules live
// here; a platform (SDL, headless) supplies the clipboard, the browser and the network probe.
// Each game thread has a current instance (CurrentPlatform()).
#include <filesystem>
#include <optional>
#include <string>

#include "engine/services/thread_current.h"

namespace engine {

enum class Reachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

enum class ShareResult {
  SharedBySystem,     // a system share sheet took the text
  CopiedToClipboard,  // desktop: the text is on the clipboard; the UI says so
  Failed,
};

struct PlatformOptions {
  std::filesystem::path data_dir;  // where the device id is kept
  bool force_offline = false;      // the "offline" setting: reachability is always NotReachable
  std::string app_version = "0.1.0";
  std::string app_identifier = "org.bluff.game";
};

class PlatformServices {
 public:
  explicit PlatformServices(PlatformOptions options);
  virtual ~PlatformServices() = default;
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  virtual std::string GetClipboard() const = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  // Opens an address in the system browser or store. Only http, https and mailto addresses are
  // passed on; returns whether the platform accepted it.
  bool OpenUrl(const std::string& url);

  Reachability InternetReachability() const;
  bool forceOffline() const { return options_.force_offline; }
  void SetForceOffline(bool offline) { options_.force_offline = offline; }

  const std::string& appVersion() const { return options_.app_version; }
  const std::string& appIdentifier() const { return options_.app_identifier; }
  // Made once and kept in the data dir; the same in every later call and process.
  // Throws std::runtime_error if it cannot be kept.
  const std::string& DeviceUniqueId();

  // Shares a text. The desktop has no share sheet: the text (and subject, if any, on the line
  // before it) goes to the clipboard.
  virtual ShareResult Share(const std::string& text, const std::string& title,
                            const std::string& subject);

  // Recorded for the platform's frame loop and power settings. -1 frame rate means "platform
  // default".
  void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }
  int targetFrameRate() const { return target_frame_rate_; }
  void SetScreenSleep(bool allowed) { screen_sleep_allowed_ = allowed; }
  bool screenSleepAllowed() const { return screen_sleep_allowed_; }

  static bool IsOpenableUrl(const std::string& url);

 protected:
  virtual bool OpenUrlOnPlatform(const std::string& url) = 0;
  virtual Reachability ProbeReachability() const = 0;

 private:
  PlatformOptions options_;
  std::optional<std::string> device_id_;
  int target_frame_rate_ = -1;
  bool screen_sleep_allowed_ = true;
};

inline PlatformServices* CurrentPlatformOrNull() {
  return ThreadCurrent<PlatformServices>::Get();
}
inline void SetCurrentPlatform(PlatformServices* platform) {
  ThreadCurrent<PlatformServices>::Set(platform);
}
// The current thread's platform services; throws std::logic_error if none was set.
PlatformServices& CurrentPlatform();
using ScopedPlatform = ScopedCurrent<PlatformServices>;

}  // namespace engine
