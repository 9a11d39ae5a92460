#pragma once
// Chooses the canvas's reference height from the shape of the screen: the aspect ratio
// (width / height) of the camera that draws the UI, cut (not rounded) to two decimals, picks one
// of five scene-set heights. The reference width stays.
#include "engine/core/component.h"
#include "engine/ui/canvas_scaler.h"

namespace bluff {

// The camera that draws the UI, as far as scaling needs it: its aspect ratio, kept up to date by
// the platform from the window.
class UICamera : public engine::Behaviour {
 public:
  float aspect = 16.f / 9.f;
};

class UIRootScaler : public engine::Behaviour {
 public:
  enum class AspectClass {
    Eighteen_X_Nine,
    Sixteen_X_Nine,
    Sixteen_X_Ten,
    Four_X_Three,
    Three_X_Two
  };

  UICamera* uiCam = nullptr;
  int Eighteen_X_Nine = 720;
  int Sixteen_X_Nine = 720;
  int Sixteen_X_Ten = 800;
  int Four_X_Three = 960;
  int Three_X_Two = 853;
  engine::CanvasScaler* canvasScaler = nullptr;  // found on the object when unset

  // The class of a truncated aspect ratio.
  static AspectClass Classify(float aspect);
  int ReferenceHeightFor(float aspect) const;
  // Applies the camera's aspect to the scaler; nothing without a camera.
  void Apply();

 protected:
  void OnEnable() override { Apply(); }
};

}  // namespace bluff
