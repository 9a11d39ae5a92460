#pragma once
// SDL's input events for the engine: mouse and touch become pointer events in canvas
// coordinates (through the window's letterbox), keys become engine::Key (Escape is the back
// key), typed text goes to the focused input field. F11 and Alt+Enter toggle fullscreen here and
// are not passed on. Minimising the window (or a phone sending the app to the background) pauses
// the app for the engine's behaviours; restoring it resumes.
#include <SDL.h>

#include <map>

#include "engine/ui/event_system.h"
#include "engine/ui/input.h"

namespace platform::sdl {

class SdlWindow;

// The engine's key for an SDL key code; Key::Unknown for keys the game does not use.
engine::Key MapKey(SDL_Keycode code);

class SdlInput {
 public:
  SdlInput(SdlWindow& window, engine::EventSystem& events);

  // Handles one event; returns false for a quit request (the window closing).
  bool Handle(const SDL_Event& event);
  // Drains SDL's queue; false once a quit was asked for.
  bool Pump();
  // Text input is on only while an input field has the focus (so no on-screen keyboard or IME
  // window appears otherwise).
  void UpdateTextInput();

 private:
  engine::Vec2 ToCanvas(float window_x, float window_y) const;
  int PointerFor(SDL_FingerID finger);
  static void ReportApplicationPaused(bool paused);

  SdlWindow& window_;
  engine::EventSystem& events_;
  std::map<SDL_FingerID, int> fingers_;  // touches as pointers 1, 2, ... (0 is the mouse)
  bool text_input_ = false;
};

}  // namespace platform::sdl
