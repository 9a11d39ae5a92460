/*
 * Switches the UI state, asks the platform about the network and restores the run's starting
 * values, all on the calling thread's own copy of the state. A reset writes both UI states
 * directly, so subscribers hear nothing of it.
 */
#include "game/common/game.h"

#include "engine/services/platform_services.h"

namespace bluff {

void Game::SetUIState(UIScreens state) {
  _prevUIScreen = _uiScreen;
  _uiScreen = state;
  // Invoked last, so that handlers calling uiScreen() or prevUIScreen() already see the new pair.
  onUIStateChangedEvent.Invoke(state);
}

bool Game::isConnectedToInternet() {
  const engine::PlatformServices* platform = engine::CurrentPlatformOrNull();
  return platform && platform->InternetReachability() != engine::Reachability::NotReachable;
}

void Game::ResetForNewRun() {
  FindOnlineMatch = false;
  PlayWithBots = false;
  PlayWithFriends = false;
  NoOfPlayers = 2;
  BetAmtForGame = 50;
  roomName.clear();
  _uiScreen = _prevUIScreen = UIScreens::SplashScreen;
  tweeningUI = false;
  activeScreen.reset();
  activeWindow.reset();
  didShowRateUsDialog = false;
  modifyUIWhilePlaying = false;
  useGameSkinCleaner = false;
  showedPebbleAds = false;
  playingOffline = false;
  curLevel = prevLevel = 0;
  normalizedXP = 0;
}

}  // namespace bluff
