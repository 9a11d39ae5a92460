/*
 * Maps the camera's aspect ratio to a class and the class to a reference height, which Apply
 * writes into the canvas scaler. Apply runs on enabling, so an aspect that changes later takes
 * effect only when Apply is called again.
 */
#include "game/ui/ui_root_scaler.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "game/common/extension_utils.h"

namespace bluff {

UIRootScaler::AspectClass UIRootScaler::Classify(float aspect) {
  // Hundredths of the truncated ratio; the decimal truncation avoids 0.56 reading as 0.55.
  const int hundredths =
      static_cast<int>(std::lround(ExtensionUtils::TruncateDecimal(aspect, 2) * 100.f));
  // A 9:16 ratio of 0.5625 is cut to 0.56 and arrives as 56; 10:16 gives 62 and 2:3 gives 66.
  // Values without a case, such as 177 for the camera's initial 16:9, take the default.
  switch (hundredths) {
    case 48:
    case 49:
    case 50:
    case 51:  // between 18.5:9 and 17.5:9, as tall as the others of the group
    case 52:
      return AspectClass::Eighteen_X_Nine;
    case 56:
      return AspectClass::Sixteen_X_Nine;
    case 62:
    case 63:
      return AspectClass::Sixteen_X_Ten;
    case 66:
      return AspectClass::Three_X_Two;
    case 75:
      return AspectClass::Four_X_Three;
    default:
      return AspectClass::Sixteen_X_Nine;
  }
}

int UIRootScaler::ReferenceHeightFor(float aspect) const {
  switch (Classify(aspect)) {
    case AspectClass::Eighteen_X_Nine:
      return Eighteen_X_Nine;
    case AspectClass::Sixteen_X_Ten:
      return Sixteen_X_Ten;
    case AspectClass::Four_X_Three:
      return Four_X_Three;
    case AspectClass::Three_X_Two:
      return Three_X_Two;
    case AspectClass::Sixteen_X_Nine:
      break;
  }
  // Reached by Sixteen_X_Nine. The names returned here are the int fields; the scoped enumerators
  // of the same names need their AspectClass prefix.
  return Sixteen_X_Nine;
}

void UIRootScaler::Apply() {
  if (!canvasScaler) canvasScaler = GetComponent<engine::CanvasScaler>();
  if (!uiCam || !canvasScaler) return;
  canvasScaler->referenceResolution.y = static_cast<float>(ReferenceHeightFor(uiCam->aspect));
}

}  // namespace bluff
