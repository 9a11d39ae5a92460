/*
 * Copies the current style entry's look onto a text label, with the size adapted to the language;
 * Awake, OnEnable and UpdateUI all lead to Refresh.
 */
#include "game/ui/ui_text.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "game/ui/localization.h"

namespace MarloUiFramework {

int StyledFontSize(const UITextStyleEntry& entry) {
  // Rounds to the nearest whole size: 30.6 becomes 31, where a plain cast would give 30.
  return bluff::LocalizedFontSize(static_cast<int>(std::lround(entry.fontSize)),
                                  bluff::CurrentLanguage());
}

void UIText::Awake() {
  UIFramework::Awake();
  Refresh();
}

void UIText::UpdateUI() {
  if (MayModifyWhilePlaying()) Refresh();
}

void UIText::Refresh() {
  if (!label) label = GetComponent<engine::Text>();
  const UITextStyleEntry* entry = style ? style->currentStyle() : nullptr;
  // Without an entry, the label keeps its own look.
  if (!entry || !label) return;
  label->bestFit = shrinkToFit;
  label->color = entry->normalColor;
  label->font = entry->uiFontAsset;
  label->fontStyle = entry->fontStyle;
  label->fontSize = StyledFontSize(*entry);
}

}  // namespace MarloUiFramework
