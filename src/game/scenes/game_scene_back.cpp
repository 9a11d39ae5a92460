#include "game/scenes/game_scene_back.h"

#include "engine/core/engine.h"
#include "engine/tween/tween.h"
#include "game/table/game_manager.h"
#include "game/table/table_panels.h"

namespace bluff {

void SlidePanelOut(engine::GameObject* panel, std::function<void()> done) {
  if (!panel) {
    if (done) done();
    return;
  }
  auto& t = panel->transform();
  engine::CurrentTweenManager().KillTarget(&t);
  engine::WeakRef<engine::GameObject> weak(panel);
  engine::TweenPath([&t] { return t.localPosition; }, [&t](engine::Vec3 p) { t.localPosition = p; },
                    {t.localPosition, kPanelAbove}, kPanelSlideTime)
      .SetTarget(&t)
      .OnComplete([weak, done = std::move(done)] {
        if (auto* object = weak.get()) object->SetActive(false);
        if (done) done();
      });
}

void OnTitleScreen(TableSetup& setup) {
  engine::Engine& e = setup.engine();
  if (e.HasScene(TableSetup::firstSceneName)) e.LoadScene(TableSetup::firstSceneName);
}

void OnBackButtonHandler(TableSetup& setup) {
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
      if (panels.mNotEnoughCoinsWindow && panels.mNotEnoughCoinsWindow->activeInHierarchy()) {
        setup.CloseNotEnoughCoins();
      } else {
        setup.OnBackFromTableSettings();  // what the panel's close button does
      }
      break;
    case ScreenID::RewardCoins:
      setup.CloseRewardedCoins();
      break;
    case ScreenID::NoInternet:
      SlidePanelOut(panels.mNoInternetScreen, thenFirstScene);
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
      setup.game().network().Disconnect();
      OnTitleScreen(setup);
      break;
    case ScreenID::JoinRoomFailed:
    case ScreenID::NoHostFound:
    case ScreenID::DisconnectedFromGame:
    case ScreenID::NotEnoughCoinsForRematch:
      OnTitleScreen(setup);
      break;
    default:
      break;  // the table is the HUD's; the matchmaking panels bring their own steps
  }
}

}  // namespace bluff
