#pragma once
// SDL and its companion libraries, started in the constructor and shut down in the destructor.
// Video must start (with SDL_VIDEODRIVER=offscreen it does on a machine without a display);
// audio may fail, which leaves the game silent with a logged warning.
namespace platform::sdl {

class SdlSession {
 public:
  // Throws std::runtime_error when video, fonts or images cannot start.
  explicit SdlSession(bool with_audio);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  bool audioOpen() const { return audio_open_; }

 private:
  bool audio_open_ = false;
};

}  // namespace platform::sdl
