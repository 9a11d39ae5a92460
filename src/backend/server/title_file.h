#pragma once
// The operator's title file, loaded at start (--title-data FILE) or with `admin load FILE`:
//   {"title_data": {"shareurl": {"message": "..."}, "gameredirectconfig": "..."},
//    "news": [{"id": "n1", "title": "...", "body": "...", "published_at": 1767225600}]}
// A title-data value that is a string is stored as it stands; any other JSON value is stored as
// its compact text. News items replace the ones with the same id, so loading twice is harmless.

#include <cstdint>
#include <string>
#include <vector>

#include "backend/api/types.h"
#include "backend/storage/storage.h"

namespace backend::server {

struct TitleFile {
  api::TitleData title_data;
  std::vector<api::NewsItem> news;  // published_at 0: the time of loading
};

// Throws std::runtime_error naming the file and what is wrong with it.
TitleFile ReadTitleFile(const std::string& path);
TitleFile ParseTitleFile(std::string_view text);

// A title-data value as it is stored: strings as they are, other JSON as compact text.
std::string TitleDataText(const nlohmann::json& value);

// Checks the key and value of one title-data entry; throws std::runtime_error.
void CheckTitleEntry(const std::string& key, const std::string& value);

// Writes it all; returns how many entries and news items were written.
std::size_t ApplyTitleFile(storage::Storage& storage, const TitleFile& file, std::int64_t now);

}  // namespace backend::server
