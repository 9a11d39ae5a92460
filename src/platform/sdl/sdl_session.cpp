/*
 * Starts video, fonts and images, then audio if asked for. The first three throw on failure; audio
 * only logs, and audio_open_ turns true after its last step.
 */
#include "platform/sdl/sdl_session.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <stdexcept>
#include <string>

namespace platform::sdl {

namespace {

[[noreturn]] void Fail(const char* what, const char* why) {
  throw std::runtime_error(std::string(what) + ": " + why);
}

// At most this many effects sound at once.
constexpr int kEffectChannels = 16;

}  // namespace

SdlSession::SdlSession(bool with_audio) {
  // Keep the desktop compositor running; a card game has no reason to turn it off.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    Fail("SDL video (without a display, set SDL_VIDEODRIVER=offscreen)", SDL_GetError());
  // A throwing constructor gets no destructor call, so each failure from here on shuts down what
  // was started before it.
  if (TTF_Init() != 0) {
    SDL_Quit();
    Fail("SDL_ttf", TTF_GetError());
  }
  const int image_flags = IMG_INIT_PNG | IMG_INIT_JPG;
  // PNG is required; missing JPG support is tolerated.
  if ((IMG_Init(image_flags) & IMG_INIT_PNG) == 0) {
    TTF_Quit();
    SDL_Quit();
    Fail("SDL_image", IMG_GetError());
  }
  if (!with_audio) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("audio: SDL audio did not start ({}); the game is silent", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  // 1024 sample frames at 44100 Hz make a buffer of about 23 ms.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    spdlog::warn("audio: no audio device ({}); the game is silent", Mix_GetError());
    return;
  }
  Mix_AllocateChannels(kEffectChannels);
  audio_open_ = true;
}

SdlSession::~SdlSession() {
  if (audio_open_) Mix_CloseAudio();
  Mix_Quit();
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
}

}  // namespace platform::sdl
