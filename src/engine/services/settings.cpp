/*
 * Builds a Settings value by laying the file, the environment and explicit overrides over the
 * defaults. The text values of the three layers meet in SetText or a Checked function, so a value
 * obeys the same rules wherever it came from. Those checks throw BadValue, which knows just the
 * value; the layer catches it and rethrows a SettingsError that names the source. Each layer edits
 * a copy and moves it back at the end, so a throw leaves the caller's settings as they were.
 */
#include "engine/services/settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/services/data_paths.h"
#include "engine/services/file_util.h"
#include "engine/services/logging.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The problem with one value; the caller adds where it came from.
struct BadValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Pairs a key of the settings file with the environment variable that sets the same value.
struct TextField {
  std::string_view key;
  std::string_view env;
};
// Drives both the known-key test for the file and the loop over the environment. A new row also
// needs a branch in SetText, which ignores keys it does not know.
constexpr std::array<TextField, 5> kTextFields = {{{"rooms", "BLUFF_ROOMS"},
                                                   {"backend", "BLUFF_BACKEND"},
                                                   {"profile", "BLUFF_PROFILE"},
                                                   {"log_level", "BLUFF_LOG_LEVEL"},
                                                   {"data_dir", "BLUFF_DATA_DIR"}}};
// Kept out of the table because it is a boolean: the file wants a JSON true or false, while the
// environment goes through ParseFlag.
constexpr std::string_view kOfflineKey = "offline";
constexpr std::string_view kOfflineEnv = "BLUFF_OFFLINE";

// Splits at the last colon, so "[::1]:5055" gives port 5055. The host part need only be non-empty.
std::string CheckedRooms(std::string value) {
  const auto colon = value.rfind(':');
  if (colon == std::string::npos || colon == 0) throw BadValue("'" + value + "' is not host:port");
  int port = 0;
  const char* first = value.data() + colon + 1;
  const char* last = value.data() + value.size();
  // from_chars stops at the first non-digit, so "host:50x" parses 50 but leaves `end` short of
  // `last` and is refused. An empty port or one too big for an int comes back as an error code.
  auto [end, ec] = std::from_chars(first, last, port);
  if (ec != std::errc() || end != last || port < 1 || port > 65535)
    throw BadValue("'" + value + "' does not end in a port from 1 to 65535");
  return value;
}

std::string CheckedBackend(std::string value) {
  for (std::string_view scheme : {"http://", "https://"})
    if (value.starts_with(scheme) && value.size() > scheme.size()) return value;
  throw BadValue("'" + value + "' is not an http:// or https:// address");
}

// A profile names a folder, so it is kept to a safe alphabet (no separators, no "..").
std::string CheckedProfile(std::string value) {
  const bool safe = !value.empty() && value.size() <= 64 &&
                    std::all_of(value.begin(), value.end(), [](unsigned char c) {
                      // Taking unsigned char matters: isalnum is undefined for negative values,
                      // which a plain char can hold for non-ASCII bytes.
                      return std::isalnum(c) || c == '-' || c == '_';
                    });
  if (!safe) throw BadValue("'" + value + "' is not a profile name (1-64 of A-Z a-z 0-9 - _)");
  return value;
}

std::string CheckedLogLevel(std::string value) {
  // Parsed just to validate; the setting keeps the text form.
  if (!ParseLogLevel(value))
    throw BadValue("'" + value +
                   "' is not a log level (trace, debug, info, warn, error, critical, off)");
  return value;
}

fs::path CheckedDataDir(const fs::path& value) {
  if (!value.is_absolute()) throw BadValue("'" + value.string() + "' is not an absolute path");
  // Drops "." and ".." by text alone, without consulting the disk: "/data/x/../y" becomes
  // "/data/y".
  return value.lexically_normal();
}

// The check runs before the assignment, so a refused value leaves the field unchanged.
void SetText(Settings& settings, std::string_view key, std::string value) {
  if (key == "rooms")
    settings.rooms = CheckedRooms(std::move(value));
  else if (key == "backend")
    settings.backend = CheckedBackend(std::move(value));
  else if (key == "profile")
    settings.profile = CheckedProfile(std::move(value));
  else if (key == "log_level")
    settings.log_level = CheckedLogLevel(std::move(value));
  else if (key == "data_dir")
    settings.data_dir = CheckedDataDir(value);
}

bool ParseFlag(std::string value) {
  // Lowercases the local copy, so "YES" and "On" are accepted; an empty value matches neither list
  // and throws.
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view yes : {"1", "true", "yes", "on"})
    if (value == yes) return true;
  for (std::string_view no : {"0", "false", "no", "off"})
    if (value == no) return false;
  throw BadValue("'" + value + "' is not a boolean (1/0, true/false, yes/no, on/off)");
}

bool IsTextKey(std::string_view key) {
  return std::any_of(kTextFields.begin(), kTextFields.end(),
                     [&](const TextField& f) { return f.key == key; });
}

}  // namespace

void ApplySettingsFile(Settings& settings, const fs::path& file) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link goes on to the read instead of
  // passing for a missing file.
  if (!fs::exists(fs::symlink_status(file, ec))) return;
  const std::string where = "settings file " + file.string() + ": ";
  std::string problem;
  auto text = ReadWholeFile(file, &problem);
  if (!text) throw SettingsError(where + problem);
  // With exceptions off, a syntax error yields a discarded value, which the next test turns into a
  // SettingsError.
  json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) throw SettingsError(where + "not valid JSON");
  if (!doc.is_object()) throw SettingsError(where + "expected a JSON object");

  Settings updated = settings;
  for (const auto& [key, value] : doc.items()) {
    try {
      if (key == kOfflineKey) {
        if (!value.is_boolean()) throw BadValue("must be true or false");
        updated.offline = value.get<bool>();
      } else if (IsTextKey(key)) {
        if (!value.is_string()) throw BadValue("must be a string");
        SetText(updated, key, value.get<std::string>());
      } else {
        // A misspelt key is an error, so it cannot go unnoticed.
        throw BadValue("unknown key");
      }
    } catch (const BadValue& e) {
      throw SettingsError(where + "\"" + key + "\": " + e.what());
    }
  }
  settings = std::move(updated);
}

void ApplyEnvironment(Settings& settings, const Environment& env) {
  Settings updated = settings;
  try {
    if (auto value = Lookup(env, kOfflineEnv)) updated.offline = ParseFlag(*value);
  } catch (const BadValue& e) {
    throw SettingsError("environment variable " + std::string(kOfflineEnv) + ": " + e.what());
  }
  for (const TextField& field : kTextFields) {
    try {
      if (auto value = Lookup(env, field.env)) SetText(updated, field.key, *value);
    } catch (const BadValue& e) {
      throw SettingsError("environment variable " + std::string(field.env) + ": " + e.what());
    }
  }
  settings = std::move(updated);
}

void ApplyOverrides(Settings& settings, const SettingsOverrides& overrides) {
  Settings updated = settings;
  // `key` is the flag's spelling, used just for the message, hence "log-level" here but
  // "log_level" for SetText. The test on `value` asks whether the optional is set, not what it
  // holds: an explicit offline=false still replaces a true from a lower layer.
  auto apply = [&](std::string_view key, const auto& value, auto&& set) {
    if (!value) return;
    try {
      set(*value);
    } catch (const BadValue& e) {
      throw SettingsError("option --" + std::string(key) + ": " + e.what());
    }
  };
  apply("rooms", overrides.rooms, [&](const std::string& v) { SetText(updated, "rooms", v); });
  apply("backend", overrides.backend,
        [&](const std::string& v) { SetText(updated, "backend", v); });
  apply("offline", overrides.offline, [&](bool v) { updated.offline = v; });
  apply("profile", overrides.profile,
        [&](const std::string& v) { SetText(updated, "profile", v); });
  apply("log-level", overrides.log_level,
        [&](const std::string& v) { SetText(updated, "log_level", v); });
  // A flag's relative path means relative to where the app was started.
  apply("data-dir", overrides.data_dir,
        [&](const fs::path& v) { updated.data_dir = CheckedDataDir(fs::absolute(v)); });
  settings = std::move(updated);
}

Settings ResolveSettings(const Environment& env, const SettingsOverrides& overrides) {
  Settings settings;
  // The order of these calls is the precedence: with `rooms` in both the file and the environment,
  // the environment's value is written second and stays.
  ApplySettingsFile(settings, SettingsFilePath(env));
  ApplyEnvironment(settings, env);
  ApplyOverrides(settings, overrides);
  return settings;
}

}  // namespace engine
