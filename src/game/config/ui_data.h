#pragma once
// The UI style set of one skin. It holds the skin's name and its style document; the UI
// framework reads the styles it needs from the document.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace bluff {

class UIData {
 public:
  UIData() = default;
  UIData(std::string name, nlohmann::json styles)
      : _name(std::move(name)), _styles(std::move(styles)) {}

  const std::string& name() const { return _name; }
  const nlohmann::json& styles() const { return _styles; }

  // Reads {"name": "...", "styles": {...}}; throws ConfigError.
  static UIData Load(const std::filesystem::path& file);

 private:
  std::string _name;
  nlohmann::json _styles = nlohmann::json::object();
};

}  // namespace bluff
