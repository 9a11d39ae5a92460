#pragma once
// Styles that switch the look of the whole UI at once. A style asset holds one entry per skin;
// a widget uses the entry at the current skin index, and stays as the scene made it when the
// asset has no entry for that skin.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui/text.h"
#include "game/ui/audio_clips.h"

namespace MarloUiFramework {

// 0 while Game::useGameSkinCleaner is set, else the configuration's current skin index.
int CurrentSkinIndex();

// Common base of the style assets.
class UIStyle {
 public:
  virtual ~UIStyle() = default;
};

template <class Entry>
class UIStyleAsset : public UIStyle {
 public:
  using EntryType = Entry;

  std::vector<Entry> styles{Entry{}};  // a new asset holds one entry

  const std::vector<Entry>& allStyles() const { return styles; }
  void SetAllStyles(std::vector<Entry> entries) { styles = std::move(entries); }

  // The entry of the current skin, or null when the asset has none for it.
  const Entry* currentStyle() const {
    const int index = CurrentSkinIndex();
    if (index < 0 || static_cast<size_t>(index) >= styles.size()) return nullptr;
    return &styles[static_cast<size_t>(index)];
  }
};

struct UIButtonStyleEntry {
  std::string sprite;
  engine::Color normalColor = engine::Color::White();
  engine::Color disabledColor{0.6f, 0.6f, 0.6f, 1};
  engine::Color pressedColor{0.85f, 0.85f, 0.85f, 1};
  float buttonHeight = 80;
  float verticalPivot = 0.5f;
  bluff::AudioClips buttonTapAudioClip = bluff::AudioClips::ButtonTap;
};

struct UIImageStyleEntry {
  std::string sprite;
  engine::Color normalColor = engine::Color::White();
};

struct UISpriteRendererStyleEntry {
  std::string sprite;
  engine::Color normalColor = engine::Color::White();
};

struct UITextStyleEntry {
  engine::Color normalColor = engine::Color::White();
  std::string uiFontAsset = "Fonts/DejaVuSans";
  float fontSize = 24;
  engine::FontStyle fontStyle = engine::FontStyle::Normal;
};

struct UIFlashStyleEntry {
  std::string clip;  // a vector-animation clip by resource path, e.g. "Animations/win"
};

using UIButtonStyle = UIStyleAsset<UIButtonStyleEntry>;
using UIImageStyle = UIStyleAsset<UIImageStyleEntry>;
using UISpriteRendererStyle = UIStyleAsset<UISpriteRendererStyleEntry>;
using UITextStyle = UIStyleAsset<UITextStyleEntry>;
using UIFlashStyle = UIStyleAsset<UIFlashStyleEntry>;

// A widget's style: shared, because many widgets use one asset.
template <class Asset>
using StyleRef = std::shared_ptr<const Asset>;

}  // namespace MarloUiFramework
