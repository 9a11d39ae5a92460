/*
 * Passes clipboard and URL requests to SDL; a failed write or URL is logged, and the URL's failure
 * is also returned.
 */
#include "platform/sdl/sdl_platform_services.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace platform::sdl {

std::string SdlPlatformServices::GetClipboard() const {
  // SDL allocates this string for the caller, so it is copied and then released with SDL_free.
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string copy(text);
  SDL_free(text);
  return copy;
}

void SdlPlatformServices::SetClipboard(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0)
    spdlog::warn("platform: clipboard not set: {}", SDL_GetError());
}

bool SdlPlatformServices::OpenUrlOnPlatform(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  spdlog::warn("platform: could not open '{}': {}", url, SDL_GetError());
  return false;
}

}  // namespace platform::sdl
