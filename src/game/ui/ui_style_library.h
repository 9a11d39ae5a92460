#pragma once
// The game's style assets, by name, read from a JSON document (assets/ui_styles/styles.json):
//
//   { "buttons": { "green": [ {entry of skin 0}, {entry of skin 1} ] },
//     "images": {...}, "spriteRenderers": {...}, "texts": {...}, "flashes": {...} }
//
// Colours are "#RRGGBB" or "#RRGGBBAA"; every entry field is optional (its default applies),
// unknown fields and wrong types are errors that name the file and the field.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/ui/ui_style.h"

namespace MarloUiFramework {

class UIStyleLibrary {
 public:
  // Throws bluff::ConfigError naming `source` and the field.
  static UIStyleLibrary Parse(const nlohmann::json& document, const std::string& source);
  static UIStyleLibrary Load(const std::filesystem::path& file);
  // The game's styles, loaded on first use from the assets folder's ui_styles/styles.json.
  static const UIStyleLibrary& Default();

  // Null (and a logged warning) for a name the library does not have: the widget stays unstyled.
  StyleRef<UIButtonStyle> button(std::string_view name) const;
  StyleRef<UIImageStyle> image(std::string_view name) const;
  StyleRef<UISpriteRendererStyle> spriteRenderer(std::string_view name) const;
  StyleRef<UITextStyle> text(std::string_view name) const;
  StyleRef<UIFlashStyle> flash(std::string_view name) const;

 private:
  template <class Asset>
  using Table = std::map<std::string, StyleRef<Asset>, std::less<>>;

  Table<UIButtonStyle> buttons_;
  Table<UIImageStyle> images_;
  Table<UISpriteRendererStyle> sprite_renderers_;
  Table<UITextStyle> texts_;
  Table<UIFlashStyle> flashes_;
};

// "#RRGGBB" / "#RRGGBBAA"; nothing for anything else.
std::optional<engine::Color> ParseColor(std::string_view text);

}  // namespace MarloUiFramework
