/*
 * Assembles the playable game scene in code. BuildGameScene takes the table, has
 * BuildTableSetupPanels put a TableSetup on the same object, then connects the computer player,
 * the host, the room session and the lucky draw. The panel builders share one TableSetupPanels:
 * each creates its dialogs and stores the pointers there, while the button callbacks capture the
 * TableSetup and call straight into it. The set-up must therefore exist before any builder runs,
 * and it receives the filled struct only after the last builder has finished and the panels are
 * hidden.
 */
#include "game/scenes/game_scene_setup.h"
#include "game/scenes/scene_nodes.h"

#include <string>

#include "game/economy/lucky_draw_hooks.h"
#include "game/online/room_service_manager.h"
#include "game/scenes/avatar_picker.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_scene_back.h"
#include "game/scenes/game_scene_private.h"
#include "game/scenes/game_scene_rematch.h"
#include "game/scenes/lucky_draw_window.h"
#include "game/scenes/setup_widgets.h"
#include "game/table/fake_player_data.h"

namespace bluff {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using scene::Button;
using scene::Label;
using scene::Node;
using scene::Panel;

// Three seat-count buttons with their ticks.
GameObject* SeatButtons(TableSetup* setup, GameObject* parent, const std::string& name, Vec3 at,
                        bool offline, std::array<engine::Image*, 3>& ticks) {
  GameObject* row = Node(name, parent, at, {600, 110});
  for (int k = 0; k < 3; ++k) {
    // k runs from 0 to 2, so the buttons stand for 2, 3 and 4 seats at x = -200, 0 and 200.
    const int seats = k + 2;
    const Vec3 place{-200.f + 200.f * static_cast<float>(k), 0, 0};
    engine::Button* button =
        Button(setup->game(), std::to_string(seats) + "Players", row, place, {170, 90},
               "UI/button_blue", std::to_string(seats) + " Players", [setup, seats, offline] {
                 // Each button carries its own seat count and the row's offline flag by value, so
                 // one builder serves both rows; only the handler called differs.
                 const Mode mode = ModeForSeats(seats);
                 if (offline) {
                   if (mode == Mode::TwoPlayer) setup->On2PlayerMode_AI();
                   if (mode == Mode::ThreePlayer) setup->On3PlayerMode_AI();
                   if (mode == Mode::FourPlayer) setup->On4PlayerMode_AI();
                 } else {
                   if (mode == Mode::TwoPlayer) setup->On2PlayerMode();
                   if (mode == Mode::ThreePlayer) setup->On3PlayerMode();
                   if (mode == Mode::FourPlayer) setup->On4PlayerMode();
                 }
               });
    auto* tick =
        Node("Tick", button->gameObject(), {60, 30, 0}, {40, 40})->AddComponent<engine::Image>();
    tick->sprite = "Icons/icon_tick";
    // The tick lies on top of the button, so it must not take the pointer hits meant for the
    // button.
    tick->raycastTarget = false;
    tick->fillMethod = engine::Image::FillMethod::Horizontal;
    // Only the two-seat tick starts visible.
    tick->gameObject()->SetActive(k == 0);
    // Ticks are stored by position, so the tick for n seats is at n - 2: four seats is index 2.
    ticks[static_cast<size_t>(k)] = tick;
  }
  return row;
}

void BuildTableChoice(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameManager& game = setup->game();
  GameObject* dialog = nullptr;
  GameObject* panel = Panel("TableSelection", root, {1000, 560}, &dialog);
  panels.mTableSelection = panel;
  Label("Title", dialog, {0, 230, 0}, {600, 60}, "Choose a table", 34);
  Label("CoinsLabel", dialog, {380, 230, 0}, {180, 50}, "0", 26);
  // Found by name, so the string must stay the same as in the Label call above.
  panels.mCoinLabels[2] = dialog->FindChild("CoinsLabel")->GetComponent<engine::Text>();
  // Both rows are built at the same place and this function hides neither, so showing one calls
  // for hiding the other.
  panels.mSelectNoOfPlayers =
      SeatButtons(setup, dialog, "SeatCount", {0, 120, 0}, false, panels.mSeatTicks);
  panels.mSelectNoOfPlayers_AI =
      SeatButtons(setup, dialog, "SeatCount_AI", {0, 120, 0}, true, panels.mSeatTicks_AI);
  GameObject* stakes = Node("Stakes", dialog, {0, -40, 0}, {900, 130});
  // Buttons are 180 apart and 160 wide: stake 50 is at x = -360 and stake 5000 at 360. The row is
  // 900 wide, so a sixth stake would land at 540, beyond its edge at 450.
  for (size_t k = 0; k < kTableStakes.size(); ++k) {
    const int stake = kTableStakes[k];
    Button(game, "Table_" + std::to_string(stake), stakes,
           {-360.f + 180.f * static_cast<float>(k), 0, 0}, {160, 110}, "UI/button_green",
           std::to_string(stake), [setup, stake] { setup->OnTableSelected(stake); });
  }
  Button(game, "CloseButton", dialog, {440, -230, 0}, {90, 60}, "UI/button_red", "X",
         [setup] { setup->OnBackFromTableSettings(); });
}

void BuildNotices(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameManager& game = setup->game();
  // Each Panel call below points this at its own new dialog, so a panel's labels and buttons must
  // be added before the next Panel call.
  GameObject* dialog = nullptr;
  panels.mNotEnoughCoinsWindow = Panel("NotEnoughCoinsWindow", root, {560, 340}, &dialog);
  // Kept now, because the next Panel call overwrites `dialog`.
  panels.mNotEnoughCoinsDialog = dialog;
  Label("Message", dialog, {0, 50, 0}, {480, 120}, "Not enough coins for this table.", 26);
  Button(game, "CloseButton", dialog, {0, -90, 0}, {200, 66}, "UI/button_green", "OK",
         [setup] { setup->CloseNotEnoughCoins(); });

  panels.mRewardCoinsWindow = Panel("RewardCoinsWindow", root, {560, 340}, &dialog);
  Label("Message", dialog, {0, 50, 0}, {480, 120},
        "You earned " + std::to_string(TableSetup::kRewardVideoCoins) + " coins!", 26);
  Button(game, "CloseButton", dialog, {0, -90, 0}, {200, 66}, "UI/button_green", "Collect",
         [setup] { setup->CloseRewardedCoins(); });

  panels.mLuckyDrawWindow = Panel("LuckyDrawWindow", root, {800, 560}, &dialog);
  Button(game, "CloseButton", dialog, {340, 230, 0}, {90, 60}, "UI/button_red", "X",
         [setup] { setup->CloseLuckyDraw(); });
  BuildLuckyDrawWheel(setup, panels.mLuckyDrawWindow, dialog);

  panels.mProfileWindow = Panel("ProfileWindow", root, {700, 480}, &dialog);
  ProfileHandler* picker = BuildAvatarPicker(setup, dialog);
  // This button calls the picker, not the set-up. The capture is a plain pointer, so the picker
  // has to live as long as the button.
  Button(game, "DoneButton", dialog, {0, -180, 0}, {200, 66}, "UI/button_green", "Done",
         [picker] { picker->OnSetProfile(); });

  // This dialog gets a message and no button, so the player cannot dismiss it from here.
  panels.mNoInternetScreen = Panel("NoInternetScreen", root, {560, 340}, &dialog);
  Label("Message", dialog, {0, 50, 0}, {480, 120}, "No internet connection.", 26);
}

// The finding-match screen with its clock and leave button, and the leave confirmation.
void BuildMatchmaking(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameManager& game = setup->game();
  GameObject* dialog = nullptr;
  panels.mFindingMatchScreen = Panel("FindingMatchScreen", root, {560, 340}, &dialog);
  Label("Message", dialog, {0, 90, 0}, {480, 60}, "Finding a table...", 30);
  panels.mFindingMatchLabel = Label("Clock", dialog, {0, 20, 0}, {200, 60}, "00:00", 34);
  // Leaving takes two presses: this button calls OnLeaveMatchmakingRequested, and only the red
  // button of the confirmation below calls OnLeaveMatchmaking.
  Button(game, "LeaveButton", dialog, {0, -100, 0}, {200, 66}, "UI/button_red", "Leave",
         [setup] { setup->OnLeaveMatchmakingRequested(); });
  panels.mLeaveMatchmakingWindow = Panel("LeaveMatchmakingWindow", root, {560, 340}, &dialog);
  Label("Message", dialog, {0, 60, 0}, {480, 120}, "Stop looking for a table?", 28);
  Button(game, "YesButton", dialog, {-120, -90, 0}, {200, 66}, "UI/button_red", "Leave",
         [setup] { setup->OnLeaveMatchmaking(); });
  Button(game, "NoButton", dialog, {120, -90, 0}, {200, 66}, "UI/button_green", "Stay",
         [setup] { setup->OnCloseLeaveMatchmaking(); });
}

}  // namespace

TableSetup* BuildTableSetupPanels(GameManager* game) {
  GameObject* root = game->gameObject();
  GameObject* screen = game->scene().mGameScreen;
  auto* setup = root->AddComponent<TableSetup>(*game);
  TableSetupPanels panels;
  // The scene counts seats from 1 and the array from 0: index 3 holds "Seat4".
  for (int index = 0; index < 4; ++index)
    panels.mSeatObjects[static_cast<size_t>(index)] =
        screen->FindChild("Seat" + std::to_string(index + 1));
  panels.mBetLabel = Label("BetLabel", screen, {0, -150, 0}, {260, 40}, "Bet: 0", 24);
  panels.mCoinLabels[1] = Label("CoinsLabel", screen, {520, 320, 0}, {200, 40}, "0", 24);
  panels.mCoinLabels[0] = panels.mCoinLabels[1];  // the table's own panel shows the main balance
  BuildTableChoice(setup, panels, root);
  BuildNotices(setup, panels, root);
  BuildMatchmaking(setup, panels, root);
  BuildPrivateTablePanels(setup, panels, root);
  BuildRematchPanels(setup, panels, root);
  // Hides every panel in the list in one place after all the builders have run. The pointers are
  // used without a check, so each must have been filled by then, including those from the
  // private-table and rematch builders. A new panel that should start hidden has to be added here.
  for (auto* panel :
       {panels.mTableSelection, panels.mNotEnoughCoinsWindow, panels.mRewardCoinsWindow,
        panels.mLuckyDrawWindow, panels.mProfileWindow, panels.mNoInternetScreen,
        panels.mFindingMatchScreen, panels.mLeaveMatchmakingWindow, panels.mCreateOrJoinScreen,
        panels.mCreatingRoomScreen, panels.mRoomCreatedScreen, panels.mJoinRoomScreen,
        panels.mCreateOrJoinFailedScreen, panels.mNoHostScreen, panels.mShareToast,
        game->scene().mRematchWaitScreen, panels.mStopWaitingWindow,
        panels.mNotEnoughCoinsForRematchScreen})
    panel->SetActive(false);
  // `panels` is a local that ends with this function, so anything the set-up needs from it must be
  // stored before this call.
  setup->AttachPanels(panels);
  return setup;
}

GameManager* BuildGameScene(GameObject* parent, bool fromHandOver) {
  GameManager* game = BuildGameTable(parent);
  TableSetup* setup = BuildTableSetupPanels(game);
  game->SetAI(game->scene().mAIManager);
  game->SetHost(setup);  // until a HUD is loaded over the scene
  game->gameObject()->AddComponent<BackendServiceManager>();  // the substitute-player records
  // The room session: the table's network for online play (offline it stays unused).
  game->SetNetwork(game->gameObject()->AddComponent<RoomServiceManager>(*game, *setup));
  setup->SetEnterFromHandOver(fromHandOver);
  // The callbacks below can be called after the set-up is gone; a weak reference then gives null,
  // where a plain pointer would dangle.
  engine::WeakRef<TableSetup> weak(setup);
  // The disconnected dialog's only way on is back to the first scene.
  if (GameObject* dialog = game->scene().mDisconnectedDialog)
    if (GameObject* back = dialog->FindChild("Dialog/BackButton"))
      game->Bind(back->GetComponent<engine::Button>(), [weak] {
        if (TableSetup* s = weak.get()) OnBackButtonHandler(*s);
      });
  // This hook is static and stays assigned when the scene goes away. It returns false once the
  // set-up no longer exists, which tells the caller that no chips were given. Building another
  // scene replaces it.
  LuckyDrawHooks::giftChips = [weak](int coins) {
    TableSetup* s = weak.get();
    if (s) s->GiftChips(coins);
    return s != nullptr;
  };
  return game;
}

}  // namespace bluff
