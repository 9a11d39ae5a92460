// Snapshots: the local table as a snapshot text, and a received snapshot applied.
#include "game/table/game_manager.h"

namespace bluff {

std::string GameManager::LatestStateData() const {
  return {};
}

void GameManager::RecievedLatestStateData(const std::string& /*snapshot*/,
                                          JobQueueComplete callback) {
  if (callback) callback();
}

void GameManager::FetchingLatestData() {}

void GameManager::FetchedLatestData() {}

}  // namespace bluff
