/*
 * Forwards each static call to the store set for the calling thread. The store is looked up anew
 * on every call, so a change made by SetStore or a scope takes effect with the next one.
 */
#include "engine/services/player_prefs.h"

#include <stdexcept>

namespace engine {

// The one place where a thread without a store is caught; the accessors below go through it and
// need no check of their own. The pointer is not owned, so the store must outlive its use here.
PrefsStore& PlayerPrefs::Current() {
  PrefsStore* current = store();
  if (!current) throw std::logic_error("PlayerPrefs used on a thread that has no prefs store");
  return *current;
}

int PlayerPrefs::GetInt(std::string_view key, int default_value) {
  return Current().GetInt(key, default_value);
}
float PlayerPrefs::GetFloat(std::string_view key, float default_value) {
  return Current().GetFloat(key, default_value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string default_value) {
  return Current().GetString(key, std::move(default_value));
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
  Current().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Current().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string value) {
  Current().SetString(key, std::move(value));
}
bool PlayerPrefs::HasKey(std::string_view key) {
  return Current().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  Current().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  Current().DeleteAll();
}
bool PlayerPrefs::Save() {
  return Current().Save();
}

}  // namespace engine
