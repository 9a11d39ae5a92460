#pragma once
// A label that shows the text of its key in the current language and follows language changes.
// The font comes from the label's UIText style; its size is the style's size in English and
// smaller in every other language. A UIText with overrideLocalization keeps its text and font
// (code sets them) but still follows the size rule. Without a styled UIText only the text is set.
#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "game/ui/lkeys.h"
#include "game/ui/ui_text.h"
#include "engine/core/event.h"

namespace bluff {

class UILocalizedText : public engine::Behaviour {
 public:
  LKeys key = LKeys::TITLE;
  engine::Text* textLabel = nullptr;
  MarloUiFramework::UIText* uiText = nullptr;

  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnDestroy() override { language_changed_.Reset(); }

 private:
  engine::Subscription language_changed_;
};

}  // namespace bluff
