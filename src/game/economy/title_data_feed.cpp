/*
 * Stores the new documents before raising the event, so that subscribers calling Document already
 * read the new set.
 */
#include "game/economy/title_data_feed.h"

namespace bluff {

void TitleDataFeed::SetupComplete(Documents documents) {
  documents_ = std::move(documents);
  onSetupComplete.Invoke();
}

std::string TitleDataFeed::Document(std::string_view key) {
  const auto it = documents_.find(key);
  return it == documents_.end() ? std::string() : it->second;
}

}  // namespace bluff
