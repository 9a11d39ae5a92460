/*
 * Records each address passed on by OpenUrl and reports it as opened.
 */
#include "engine/services/headless_platform_services.h"

namespace engine {

bool HeadlessPlatformServices::OpenUrlOnPlatform(const std::string& url) {
  opened_urls_.push_back(url);
  return true;
}

}  // namespace engine
