#include "game/ui/ui_localized_text.h"

#include "engine/core/game_object.h"
#include "game/ui/localization.h"

namespace bluff {

void UILocalizedText::Awake() {
  language_changed_ = LocalizationService().OnLanguageChanged([this](const std::string&) {
    // A disabled label catches up when it is enabled again.
    if (isActiveAndEnabled()) Refresh();
  });
  if (!textLabel) textLabel = GetComponent<engine::Text>();
  if (!uiText) uiText = GetComponent<MarloUiFramework::UIText>();
}

void UILocalizedText::Refresh() {
  if (!textLabel) textLabel = GetComponent<engine::Text>();
  if (!textLabel) return;
  const MarloUiFramework::UITextStyleEntry* entry =
      uiText && uiText->style ? uiText->style->currentStyle() : nullptr;
  if (!uiText || !uiText->overrideLocalization) {
    textLabel->text = GetLocTxt(key);
    if (entry) textLabel->font = entry->uiFontAsset;
  }
  if (entry) textLabel->fontSize = MarloUiFramework::StyledFontSize(*entry);
}

}  // namespace bluff
