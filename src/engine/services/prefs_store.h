#pragma once
// A typed key-value store of ints, floats and strings, kept as a JSON file in the data dir.
// A key holds one type at a time; setting another type replaces it, and a get of the wrong type
// returns the caller's default. Not thread-safe: each game thread owns its own store.
//
// File layout: {"version": 1, "int": {...}, "float": {...}, "string": {...}}.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.json";

  enum class LoadResult {
    Loaded,      // the file was read
    Missing,     // no file yet: the store is empty
    MovedAside,  // the file was damaged: it was renamed aside and the store is empty
  };

  // A store backed by `file` (usually <data dir>/prefs.json). Nothing is read until Load().
  explicit PrefsStore(std::filesystem::path file);
  static PrefsStore InDataDir(const std::filesystem::path& data_dir) {
    return PrefsStore(data_dir / kFileName);
  }

  int GetInt(std::string_view key, int default_value = 0) const;
  float GetFloat(std::string_view key, float default_value = 0.f) const;
  std::string GetString(std::string_view key, std::string default_value = "") const;
  void SetInt(std::string_view key, int value);
  // Non-finite values have no JSON form; they are refused (logged) and the key is left as it was.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  size_t size() const { return values_.size(); }

  // Writes the file atomically. Returns false (and logs why) if it could not; the values stay.
  bool Save() const;
  // Replaces the contents with the file's. Never throws: a damaged or unreadable file is moved
  // aside with a logged warning and the store starts empty.
  LoadResult Load();

  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;
  template <class T>
  T Get(std::string_view key, T default_value) const;
  void Set(std::string_view key, Value value);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
