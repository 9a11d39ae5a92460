#include "game/ui/ui_flash_animation.h"

#include "engine/core/game_object.h"

namespace MarloUiFramework {

void UIFlashAnimation::OnEnable() {
  if (!clip) clip = GetComponent<engine::VectorAnimation>();
}

void UIFlashAnimation::Start() {
  ApplyStyle();
}

void UIFlashAnimation::UpdateUI() {
  if (MayModifyWhilePlaying()) ApplyStyle();
}

void UIFlashAnimation::ApplyStyle() {
  if (!clip) clip = GetComponent<engine::VectorAnimation>();
  const UIFlashStyleEntry* entry = style ? style->currentStyle() : nullptr;
  if (!entry || !clip) return;
  clip->clip = entry->clip;
  PlaySequence(animationKey, loop);
}

bool UIFlashAnimation::PlaySequence(const std::string& sequence, bool loop_sequence) {
  if (!clip) clip = GetComponent<engine::VectorAnimation>();
  if (!clip) return false;
  animationKey = sequence;
  return clip->Play(sequence, loop_sequence);
}

void UIFlashAnimation::OnDisable() {
  // The player can only halt where it is; showing the last frame needs a seek in the player.
  if (jumpToEndFrameOnDisable && clip) clip->Stop();
}

}  // namespace MarloUiFramework
