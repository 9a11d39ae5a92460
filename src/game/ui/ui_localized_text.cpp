/*
 * Keeps a label's text, and where styled its font and size, in step with the current language.
 * Awake subscribes to language changes and finds the components; Refresh, run on enabling and on
 * each change while enabled, writes the result.
 */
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
  if (textOnly) {
    textLabel->text = GetLocTxt(key);
    return;
  }
  const MarloUiFramework::UITextStyleEntry* entry =
      uiText && uiText->style ? uiText->style->currentStyle() : nullptr;
  // Without a UIText the entry is null too, so only the text is written.
  if (!uiText || !uiText->overrideLocalization) {
    textLabel->text = GetLocTxt(key);
    if (entry) textLabel->font = entry->uiFontAsset;
  }
  if (entry) textLabel->fontSize = MarloUiFramework::StyledFontSize(*entry);
}

void FollowLanguage(engine::Text* label, LKeys key) {
  if (!label) return;
  auto* localized = label->gameObject()->AddComponent<UILocalizedText>();
  localized->key = key;
  localized->textLabel = label;
  localized->textOnly = true;
  // Written directly, since nothing here calls Refresh after the key and textOnly are set.
  label->text = GetLocTxt(key);
}

}  // namespace bluff
