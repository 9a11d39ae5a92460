#pragma once
// Maps the design canvas (referenceResolution, 1280 x 720) onto a window. Letterbox mode scales
// the canvas as large as fits and centres it, leaving bars; MatchWidthOrHeight scales by the
// window's width (0), its height (1) or a mix between (measured in log space), centring the
// canvas too, so that part of it may fall outside the window.
//
// Canvas coordinates have y growing upwards from the canvas's lower-left corner; window
// coordinates are pixels with y growing downwards from the window's top-left corner.
#include "engine/core/component.h"
#include "engine/math.h"

namespace engine {

struct CanvasScale {
  float scale = 1;  // window pixels per canvas unit
  Vec2 offset;  // window position of the canvas's top-left corner (the bar sizes, when letterboxed)
};

class CanvasScaler : public Behaviour {
 public:
  enum class ScreenMatchMode { Letterbox, MatchWidthOrHeight };

  Vec2 referenceResolution{1280, 720};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Letterbox;
  float matchWidthOrHeight = 0;

  // The mapping for a window of this size in pixels; the scaler keeps it for the conversions.
  CanvasScale ScaleFor(float windowWidth, float windowHeight);
  Vec2 CanvasToWindow(Vec2 canvas) const;
  Vec2 WindowToCanvas(Vec2 window) const;
  // Whether a window pixel shows the canvas (not a bar).
  bool ShowsCanvas(Vec2 window) const;

  const CanvasScale& current() const { return current_; }
  Vec2 windowSize() const { return window_; }

 private:
  Vec2 window_{1280, 720};
  CanvasScale current_;
};

}  // namespace engine
