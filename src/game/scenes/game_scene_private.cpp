/*
 * Builds the private-table screens and fills `TableSetupPanels` with the parts that change later:
 * the screens themselves, the room code, the seat count, the toast and the code field. Buttons do
 * nothing on their own but call a `TableSetup` method, so the course from choosing to creating,
 * joining or failing is decided there. The handlers keep the plain `setup` pointer, so it must
 * outlive these screens.
 */
#include "game/scenes/game_scene_private.h"

#include "game/scenes/scene_nodes.h"
#include "game/scenes/setup_widgets.h"
#include "game/scenes/spinners.h"

namespace bluff {
namespace {

using engine::GameObject;
using scene::BackButton;
using scene::Button;
using scene::Label;
using scene::Line;
using scene::Node;
using scene::Panel;
using scene::Title;

// Here, as in the builders below, Panel returns the whole screen for `panels` and gives back the
// inner paper through `dialog`, the parent for everything placed on it.
void BuildCreateOrJoin(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameManager& game = setup->game();
  GameObject* dialog = nullptr;
  panels.mCreateOrJoinScreen = Panel("CreateOrJoinScreen", root, {640, 400}, &dialog);
  Title(dialog, "Play With Friends");
  Line("Message", dialog, {0, 75, 0}, {560, 50}, "Open a table and share its code, or join one.");
  Button(game, "CreateButton", dialog, {-140, -20, 0}, {240, 90}, "UI/button_green", "Create Table",
         [setup] { setup->OnCreatPrivateRoom(); });
  Button(game, "JoinButton", dialog, {140, -20, 0}, {240, 90}, "UI/button_blue", "Join Table",
         [setup] { setup->OnJoinPrivateRoom(); });
  BackButton(setup, dialog, {0, -140, 0}, "Back");
}

void BuildCreatingRoom(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameObject* dialog = nullptr;
  panels.mCreatingRoomScreen = Panel("CreatingRoomScreen", root, {600, 380}, &dialog);
  // The title is kept because creating and joining share this screen; "Creating Room" is only its
  // first text.
  panels.mCreateOrJoiningLabel = Title(dialog, "Creating Room");
  GameObject* wheel =
      scene::Picture("Spinner", dialog, {0, 30, 0}, {80, 80}, "UI/loading_spinner")->gameObject();
  wheel->AddComponent<RotationHandler>();
  // Starts empty, with its place already reserved between the spinner and the cancel button.
  panels.mJoiningRoomDetail = Line("Detail", dialog, {0, -50, 0}, {540, 50}, "");
  BackButton(setup, dialog, {0, -125, 0}, "Cancel");
}

void BuildRoomCreated(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameManager& game = setup->game();
  GameObject* dialog = nullptr;
  panels.mRoomCreatedScreen = Panel("RoomCreatedScreen", root, {640, 480}, &dialog);
  Title(dialog, "Room Created");
  Line("Message", dialog, {0, 130, 0}, {560, 40}, "Give your friends this code:");
  GameObject* plate = Node("CodePlate", dialog, {0, 55, 0}, {300, 100});
  plate->AddComponent<engine::Image>()->sprite = "UI/text_line_bg";
  // The code and the seat count below are empty at build time and have to be written before the
  // screen tells the player anything.
  panels.mRoomCodeLabel = Label("Code", plate, {0, 0, 0}, {290, 96}, "", 64);
  panels.mRoomCodeLabel->fontStyle = engine::FontStyle::Bold;
  panels.mRoomSeatsLabel = Line("Seats", dialog, {0, -25, 0}, {560, 40}, "");
  // Between the count and the buttons, so nothing over the dialog hides it.
  GameObject* toast =
      scene::Picture("ShareToast", dialog, {0, -88, 0}, {600, 48}, "UI/toast_bg")->gameObject();
  // The strip covers y -64 to -112. The seat line ends at -45 and the share button starts at -137,
  // so the toast hides neither. The strip and its text are kept apart: one to show or hide, the
  // other to write.
  panels.mShareToast = toast;
  panels.mShareToastText = Label("Text", toast, {0, 0, 0}, {580, 44}, "", 20);
  Button(game, "ShareButton", dialog, {-120, -170, 0}, {200, 66}, "UI/button_green", "Share",
         [setup] { setup->ShareCode(); });
  BackButton(setup, dialog, {120, -170, 0}, "Leave");
}

void BuildJoinRoom(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameManager& game = setup->game();
  GameObject* dialog = nullptr;
  panels.mJoinRoomScreen = Panel("JoinRoomScreen", root, {600, 400}, &dialog);
  Title(dialog, "Join Room");
  Line("Message", dialog, {0, 85, 0}, {540, 40}, "Type the four-digit code of the table:");
  GameObject* field = Node("CodeField", dialog, {0, 5, 0}, {260, 80});
  field->AddComponent<engine::Image>()->sprite = "UI/text_line_bg";
  auto* input = field->AddComponent<engine::InputField>();
  input->contentType = engine::InputField::ContentType::IntegerNumber;
  // The limit of 4 matches the message above and the "0000" hint; a code of another length needs
  // all three changed.
  input->characterLimit = 4;
  engine::Text* typed = Label("Text", field, {0, 0, 0}, {240, 76}, "", 48);
  typed->fontStyle = engine::FontStyle::Bold;
  // The typed text and the hint below have the same place and size, so the digits appear exactly
  // where the hint stood.
  input->textComponent = typed;
  engine::Text* hint = Label("Placeholder", field, {0, 0, 0}, {240, 76}, "0000", 48);
  hint->color = engine::Color::White().WithAlpha(0.35f);
  input->placeholder = hint;
  panels.mJoinRoomInputField = input;  // the set-up watches its edits
  // The only button of these screens whose pointer is kept, so it can still be reached after
  // building.
  panels.mJoinButton = Button(game, "JoinButton", dialog, {-120, -120, 0}, {200, 66},
                              "UI/button_green", "Join", [setup] { setup->OnJoin(); });
  BackButton(setup, dialog, {120, -120, 0}, "Back");
}

// One screen serves several failures: title and detail are kept so that they can be rewritten, and
// "Invalid Room Code" is just the starting title. The no-host alert has a fixed text, so only its
// panel is kept.
void BuildFailures(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  const scene::Alert failed =
      scene::AlertPanel(setup, "CreateOrJoinFailedScreen", root, "Invalid Room Code", "");
  panels.mCreateOrJoinFailedScreen = failed.panel;
  panels.mCreateOrJoinFailed = failed.title;
  panels.mCreateOrJoinFailedDetail = failed.detail;
  panels.mNoHostScreen =
      scene::AlertPanel(setup, "NoHostScreen", root, "Host Left",
                        "The player who opened this table has left before the match began.")
          .panel;
}

}  // namespace

// Each builder fills its own fields and reads none of the others', so the order here decides only
// the order of the screens under `root`.
void BuildPrivateTablePanels(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  BuildCreateOrJoin(setup, panels, root);
  BuildCreatingRoom(setup, panels, root);
  BuildRoomCreated(setup, panels, root);
  BuildJoinRoom(setup, panels, root);
  BuildFailures(setup, panels, root);
}

}  // namespace bluff
