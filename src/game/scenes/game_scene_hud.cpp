#include "game/scenes/game_scene_hud.h"

#include <string>

#include "game/account/player_preference.h"
#include "game/account/player_profile.h"
#include "game/account/player_progress.h"
#include "game/common/game.h"
#include "game/economy/advert_service.h"
#include "game/scenes/game_scene_back.h"
#include "game/scenes/game_scene_chat.h"
#include "game/scenes/game_scene_hud_pages.h"
#include "game/scenes/game_scene_hud_social.h"
#include "game/table/table_panels.h"
#include "game/table/table_setup.h"
#include "game/ui/dialog_box.h"
#include "game/ui/dialog_prefabs.h"
#include "game/ui/localization.h"
#include "game/ui/ui_builders.h"

namespace bluff {
namespace {

using engine::GameObject;

constexpr float kTableChoiceDelay = 1.f;  // as long as the scene's loading screen stays
constexpr engine::Color kPanelInk = engine::Color::Hex(0x3c2a1a);

// The table's side of the HUD: the table reports its result screen and pauses here, and the HUD
// watches it each frame for the balance and for the back button it shows and hides.
class GameSceneHost : public engine::Behaviour, public ITableHost {
 public:
  engine::WeakRef<GameManager> game;
  engine::WeakRef<TableSetup> setup;  // the table's way in, when it has one
  GameSceneUIController* controller = nullptr;
  GameObject* loadingScreen = nullptr;
  bool openTableChoice = false;

  void OnResultScreen() override {
    if (TableSetup* s = setup.get()) s->OnResultScreen();
    TableSetup::isGameScreen = false;
    if (GameManager* table = game.get()) {
      const TableScene& scene = table->scene();
      if (scene.mBackButton) scene.mBackButton->SetActive(false);
      // A match that ends on a call ends under the call window: the result has the screen alone.
      for (engine::GameObject* window : {scene.mOpenWindow, scene.mBluffWindow,
                                         scene.mSelectOneCardWindow, scene.mSixCardLimitWindow})
        HideWindow(window);
    }
    controller->ShowGameOverScreen();
    if (GameManager* table = game.get(); table && controller->gameOverPanel)
      controller->gameOverPanel->Init(table->LocalSeatIs(table->mWinnerTurn));
  }
  void OnResultClosed() override { controller->ShowGameplayScreen(); }
  void SetPaused(bool paused) override {
    if (controller->gamePaused() != paused) controller->TogglePauseScreen();
  }
  ScreenID CurrentScreen() const override {
    const TableSetup* s = setup.get();
    return s ? s->screenID() : ScreenID::Game;
  }
  void ShowDisconnectedScreen() override {
    TableSetup::isGameScreen = false;
    if (TableSetup* s = setup.get()) s->ShowDisconnectedScreen();
    if (GameManager* table = game.get(); table && table->scene().mBackButton)
      table->scene().mBackButton->SetActive(false);
  }
  void NoHostFound() override {
    if (TableSetup* s = setup.get()) s->NoHostFound();
  }

 protected:
  void Start() override {
    GameManager* table = game.get();
    if (!table) return;
    if (TableSetup* s = setup.get(); s && openTableChoice) {
      // The set-up's own start stopped short of the hand-over; the rest of it runs here.
      s->LoadProfile();
      s->RefreshCoinLabels();
      s->ResetScreens();
      s->CancelInvoke("CloseLoadingScreen");
      Invoke("OpenTableChoice", kTableChoiceDelay, [this] {
        GameManager* t = game.get();
        TableSetup* choice = setup.get();
        if (!t || !choice) return;
        ShowWindow(t->scene().mGameScreen);  // the empty table behind the choice
        choice->OnSelectNoOfPlayers_AI();
      });
    }
    Invoke("HideLoadingScreen", kTableChoiceDelay, [this] {
      if (loadingScreen) loadingScreen->SetActive(false);
    });
  }
  void LateUpdate() override {
    GameManager* table = game.get();
    if (!table) return;
    // The coins button comes and goes with the back button.
    if (controller->mCoinsButton && table->scene().mBackButton)
      controller->mCoinsButton->SetActive(table->scene().mBackButton->activeSelf());
  }
  void OnDestroy() override {
    if (GameManager* table = game.get()) table->SetHost(nullptr);
  }
};

// The digit of each of the first ten cards of the hand, over its visible edge, while the keys can
// pick them.
class KeyHints : public engine::Behaviour {
 public:
  static constexpr int kHints = 10;
  engine::WeakRef<GameManager> game;
  std::function<bool()> blocked;
  std::vector<GameObject*> badges;

 protected:
  void LateUpdate() override {
    GameManager* table = game.get();
    const TableScene* scene = table ? &table->scene() : nullptr;
    const bool show = table && !(blocked && blocked()) && table->isLocalTurn &&
                      Visible(scene->mLocalActionButtons) && !Visible(scene->mBluffWindow) &&
                      !Visible(scene->mOpenWindow);
    const size_t cards = scene && scene->mPlayer1Hand ? scene->mPlayer1Hand->childCount() : 0;
    for (size_t i = 0; i < badges.size(); ++i) {
      const bool shown = show && i < cards;
      badges[i]->SetActive(shown);
      if (!shown) continue;
      const engine::Rect card = scene->mPlayer1Hand->GetChild(i)->transform().WorldRect();
      badges[i]->transform().SetWorldPosition({card.x + 16, card.y + card.h + 14});
    }
  }

 private:
  static bool Visible(const GameObject* o) { return o && o->activeInHierarchy(); }
};

void BuildKeyHints(GameObject* parent, GameManager& game, std::function<bool()> blocked) {
  GameObject* root = MakeStretched(parent, "KeyHints");
  auto* hints = root->AddComponent<KeyHints>();
  hints->game = &game;
  hints->blocked = std::move(blocked);
  for (int i = 0; i < KeyHints::kHints; ++i) {
    GameObject* badge = MakeRect(root, "Hint" + std::to_string(i + 1), {0, 0}, {30, 24});
    auto* back = badge->AddComponent<engine::Image>();
    back->sprite = "UI/hand_count_badge";
    back->raycastTarget = false;
    auto* digit = MakeRect(badge, "Digit", {0, 0}, {30, 24})->AddComponent<engine::Text>();
    digit->text = std::to_string((i + 1) % 10);
    digit->fontSize = 15;
    digit->fontStyle = engine::FontStyle::Bold;
    digit->raycastTarget = false;
    badge->SetActive(false);
    hints->badges.push_back(badge);
  }
}

std::vector<engine::Button*> ButtonsUnder(GameObject* parent) {
  std::vector<engine::Button*> buttons;
  if (!parent) return buttons;
  for (size_t i = 0; i < parent->childCount(); ++i)
    if (auto* button = parent->GetChild(i)->GetComponent<engine::Button>())
      buttons.push_back(button);
  return buttons;
}

// What the digits pick: the rank picker's ranks or the call window's slots while they are up,
// else the local hand from the left.
std::vector<engine::Button*> PickTargets(const TableScene& scene) {
  if (scene.mBluffWindow && scene.mBluffWindow->activeInHierarchy())
    return ButtonsUnder(scene.mBluffWindow->FindChild("Dialog/Ranks"));
  if (scene.mOpenWindow && scene.mOpenWindow->activeInHierarchy()) {
    std::vector<engine::Button*> slots;
    for (OpenViewCard* slot : scene.mCardsInOpenView)
      if (slot && slot->gameObject()->activeInHierarchy()) slots.push_back(slot->mButton);
    return slots;
  }
  return ButtonsUnder(scene.mPlayer1Hand);
}

engine::Button* ButtonOf(GameObject* object) {
  return object ? object->GetComponent<engine::Button>() : nullptr;
}

GameObject* BuildLoadingScreen(GameObject* canvas) {
  GameObject* screen = MakeStretched(canvas, "LoadingScreen");
  screen->AddComponent<engine::Image>()->sprite = "Table/table_bg";
  auto* logo = MakeRect(screen, "Logo", {0, 60}, {420, 210})->AddComponent<engine::Image>();
  logo->sprite = "UI/logo";
  logo->preserveAspect = true;
  auto* status = MakeStyledLabel(screen, "Status", {0, -120}, {600, 50}, "status");
  status->text = GetLocTxt(LKeys::PLEASEWAIT);
  return screen;
}

void WireTable(GameSceneHUD& hud, GameManager& game, GameObject* loading) {
  GameSceneUIController& controller = *hud.controller;
  engine::WeakRef<GameManager> table(&game);
  TableSetup* setup = game.GetComponent<TableSetup>();
  engine::WeakRef<TableSetup> way(setup);
  TableSetup::isGameScreen = false;  // a new scene: the last match's table is gone
  // The back and coins buttons come with the match (and go with its result).
  game.SetBackButton(controller.mBackButton);
  controller.mBackButton->SetActive(false);
  controller.mCoinsButton->SetActive(false);
  // The HUD's label shows the wallet on the table (and counts over its changes); a second
  // balance next to it would only confuse.
  if (engine::Text* label = setup ? setup->panels().mCoinLabels[1] : nullptr)
    label->gameObject()->SetActive(false);
  // The statistics sit on a light panel: dark ink, like the HUD's own panels.
  if (game.scene().mStatsHandler) {
    std::vector<engine::Text*> labels;
    game.scene().mStatsHandler->gameObject()->GetComponentsInChildren(labels, true);
    for (engine::Text* label : labels) label->color = kPanelInk;
  }

  auto& match = controller.match;
  // The lucky draw opens over the table; while it is up the back key closes it and the keys
  // leave the table alone.
  const auto luckyDrawShown = [way] {
    const TableSetup* s = way.get();
    const engine::GameObject* luckyDraw = s ? s->panels().mLuckyDrawWindow : nullptr;
    return luckyDraw && luckyDraw->activeSelf();
  };
  match.isGameScreen = [luckyDrawShown] { return TableSetup::isGameScreen && !luckyDrawShown(); };
  hud.keyboard->blocked = [blocked = hud.keyboard->blocked, luckyDrawShown] {
    return luckyDrawShown() || (blocked && blocked());
  };
  if (auto* coins = controller.mCoinsButton->GetComponent<MarloUiFramework::UIButton>())
    hud.canvas->GetComponent<HUDBindings>()->Bind(coins, [way] {
      if (TableSetup* s = way.get()) s->OnLuckyDraw();
    });
  match.onBackButtonHandler = [way] {
    if (TableSetup* s = way.get()) OnBackButtonHandler(*s);
  };
  match.matchStarted = [table, way] {
    const TableSetup* s = way.get();
    return table.get() && (TableSetup::isGameScreen || (s && s->screenID() == ScreenID::Result));
  };
  match.totalCoins = [] { return PlayerProfile::totalCoins(); };
  match.coinEvents = [](std::function<void(int, int)> handler) {
    return PlayerProfile::SubscribeCoinEvents(std::move(handler));
  };
  match.xpEvents = [](std::function<void(int)> handler) {
    return PlayerProfile::onPlayerXPModifiedEvent.Subscribe([handler](int xp) {
      handler(xp);
      PlayerProgress::OnXPChanged();
    });
  };
  match.countMatch = [] { PlayerProgress::CountMatchPlayed(); };
  hud.canvas->GetComponent<HUDBindings>()->taps.push_back(
      game.onResultDeclared.Subscribe([table](Turn winner) {
        if (GameManager* g = table.get(); g && g->LocalSeatIs(winner))
          PlayerProgress::CountMatchWon();
      }));
  match.disconnect = [table] {
    if (GameManager* g = table.get()) g->network().Disconnect();
  };
  match.showInterstitial = [] { CurrentAdvertService().ShowInterstitial([](bool) {}); };

  auto* host = hud.canvas->AddComponent<GameSceneHost>();
  host->game = table;
  host->setup = way;
  host->controller = &controller;
  host->loadingScreen = loading;
  // The HUD is loaded over the game scene proper: its table starts from the hand-over, unless
  // the scene is to offer its own choice first.
  if (setup) setup->SetEnterFromHandOver(!chooseTableInGameScene);
  host->openTableChoice = chooseTableInGameScene;
  game.SetHost(host);
  WireChat(hud.canvas, game);

  KeyboardPlay& keys = *hud.keyboard;
  keys.pickTargets = [table] {
    GameManager* g = table.get();
    return g ? PickTargets(g->scene()) : std::vector<engine::Button*>{};
  };
  keys.layButton = ButtonOf(game.scene().mLayButton);
  keys.callButton = ButtonOf(game.scene().mCallButton);
  keys.passButton = ButtonOf(game.scene().mPassButton);
}

}  // namespace

GameSceneHUD BuildGameSceneHUD(GameManager* game) {
  if (!game) game = engine::Engine::Get().FindObjectOfType<GameManager>();
  GameSceneHUD hud;
  hud.game = game;
  hud.canvas = GameObject::Create("HUDCanvas");
  hud.canvas->transform().sizeDelta = {1280, 720};
  auto* bindings = hud.canvas->AddComponent<HUDBindings>();

  // The controller starts (and hides every page) only after the pages are built.
  GameObject* controllerObject = GameObject::Create("GameSceneUIController", hud.canvas);
  controllerObject->SetActive(false);
  auto* controller = controllerObject->AddComponent<GameSceneUIController>();
  hud.controller = controller;
  BuildGameplayScreen(hud.canvas, *controller, *bindings);
  BuildGameOverScreen(hud.canvas, *controller, *bindings);
  GameObject* loading = BuildLoadingScreen(hud.canvas);
  BuildPauseScreen(hud.canvas, *controller, *bindings);
  BuildGameRulesWindow(hud.canvas, *controller, *bindings);
  BuildHowToPlayWindow(hud.canvas, *controller, *bindings);
  BuildChatWindow(hud.canvas, *controller, *bindings);
  BuildHUDSocialWindows(hud.canvas, *controller, *bindings);
  CreateDialogBox(hud.canvas);

  hud.keyboard = hud.canvas->AddComponent<KeyboardPlay>();
  hud.keyboard->showKeys = [controller] { controller->ShowHowToPlayWindow(); };
  hud.keyboard->blocked = [controller] {
    return DialogBox::showingDialog() || DialogBox::showingLoadingScreen() ||
           controller->IsAnyWindowOpen() || controller->gamePaused() ||
           Game::uiScreen() != UIScreens::GameplayScreen;
  };
  if (game) {
    WireTable(hud, *game, loading);
    BuildKeyHints(hud.canvas->FindChild("GameplayScreen"), *game, hud.keyboard->blocked);
  }
  controllerObject->SetActive(true);
  return hud;
}

void RegisterGameSceneHUD(engine::Engine& engine) {
  engine.RegisterScene(kGameSceneHUDName, [] { BuildGameSceneHUD(); });
}

}  // namespace bluff
