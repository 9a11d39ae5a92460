/*
 * Turns a JSON document of named styles into lookup tables and hands out shared style assets from
 * them. Parse checks the group names first, then ReadTable walks each group and builds one asset
 * per name, using a new EntryReader for each array element. The reader notes which fields were
 * asked for, so that leftovers can be refused. A problem in the document leaves Parse as a
 * ConfigError, so a caller gets a complete library or none. Lookups by name are lenient instead: a
 * miss is logged and returns null.
 */
#include "game/ui/ui_style_library.h"

#include <spdlog/spdlog.h>

#include <mutex>
#include <optional>

#include "game/common/enum_traits.h"
#include "game/config/config_error.h"
#include "game/config/config_resources.h"
#include "game/config/field_reader.h"

namespace MarloUiFramework {
namespace {

using nlohmann::json;

// Value of one hex digit in either case, such as 11 for 'b' or 'B'. Anything else gives -1, which
// the caller must test before doing arithmetic with it.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the fields of one entry, each optional, and refuses fields it does not know.
class EntryReader {
 public:
  // Keeps references to the object and the source name, so both must outlive the reader; only the
  // path is its own copy.
  EntryReader(const json& object, const std::string& source, std::string path)
      : object_(object), source_(source), path_(std::move(path)) {
    if (!object.is_object()) Fail("", "expected an object");
  }

  // Like the other readers below, leaves `out` untouched when the key is absent, which is how the
  // entry's default survives.
  void String(const char* key, std::string& out) {
    if (const json* v = Take(key)) {
      if (!v->is_string()) Fail(key, "expected a string");
      out = v->get<std::string>();
    }
  }
  void Number(const char* key, float& out) {
    if (const json* v = Take(key)) {
      // Integers pass too, so 40 and 40.5 are both fine, but a quoted "40" is refused.
      if (!v->is_number()) Fail(key, "expected a number");
      out = v->get<float>();
    }
  }
  void Colour(const char* key, engine::Color& out) {
    if (const json* v = Take(key)) {
      // A value that is not a string becomes nullopt here, so a wrong type and a malformed colour
      // end in the same message.
      const auto colour = v->is_string() ? ParseColor(v->get<std::string>()) : std::nullopt;
      if (!colour) Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      out = *colour;
    }
  }
  template <bluff::ListedEnum E>
  void Enum(const char* key, E& out) {
    if (const json* v = Take(key)) {
      // The type is tested first because get<std::string> on another type throws the JSON
      // library's own exception, which would not name the file and field.
      const auto value =
          v->is_string() ? bluff::EnumFromName<E>(v->get<std::string>()) : std::nullopt;
      if (!value) Fail(key, "not a known name");
      out = *value;
    }
  }
  void FontStyle(const char* key, engine::FontStyle& out) {
    static constexpr std::pair<std::string_view, engine::FontStyle> kNames[] = {
        {"Normal", engine::FontStyle::Normal},
        {"Bold", engine::FontStyle::Bold},
        {"Italic", engine::FontStyle::Italic},
        {"BoldItalic", engine::FontStyle::BoldItalic}};
    if (const json* v = Take(key)) {
      // The match is exact, so "bold" is refused; a value that is not a string matches nothing and
      // reaches Fail as well.
      for (const auto& [name, style] : kNames)
        if (v->is_string() && v->get<std::string>() == name) {
          out = style;
          return;
        }
      Fail(key, "expected Normal, Bold, Italic or BoldItalic");
    }
  }
  // Must run after the last read: a field counts as known only because a reader asked for it
  // through Take. Called earlier, it would refuse valid fields.
  void Finish() {
    for (const auto& [key, value] : object_.items())
      if (!used_.count(key)) Fail(key, "unknown field");
  }

 private:
  // Looks a key up and notes it as known for Finish. The pointer leads into the caller's document
  // and is null when the key is absent. A JSON null counts as present, so it goes on to the type
  // check and is refused there.
  const json* Take(const char* key) {
    used_.insert(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  // Builds the full place of the problem, for example buttons.green[1].buttonHeight. An empty key
  // blames the entry as a whole, giving buttons.green[1].
  [[noreturn]] void Fail(std::string_view key, const std::string& problem) const {
    std::string where = path_;
    if (!key.empty()) where += "." + std::string(key);
    throw bluff::ConfigError(source_, "field \"" + where + "\": " + problem);
  }

  const json& object_;
  const std::string& source_;
  std::string path_;
  std::set<std::string, std::less<>> used_;
};

// ReadTable picks among these overloads by the entry type. The calls are also the list of accepted
// fields: a new member needs its line here, or Finish refuses it in the document.
void ReadEntry(EntryReader& r, UIButtonStyleEntry& e) {
  r.String("sprite", e.sprite);
  r.Colour("normalColor", e.normalColor);
  r.Colour("disabledColor", e.disabledColor);
  r.Colour("pressedColor", e.pressedColor);
  r.Number("buttonHeight", e.buttonHeight);
  r.Number("verticalPivot", e.verticalPivot);
  r.Enum("buttonTapAudioClip", e.buttonTapAudioClip);
}
void ReadEntry(EntryReader& r, UIImageStyleEntry& e) {
  r.String("sprite", e.sprite);
  r.Colour("normalColor", e.normalColor);
}
void ReadEntry(EntryReader& r, UISpriteRendererStyleEntry& e) {
  r.String("sprite", e.sprite);
  r.Colour("normalColor", e.normalColor);
}
void ReadEntry(EntryReader& r, UITextStyleEntry& e) {
  r.Colour("normalColor", e.normalColor);
  r.String("uiFontAsset", e.uiFontAsset);
  r.Number("fontSize", e.fontSize);
  r.FontStyle("fontStyle", e.fontStyle);
}
void ReadEntry(EntryReader& r, UIFlashStyleEntry& e) {
  r.String("clip", e.clip);
}

// Fills one table from one group; a missing group leaves the table as it was. Array order is kept,
// so element 0 stays the entry of skin 0.
template <class Asset, class Table>
void ReadTable(const json& document, const char* group, const std::string& source, Table& out) {
  auto it = document.find(group);
  if (it == document.end()) return;
  if (!it->is_object())
    throw bluff::ConfigError(source, std::string("field \"") + group + "\": expected an object");
  for (const auto& [name, entries] : it->items()) {
    const std::string path = std::string(group) + "." + name;
    if (!entries.is_array() || entries.empty())
      throw bluff::ConfigError(source,
                               "field \"" + path + "\": expected a non-empty array of entries");
    auto asset = std::make_shared<Asset>();
    std::vector<typename Asset::EntryType> read;
    for (size_t i = 0; i < entries.size(); ++i) {
      EntryReader reader(entries[i], source, path + "[" + std::to_string(i) + "]");
      // A fresh entry for each element, so that a field left out falls back to its default and not
      // to the value of the skin before.
      typename Asset::EntryType entry;
      ReadEntry(reader, entry);
      reader.Finish();
      read.push_back(std::move(entry));
    }
    asset->SetAllStyles(std::move(read));
    out.emplace(name, std::move(asset));
  }
}

// Searches with the string_view itself, without building a std::string, because the tables compare
// with std::less<>.
template <class Table>
auto Lookup(const Table& table, std::string_view name, const char* group) ->
    typename Table::mapped_type {
  auto it = table.find(name);
  if (it != table.end()) return it->second;
  spdlog::warn("no {} style named \"{}\"; the widget keeps its own look", group, name);
  return nullptr;
}

}  // namespace

// Two hex digits make one channel from 0 to 1: "#FF8000" gives 1, 128/255 (about 0.502) and 0, and
// alpha stays 1 because there is no fourth pair.
std::optional<engine::Color> ParseColor(std::string_view text) {
  // Only lengths 7 and 9 pass, so the digits after '#' come in whole pairs and text[i + 1] below
  // stays in range. Testing the length first also keeps text[0] valid for empty input.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

UIStyleLibrary UIStyleLibrary::Parse(const json& document, const std::string& source) {
  if (!document.is_object()) throw bluff::ConfigError(source, "expected a JSON object");
  // Must agree with the ReadTable calls below: a group read there but absent here would be
  // refused, and one listed here but not read would be ignored silently.
  static constexpr std::string_view kGroups[] = {"buttons", "images", "spriteRenderers", "texts",
                                                 "flashes"};
  for (const auto& [key, value] : document.items()) {
    bool known = false;
    for (auto group : kGroups) known |= key == group;
    if (!known) throw bluff::ConfigError(source, "field \"" + key + "\": unknown field");
  }
  UIStyleLibrary library;
  ReadTable<UIButtonStyle>(document, "buttons", source, library.buttons_);
  ReadTable<UIImageStyle>(document, "images", source, library.images_);
  ReadTable<UISpriteRendererStyle>(document, "spriteRenderers", source, library.sprite_renderers_);
  ReadTable<UITextStyle>(document, "texts", source, library.texts_);
  ReadTable<UIFlashStyle>(document, "flashes", source, library.flashes_);
  return library;
}

UIStyleLibrary UIStyleLibrary::Load(const std::filesystem::path& file) {
  return Parse(bluff::ParseConfigFile(file), file.string());
}

const UIStyleLibrary& UIStyleLibrary::Default() {
  // Read-only after loading, so every thread shares the one copy.
  static std::once_flag once;
  static std::optional<UIStyleLibrary> library;
  // If Load throws, the exception reaches the caller and the flag stays unset, so the next call
  // tries again. `library` is therefore filled whenever the return below is reached.
  std::call_once(once, [] {
    const auto config = bluff::ConfigResources::LocateFromProcess();
    library = Load(config.dir().parent_path() / "ui_styles" / "styles.json");
  });
  return *library;
}

StyleRef<UIButtonStyle> UIStyleLibrary::button(std::string_view name) const {
  return Lookup(buttons_, name, "button");
}
StyleRef<UIImageStyle> UIStyleLibrary::image(std::string_view name) const {
  return Lookup(images_, name, "image");
}
StyleRef<UISpriteRendererStyle> UIStyleLibrary::spriteRenderer(std::string_view name) const {
  return Lookup(sprite_renderers_, name, "sprite renderer");
}
StyleRef<UITextStyle> UIStyleLibrary::text(std::string_view name) const {
  return Lookup(texts_, name, "text");
}
StyleRef<UIFlashStyle> UIStyleLibrary::flash(std::string_view name) const {
  return Lookup(flashes_, name, "flash");
}

}  // namespace MarloUiFramework
