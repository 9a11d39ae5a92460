/*
 * Turns JSON text into checked title data and news, then writes them to storage. Parsing throws at
 * the first bad entry, so a faulty file yields no TitleFile and ApplyTitleFile has nothing to
 * write. Errors raised while parsing gain the file's path in ReadTitleFile.
 */
#include "backend/server/title_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "backend/api/checks.h"
#include "backend/api/json_codec.h"
#include "backend/api/routes.h"

namespace backend::server {

namespace {

void Throw(const api::Problem& problem) {
  if (problem) throw std::runtime_error(*problem);
}

}  // namespace

// The -1 keeps the dump on one line, and the strict handler throws on invalid UTF-8 instead of
// replacing it.
std::string TitleDataText(const nlohmann::json& value) {
  return value.is_string() ? value.get<std::string>()
                           : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

void CheckTitleEntry(const std::string& key, const std::string& value) {
  Throw(api::CheckTitleDataKey(key));
  Throw(api::CheckText("title data " + key, value, api::kMaxTitleDataValueBytes));
}

TitleFile ParseTitleFile(std::string_view text) {
  const auto json = api::ParseJson(text);
  api::RequireObject(json, "title file");
  TitleFile file;
  if (const auto found = json.find("title_data"); found != json.end()) {
    for (const auto& [key, value] : api::RequireObject(*found, "title_data").items()) {
      // Converted before the check, so the size limit applies to the text that will be stored, not
      // to the value as laid out in the file.
      auto stored = TitleDataText(value);
      CheckTitleEntry(key, stored);
      file.title_data.emplace(key, std::move(stored));
    }
  }
  if (const auto found = json.find("news"); found != json.end()) {
    if (!found->is_array()) throw api::DecodeError("news: expected an array");
    for (const auto& entry : *found) {
      api::RequireObject(entry, "news item");
      api::NewsItem item;
      item.id = api::RequireString(entry, "id");
      item.title = api::RequireString(entry, "title");
      item.body = api::RequireString(entry, "body");
      // When absent, the item keeps its default time; a time of 0 is filled in by ApplyTitleFile.
      if (entry.contains("published_at")) {
        item.published_at = api::RequireInteger(entry, "published_at");
      }
      Throw(api::CheckLine("news id", item.id, 1, api::kMaxDataKeyChars));
      Throw(api::CheckNews(item.title, item.body));
      file.news.push_back(std::move(item));
    }
  }
  return file;
}

TitleFile ReadTitleFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the title file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return ParseTitleFile(text.str());
  } catch (const std::exception& error) {
    throw std::runtime_error("the title file " + path + ": " + error.what());
  }
}

std::size_t ApplyTitleFile(storage::Storage& storage, const TitleFile& file, std::int64_t now) {
  for (const auto& [key, value] : file.title_data) storage.SetTitleData(key, value, now);
  // Iterates over copies, so stamping the load time leaves the caller's file unchanged and a later
  // load of it gets its own time.
  for (auto item : file.news) {
    if (item.published_at == 0) item.published_at = now;
    storage.PutNews(item);
  }
  return file.title_data.size() + file.news.size();
}

}  // namespace backend::server
