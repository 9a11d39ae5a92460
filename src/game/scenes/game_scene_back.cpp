/*
 * Turns one back step into the action that fits the set-up's current screen ID. Most panels hand
 * over to the set-up's own close or back method, so its state changes with the panel. The others
 * end at the first scene, either at once or through a callback given to the panel's slide.
 */
#include "game/scenes/game_scene_back.h"

#include "engine/core/engine.h"
#include "game/table/game_manager.h"
#include "game/table/table_panels.h"

namespace bluff {

void OnTitleScreen(TableSetup& setup) {
  engine::Engine& e = setup.engine();
  // An engine without that scene registered stays on the current one.
  if (e.HasScene(TableSetup::firstSceneName)) e.LoadScene(TableSetup::firstSceneName);
}

void OnBackButtonHandler(TableSetup& setup) {
  // The callback can outlive the set-up; the weak reference then yields null and no scene is
  // loaded.
  engine::WeakRef<TableSetup> weak(&setup);
  auto thenFirstScene = [weak] {
    if (TableSetup* s = weak.get()) OnTitleScreen(*s);
  };
  const TableSetupPanels& panels = setup.panels();
  switch (setup.screenID()) {
    case ScreenID::Result:
      setup.ResetGame();
      break;
    case ScreenID::Profile:
      HideWindow(panels.mProfileWindow);
      OnTitleScreen(setup);
      break;
    case ScreenID::LuckyDraw:
      setup.CloseLuckyDraw();
      break;
    case ScreenID::TableSettings:
      // The coins window shares this screen ID with the settings, so it is tested first: one press
      // closes it, the next leaves the settings.
      if (panels.mNotEnoughCoinsWindow && panels.mNotEnoughCoinsWindow->activeInHierarchy()) {
        setup.CloseNotEnoughCoins();
      } else {
        setup.OnBackFromTableSettings();  // what the panel's close button does
      }
      break;
    case ScreenID::FindingMatch:
      setup.OnLeaveMatchmakingRequested();
      break;
    case ScreenID::LeaveMatchmaking:
      setup.OnCloseLeaveMatchmaking();
      break;
    case ScreenID::RewardCoins:
      setup.CloseRewardedCoins();
      break;
    case ScreenID::CreateOrJoin:
      setup.OnBackFromCreateOrJoin();
      break;
    case ScreenID::CreateRoomSuccess:
      setup.OnBackFromRoomCreated();
      break;
    case ScreenID::JoinRoom:
      setup.OnBackFromJoinRoom();
      break;
    case ScreenID::CreatingRoom:
    case ScreenID::CreateRoomFailed:
    case ScreenID::JoiningRoom:
      // The connection is dropped before the scene changes, for a failed creation as well as for
      // the attempts still running.
      setup.game().network().Disconnect();
      OnTitleScreen(setup);
      break;
    case ScreenID::JoinRoomFailed:
      HideWindow(panels.mCreateOrJoinFailedScreen);
      OnTitleScreen(setup);  // the service is left already
      break;
    case ScreenID::WaitingForRematch:
      setup.CloseWaitingForRematch();
      break;
    // The alerts slide away, then the first scene.
    case ScreenID::NoInternet:
      SlidePanelOut(panels.mNoInternetScreen, thenFirstScene);
      break;
    case ScreenID::NoHostFound:
      SlidePanelOut(panels.mNoHostScreen, thenFirstScene);
      break;
    case ScreenID::DisconnectedFromGame:
      SlidePanelOut(setup.game().scene().mDisconnectedDialog, thenFirstScene);
      break;
    case ScreenID::NotEnoughCoinsForRematch:
      SlidePanelOut(panels.mNotEnoughCoinsForRematchScreen, thenFirstScene);
      break;
    case ScreenID::Game:  // the HUD's: it pauses the match
    // With no default label, an ID that has no case does nothing, and compilers that check enum
    // switches can report it.
    case ScreenID::ExitGame:
    case ScreenID::LeaveGame:
    case ScreenID::Loading:
      break;
  }
}

}  // namespace bluff
