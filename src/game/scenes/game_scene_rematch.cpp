/*
 * Builds what a player sees between two matches at one table: the countdown on the result screen,
 * the waiting screen with its question about leaving, and the alert for too few coins. Labels and
 * panels go to `TableSetupPanels`, but the waiting screen goes into the game's `TableScene`. The
 * game must already have its scene attached, since the result screen is read from it and the whole
 * scene is attached again at the end.
 */
#include "game/scenes/game_scene_rematch.h"

#include "game/scenes/scene_nodes.h"
#include "game/scenes/setup_widgets.h"
#include "game/scenes/spinners.h"
#include "game/table/game_manager.h"
#include "game/table/rematch_handlers.h"

namespace bluff {
namespace {

using engine::GameObject;
using scene::BackButton;
using scene::Button;
using scene::Label;
using scene::Line;
using scene::Panel;
using scene::Title;

// Without a result screen there is no countdown, and `mRematchTimerLabel` keeps its old value. The
// strip covers y -134 to -182, 8 above the top of the HUD's continue button at -190.
void BuildCountdown(TableSetup* setup, TableSetupPanels& panels) {
  GameObject* result = setup->game().scene().mResultScreen;
  if (!result) return;
  // Under the statistics, over the way on: clear of the rows and of the leave notice.
  GameObject* strip =
      scene::Picture("RematchCountdown", result, {440, -158, 0}, {330, 48}, "UI/text_line_bg")
          ->gameObject();
  panels.mRematchTimerLabel = Label("Text", strip, {0, 0, 0}, {316, 44}, "", 22);
  // The handler sits on the result screen and not on the strip, so hiding the strip does not
  // switch the handler off with it.
  auto* countdown = result->AddComponent<RematchTimerHandler>();
  countdown->mGame = setup;
  countdown->mRematchTimerLabel = panels.mRematchTimerLabel;
  countdown->mRematchTimerStrip = strip;
  strip->SetActive(false);
}

GameObject* BuildWaitingScreen(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameObject* dialog = nullptr;
  GameObject* screen = Panel("RematchWaitScreen", root, {600, 400}, &dialog);
  Title(dialog, "Rematch");
  Line("Message", dialog, {0, 85, 0}, {540, 44}, "Waiting for the other players...");
  GameObject* wheel =
      scene::Picture("Spinner", dialog, {-90, 10, 0}, {70, 70}, "UI/loading_spinner")->gameObject();
  wheel->AddComponent<RotationHandler>();
  panels.mRematchWaitClock = Line("Clock", dialog, {40, 10, 0}, {160, 60}, "00:00", 40);
  panels.mRematchWaitClock->fontStyle = engine::FontStyle::Bold;
  BackButton(setup, dialog, {0, -120, 0}, "Stop waiting");
  // Sits on the waiting screen itself, next to the clock label it is given.
  auto* clock = screen->AddComponent<RematchHandler>();
  clock->mGame = setup;
  clock->mTimer = panels.mRematchWaitClock;

  // From here `dialog` is the paper of the second window; `screen` still holds the waiting screen
  // that is returned.
  panels.mStopWaitingWindow = Panel("StopWaitingWindow", root, {560, 340}, &dialog);
  Title(dialog, "Stop Waiting");
  Line("Message", dialog, {0, 20, 0}, {480, 90}, "Leave the table instead of playing again?");
  // The two handlers differ only by "On": OnCloseWaitingForRematch belongs to "Leave",
  // CloseWaitingForRematch to "Wait". Swapping them would turn the answers round.
  Button(setup->game(), "LeaveButton", dialog, {-120, -100, 0}, {200, 66}, "UI/button_red", "Leave",
         [setup] { setup->OnCloseWaitingForRematch(); });
  Button(setup->game(), "StayButton", dialog, {120, -100, 0}, {200, 66}, "UI/button_green", "Wait",
         [setup] { setup->CloseWaitingForRematch(); });
  return screen;
}

void BuildNotEnoughCoins(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  panels.mNotEnoughCoinsForRematchScreen =
      scene::AlertPanel(
          setup, "NotEnoughCoinsForRematchScreen", root, "Not Enough Coins",
          "Your coins no longer cover this table's stake, so there is no rematch for you.")
          .panel;
}

}  // namespace

void BuildRematchPanels(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  BuildCountdown(setup, panels);
  GameObject* waiting = BuildWaitingScreen(setup, panels, root);
  BuildNotEnoughCoins(setup, panels, root);
  // The table keeps its waiting screen with its other screens: no result or turn timer while
  // it shows.
  TableScene scene = setup->game().scene();
  // `scene` is a copy, so this change reaches the game only through AttachScene. Starting from the
  // current scene keeps its other fields as they were.
  scene.mRematchWaitScreen = waiting;
  setup->game().AttachScene(scene);
}

}  // namespace bluff
