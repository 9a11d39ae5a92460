#pragma once
// A styled label. The style entry sets colour, font, size and style when the label wakes and
// whenever it is enabled; in any language but English the size is LOCALIZATIONSCALEOVERRIDE
// points smaller, because translations run longer.
#include "engine/ui/text.h"
#include "game/ui/ui_framework.h"
#include "game/ui/ui_style.h"

namespace MarloUiFramework {

class UIText : public UIFramework {
 public:
  static constexpr int LOCALIZATIONSCALEOVERRIDE = 5;

  StyleRef<UITextStyle> style;
  engine::Text* label = nullptr;  // found on the object when unset
  // The label's text is set by code, not by its localisation key.
  bool overrideLocalization = false;
  // The style's size is the most the label uses: a longer text (another language) shrinks to fit
  // its box instead of spilling out of it.
  bool shrinkToFit = false;
  bool hasInspectorLocalization() const { return overrideLocalization; }

  void UpdateUI() override;
  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }
};

// The style entry's size in the current language.
int StyledFontSize(const UITextStyleEntry& entry);

}  // namespace MarloUiFramework
