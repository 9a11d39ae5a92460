#pragma once
// Static access to the prefs store of the calling thread, for game code that reaches preferences
// statically. Each game thread sets its own store; using PlayerPrefs on a thread with no store
// is a programming error and throws std::logic_error.
#include <string>
#include <string_view>

#include "engine/services/prefs_store.h"
#include "engine/services/thread_current.h"

namespace engine {

class PlayerPrefs {
 public:
  static void SetStore(PrefsStore* store) { ThreadCurrent<PrefsStore>::Set(store); }
  static PrefsStore* store() { return ThreadCurrent<PrefsStore>::Get(); }

  static int GetInt(std::string_view key, int default_value = 0);
  static float GetFloat(std::string_view key, float default_value = 0.f);
  static std::string GetString(std::string_view key, std::string default_value = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();

 private:
  static PrefsStore& Current();
};

// Makes a store current on this thread for a scope, restoring the previous one after.
using ScopedPrefsStore = ScopedCurrent<PrefsStore>;

}  // namespace engine
