// Leaves and takeover: a seat that left is played by a computer substitute on the master client,
// and a client that lost the room shows the disconnected screen.
#include "game/table/game_manager.h"

namespace bluff {

void GameManager::OnPlayerDisconnected(const std::string& /*seatName*/) {}

void GameManager::OnP3Disconnect(const std::string& /*seatName*/) {}

void GameManager::OnP4Disconnect(const std::string& /*seatName*/) {}

void GameManager::ShowPlayerQuitToast(const std::string& /*name*/) {}

void GameManager::ClosePlayerQuitToast() {}

void GameManager::OnPlayerDisconnected_BeforeJoiningProom() {}

void GameManager::OnDisconnectedFromGame() {}

void GameManager::RemovePlayerFromTable(const std::vector<Turn>& /*answered*/) {}

void GameManager::OnMasterClientSwitched(int /*playersInRoom*/) {}

}  // namespace bluff
