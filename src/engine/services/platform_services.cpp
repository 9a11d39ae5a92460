/*
 * Holds the rules that are the same on each platform and calls virtual methods for the rest.
 * Addresses are checked and the offline setting applied here, before a subclass is asked.
 */
#include "engine/services/platform_services.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "engine/services/device_id.h"

namespace engine {

PlatformServices::PlatformServices(PlatformOptions options) : options_(std::move(options)) {}

bool PlatformServices::IsOpenableUrl(const std::string& url) {
  if (url.find_first_of(" \t\r\n") != std::string::npos) return false;
  for (std::string_view scheme : {"http://", "https://", "mailto:"})
    if (url.starts_with(scheme) && url.size() > scheme.size()) return true;
  return false;
}

bool PlatformServices::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    spdlog::warn("platform: refused to open '{}'", url);
    return false;
  }
  return OpenUrlOnPlatform(url);
}

Reachability PlatformServices::InternetReachability() const {
  if (options_.force_offline) return Reachability::NotReachable;
  return ProbeReachability();
}

const std::string& PlatformServices::DeviceUniqueId() {
  // Cached after the first success. If creation throws, device_id_ stays empty and the next call
  // tries again.
  if (!device_id_) device_id_ = LoadOrCreateDeviceId(options_.data_dir);
  return *device_id_;
}

ShareResult PlatformServices::Share(const std::string& text, const std::string& /*title*/,
                                    const std::string& subject) {
  // With subject "Hi" and text "Come" the clipboard gets "Hi", a line break and "Come".
  SetClipboard(subject.empty() ? text : subject + "\n" + text);
  return ShareResult::CopiedToClipboard;
}

PlatformServices& CurrentPlatform() {
  PlatformServices* platform = CurrentPlatformOrNull();
  if (!platform) throw std::logic_error("platform services used on a thread that has none");
  return *platform;
}

}  // namespace engine
