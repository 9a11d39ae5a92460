/*
 * Copies the canvas texture back from the renderer, drops its alpha channel and writes the result
 * as a PNG, creating the parent folder if needed. Each stage that fails ends the work with a
 * message naming it.
 */
#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_window.h"

namespace platform::sdl {

bool SaveCanvasPng(SdlWindow& window, const std::filesystem::path& file, std::string* error) {
  // Always returns false, so that callers can write return fail(...); the message is dropped when
  // error is null.
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  SDL_Renderer* r = window.renderer();
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  // Reading the canvas texture instead of the window leaves out bars and window scaling.
  SDL_SetRenderTarget(r, window.canvasTexture());
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, window.canvasWidth(), window.canvasHeight(),
                                                    32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return fail(std::string("no surface: ") + SDL_GetError());
  const int read =
      SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
  SDL_SetRenderTarget(r, previous);
  if (read != 0) return fail(std::string("pixels not read: ") + SDL_GetError());
  // The canvas is opaque; a PNG without stray alpha shows the same in every viewer.
  SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
  SurfacePtr opaque(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB24, 0));
  if (!opaque) return fail(std::string("no conversion: ") + SDL_GetError());
  std::error_code ec;
  // The error code overload does not throw; if the folder could not be made, saving the file
  // reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (IMG_SavePNG(opaque.get(), file.string().c_str()) != 0)
    return fail("cannot write " + file.string() + ": " + IMG_GetError());
  return true;
}

}  // namespace platform::sdl
