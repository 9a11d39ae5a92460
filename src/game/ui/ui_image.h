#pragma once
// Styled pictures: on start the style entry sets the picture (unless overrideSprite keeps the
// image's own) and the colour. UISpriteRenderer is the same for sprites placed in the world
// layer; on this engine those are images too.
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/ui/ui_framework.h"
#include "game/ui/ui_style.h"

namespace MarloUiFramework {

template <class Style>
class StyledImageOf : public UIFramework {
 public:
  StyleRef<Style> style;
  bool overrideSprite = false;
  engine::Image* sprite = nullptr;  // found on the object when unset

  void UpdateUI() override {
    if (MayModifyWhilePlaying()) Refresh();
  }
  void Refresh() {
    if (!sprite) sprite = GetComponent<engine::Image>();
    const auto* entry = style ? style->currentStyle() : nullptr;
    if (!entry || !sprite) return;
    if (!overrideSprite) sprite->sprite = entry->sprite;
    sprite->color = entry->normalColor;
  }

 protected:
  void Start() override { Refresh(); }
};

class UIImage : public StyledImageOf<UIImageStyle> {};
class UISpriteRenderer : public StyledImageOf<UISpriteRendererStyle> {};

}  // namespace MarloUiFramework
