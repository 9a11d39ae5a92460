#include "game/ui/ui_style.h"

#include "game/common/extension_utils.h"
#include "game/config/game_skin_data.h"

namespace bluff {

std::string AudioClipResourcePath(AudioClips clip) {
  return "FX/" + ExtensionUtils::convertToString(clip);
}

}  // namespace bluff

namespace MarloUiFramework {

int CurrentSkinIndex() {
  // GameSkins answers 0 itself while the skin cleaner is on.
  return bluff::GameSkinData::gameSkin().currentSkinIndex();
}

}  // namespace MarloUiFramework
