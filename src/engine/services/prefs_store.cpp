/*
 * Keeps typed preferences in memory and moves them to and from a JSON file with one section per
 * type. The setters change only values_; nothing reaches the disk until Save, which replaces the
 * file atomically. Load empties the store, then checks the whole document into a separate map
 * before taking it over. A damaged file therefore never leaves half of its values behind: it is
 * moved aside and the store starts empty.
 */
#include "engine/services/prefs_store.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/services/file_util.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Load refuses a file with another version and moves it aside, so raising this number without a
// conversion step discards the players' saved prefs.
constexpr int kFormatVersion = 1;

// Why a parsed document is not a prefs file.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const json& Section(const json& doc, const char* name) {
  // Static because a reference to it is returned; a missing section then reads as one with no
  // entries.
  static const json empty = json::object();
  auto it = doc.find(name);
  if (it == doc.end()) return empty;
  if (!it->is_object()) throw Malformed(std::string("\"") + name + "\" is not an object");
  return *it;
}

int ToInt(const std::string& key, const json& value) {
  // A number written as 1.0 is parsed as floating point and refused, and 2147483648 fails the
  // range test below.
  if (value.is_number_integer()) {
    const auto wide = value.get<long long>();
    if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
      return static_cast<int>(wide);
  }
  throw Malformed("int \"" + key + "\" is not a 32-bit integer");
}

float ToFloat(const std::string& key, const json& value) {
  // Whole numbers are accepted too, so 1 loads as 1.0f. The range test comes before the cast
  // because converting a double beyond the float range, such as 1e39, is undefined.
  if (value.is_number()) {
    const double wide = value.get<double>();
    if (std::isfinite(wide) && std::fabs(wide) <= std::numeric_limits<float>::max())
      return static_cast<float>(wide);
  }
  throw Malformed("float \"" + key + "\" is not a finite number");
}

std::string ToString(const std::string& key, const json& value) {
  if (value.is_string()) return value.get<std::string>();
  throw Malformed("string \"" + key + "\" is not a string");
}

}  // namespace

PrefsStore::PrefsStore(fs::path file) : file_(std::move(file)) {}

template <class T>
T PrefsStore::Get(std::string_view key, T default_value) const {
  auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  // Types are not converted: after SetInt("v", 1), GetFloat("v", 0.5f) returns 0.5, just as for a
  // missing key.
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  return default_value;
}

// A key has a single value of a single type; setting it again with another type replaces both.
void PrefsStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

int PrefsStore::GetInt(std::string_view key, int default_value) const {
  return Get<int>(key, default_value);
}
float PrefsStore::GetFloat(std::string_view key, float default_value) const {
  return Get<float>(key, default_value);
}
std::string PrefsStore::GetString(std::string_view key, std::string default_value) const {
  return Get<std::string>(key, std::move(default_value));
}
void PrefsStore::SetInt(std::string_view key, int value) {
  Set(key, value);
}
void PrefsStore::SetString(std::string_view key, std::string value) {
  Set(key, std::move(value));
}
void PrefsStore::SetFloat(std::string_view key, float value) {
  // JSON has no form for infinity or NaN, and ToFloat would reject the file on the next load. The
  // previous value stays.
  if (!std::isfinite(value)) {
    spdlog::warn("prefs: refused to store a non-finite float under \"{}\"", key);
    return;
  }
  Set(key, value);
}

bool PrefsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void PrefsStore::DeleteAll() {
  values_.clear();
}

bool PrefsStore::Save() const {
  // All three sections are written even when empty.
  json doc = {{"version", kFormatVersion},
              {"int", json::object()},
              {"float", json::object()},
              {"string", json::object()}};
  for (const auto& [key, value] : values_) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          const char* section = std::is_same_v<T, int>     ? "int"
                                : std::is_same_v<T, float> ? "float"
                                                           : "string";
          // A float is widened to double exactly, so 0.1f is written as about 0.10000000149 and
          // narrows back to the same float on load.
          doc[section][key] = v;
        },
        value);
  }
  // Invalid UTF-8 in a string is replaced rather than failing the whole save.
  const std::string text = doc.dump(1, ' ', false, json::error_handler_t::replace);
  if (auto error = WriteFileAtomically(file_, text)) {
    spdlog::error("prefs: save failed: {}", *error);
    return false;
  }
  return true;
}

PrefsStore::LoadResult PrefsStore::Load() {
  // Cleared first, so every outcome except Loaded leaves the store empty, and unsaved changes are
  // lost.
  values_.clear();
  std::error_code ec;
  // Links are not followed here, so a dangling link is handled as damaged and not as missing.
  if (!fs::exists(fs::symlink_status(file_, ec))) return LoadResult::Missing;

  std::string problem;
  try {
    auto text = ReadWholeFile(file_, &problem);
    if (!text) throw Malformed(problem);
    // With exceptions off, a syntax error gives a discarded value, which is tested next.
    json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) throw Malformed("not valid JSON");
    if (!doc.is_object()) throw Malformed("the document is not an object");
    if (auto v = doc.find("version"); v == doc.end() || *v != kFormatVersion)
      throw Malformed("unknown or missing format version");
    decltype(values_) loaded;
    auto add = [&](const std::string& key, Value value) {
      // The sections share one key space in memory, so "a" under both "int" and "string" has no
      // single meaning and the file is rejected.
      if (!loaded.emplace(key, std::move(value)).second)
        throw Malformed("key \"" + key + "\" appears with two types");
    };
    for (const auto& [key, value] : Section(doc, "int").items()) add(key, ToInt(key, value));
    for (const auto& [key, value] : Section(doc, "float").items()) add(key, ToFloat(key, value));
    for (const auto& [key, value] : Section(doc, "string").items()) add(key, ToString(key, value));
    // Reached only when each entry has passed its check; a throw above leaves values_ empty.
    values_ = std::move(loaded);
    return LoadResult::Loaded;
  } catch (const std::exception& e) {
    problem = e.what();
  }

  // Moving the file away keeps the old content from being overwritten by the next Save.
  if (auto aside = MoveAside(file_))
    spdlog::warn("prefs: {} is damaged ({}); kept as {}, starting with empty prefs", file_.string(),
                 problem, aside->string());
  else
    spdlog::warn(
        "prefs: {} is damaged ({}) and could not be moved aside; starting with empty prefs",
        file_.string(), problem);
  return LoadResult::MovedAside;
}

}  // namespace engine
