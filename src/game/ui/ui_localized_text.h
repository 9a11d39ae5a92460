#pragma once
// A label that shows the text of its key in the current language and follows language changes.
// The font comes from the label's UIText style; its size is the style's size in English and
// smaller in every other language. A UIText with overrideLocalization keeps its text and font
// (code sets them) but still follows the size rule. Without a styled UIText only the text is set.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/text.h"
#include "game/ui/lkeys.h"
#include "game/ui/ui_text.h"

namespace bluff {

class UILocalizedText : public engine::Behaviour {
 public:
  LKeys key = LKeys::TITLE;
  engine::Text* textLabel = nullptr;
  MarloUiFramework::UIText* uiText = nullptr;
  // Only the text follows the language; the font and size stay as code set them.
  bool textOnly = false;

  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnDestroy() override { language_changed_.Reset(); }

 private:
  engine::Subscription language_changed_;
};

// Makes a label that code placed show `key` in the current language and follow language changes,
// keeping its font and size.
void FollowLanguage(engine::Text* label, LKeys key);

}  // namespace bluff
