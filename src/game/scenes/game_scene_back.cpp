#include "game/scenes/game_scene_back.h"

#include "engine/core/engine.h"
#include "engine/tween/tween.h"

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
                    {t.localPosition, GameManager::kPanelAbove}, kPanelSlideTime)
      .SetTarget(&t)
      .OnComplete([weak, done = std::move(done)] {
        if (auto* object = weak.get()) object->SetActive(false);
        if (done) done();
      });
}

void OnTitleScreen(GameManager& game) {
  engine::Engine& e = game.engine();
  if (e.HasScene(GameManager::firstSceneName)) e.LoadScene(GameManager::firstSceneName);
}

void OnBackButtonHandler(GameManager& game) {
  engine::WeakRef<GameManager> weak(&game);
  auto thenFirstScene = [weak] {
    if (GameManager* g = weak.get()) OnTitleScreen(*g);
  };
  switch (game.mScreenID) {
    case ScreenID::Result:
      game.ResetGame();
      break;
    case ScreenID::Profile:
      GameManager::HideWindow(game.mProfileWindow);
      OnTitleScreen(game);
      break;
    case ScreenID::LuckyDraw:
      game.CloseLuckyDraw();
      break;
    case ScreenID::TableSettings:
      if (game.mNotEnoughCoinsWindow && game.mNotEnoughCoinsWindow->activeInHierarchy()) {
        game.CloseNotEnoughCoins();
      } else {
        game.OnCloseSelectNoOfPlayers();  // what the panel's close button does
      }
      break;
    case ScreenID::RewardCoins:
      game.CloseRewardedCoins();
      break;
    case ScreenID::NoInternet:
      SlidePanelOut(game.mNoInternetScreen, thenFirstScene);
      break;
    case ScreenID::CreatingRoom:
    case ScreenID::CreateRoomFailed:
    case ScreenID::JoiningRoom:
      game.network().Disconnect();
      OnTitleScreen(game);
      break;
    case ScreenID::JoinRoomFailed:
    case ScreenID::NoHostFound:
    case ScreenID::DisconnectedFromGame:
    case ScreenID::NotEnoughCoinsForRematch:
      OnTitleScreen(game);
      break;
    default:
      break;  // the table is the HUD's; the matchmaking panels bring their own steps
  }
}

}  // namespace bluff
