#pragma once
// A styled vector-animation clip: on start the style entry gives the player its clip and the
// sequence `animationKey` (a marker name of the clip).
#include <string>

#include "engine/ui/vector_animation.h"
#include "game/ui/ui_framework.h"
#include "game/ui/ui_style.h"

namespace MarloUiFramework {

class UIFlashAnimation : public UIFramework {
 public:
  StyleRef<UIFlashStyle> style;
  engine::VectorAnimation* clip = nullptr;  // the player on the same object, found when unset
  std::string animationKey;                 // the sequence to play
  bool loop = false;
  bool jumpToEndFrameOnDisable = false;

  void UpdateUI() override;
  // Starts `sequence` on the clip; false when the player refuses (no clip, no such marker).
  bool PlaySequence(const std::string& sequence, bool loop_sequence);

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void ApplyStyle();
};

}  // namespace MarloUiFramework
