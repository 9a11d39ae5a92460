#include "game/scenes/game_scene_private.h"

#include "game/scenes/game_scene_back.h"
#include "game/scenes/scene_nodes.h"
#include "game/scenes/setup_widgets.h"
#include "game/scenes/spinners.h"

namespace bluff {
namespace {

using engine::GameObject;
using scene::Button;
using scene::Label;
using scene::Node;
using scene::Panel;

engine::Text* Title(GameObject* dialog, float y, const std::string& text) {
  engine::Text* title = Label("Title", dialog, {0, y, 0}, {560, 60}, text, 34);
  title->fontStyle = engine::FontStyle::Bold;
  return title;
}

// The back key's step for the screen showing, as its own button.
void BackButton(TableSetup* setup, GameObject* dialog, engine::Vec3 at, const std::string& text,
                const std::string& sprite = "UI/button_red") {
  Button(setup->game(), "BackButton", dialog, at, {200, 66}, sprite, text,
         [setup] { OnBackButtonHandler(*setup); });
}

void BuildCreateOrJoin(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameManager& game = setup->game();
  GameObject* dialog = nullptr;
  panels.mCreateOrJoinScreen = Panel("CreateOrJoinScreen", root, {640, 400}, &dialog);
  Title(dialog, 140, "Play With Friends");
  Label("Message", dialog, {0, 75, 0}, {560, 50}, "Open a table and share its code, or join one.",
        24);
  Button(game, "CreateButton", dialog, {-140, -20, 0}, {240, 90}, "UI/button_green", "Create Table",
         [setup] { setup->OnCreatPrivateRoom(); });
  Button(game, "JoinButton", dialog, {140, -20, 0}, {240, 90}, "UI/button_blue", "Join Table",
         [setup] { setup->OnJoinPrivateRoom(); });
  BackButton(setup, dialog, {0, -140, 0}, "Back");
}

void BuildCreatingRoom(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameObject* dialog = nullptr;
  panels.mCreatingRoomScreen = Panel("CreatingRoomScreen", root, {600, 360}, &dialog);
  panels.mCreateOrJoiningLabel = Title(dialog, 120, "Creating Room");
  GameObject* wheel =
      scene::Picture("Spinner", dialog, {0, 30, 0}, {80, 80}, "UI/loading_spinner")->gameObject();
  wheel->AddComponent<RotationHandler>();
  panels.mJoiningRoomDetail = Label("Detail", dialog, {0, -50, 0}, {540, 50}, "", 24);
  BackButton(setup, dialog, {0, -125, 0}, "Cancel");
}

void BuildRoomCreated(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameManager& game = setup->game();
  GameObject* dialog = nullptr;
  panels.mRoomCreatedScreen = Panel("RoomCreatedScreen", root, {640, 440}, &dialog);
  Title(dialog, 170, "Room Created");
  Label("Message", dialog, {0, 115, 0}, {560, 40}, "Give your friends this code:", 24);
  GameObject* plate = Node("CodePlate", dialog, {0, 40, 0}, {300, 100});
  plate->AddComponent<engine::Image>()->sprite = "UI/text_line_bg";
  panels.mRoomCodeLabel = Label("Code", plate, {0, 0, 0}, {290, 96}, "", 64);
  panels.mRoomCodeLabel->fontStyle = engine::FontStyle::Bold;
  panels.mRoomSeatsLabel = Label("Seats", dialog, {0, -40, 0}, {560, 40}, "", 24);
  Button(game, "ShareButton", dialog, {-120, -140, 0}, {200, 66}, "UI/button_green", "Share",
         [setup] { setup->ShareCode(); });
  BackButton(setup, dialog, {120, -140, 0}, "Leave");
  // Over the lower edge of the screen, clear of the dialog's buttons.
  GameObject* toast =
      scene::Picture("ShareToast", root, {0, -300, 0}, {760, 56}, "UI/toast_bg")->gameObject();
  panels.mShareToast = toast;
  panels.mShareToastText = Label("Text", toast, {0, 0, 0}, {730, 50}, "", 22);
}

void BuildJoinRoom(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameManager& game = setup->game();
  GameObject* dialog = nullptr;
  panels.mJoinRoomScreen = Panel("JoinRoomScreen", root, {600, 400}, &dialog);
  Title(dialog, 140, "Join Room");
  Label("Message", dialog, {0, 80, 0}, {540, 40}, "Type the four-digit code of the table:", 24);
  GameObject* field = Node("CodeField", dialog, {0, 5, 0}, {260, 80});
  field->AddComponent<engine::Image>()->sprite = "UI/text_line_bg";
  auto* input = field->AddComponent<engine::InputField>();
  input->contentType = engine::InputField::ContentType::IntegerNumber;
  input->characterLimit = 4;
  engine::Text* typed = Label("Text", field, {0, 0, 0}, {240, 76}, "", 48);
  typed->fontStyle = engine::FontStyle::Bold;
  input->textComponent = typed;
  engine::Text* hint = Label("Placeholder", field, {0, 0, 0}, {240, 76}, "0000", 48);
  hint->color = engine::Color::White().WithAlpha(0.35f);
  input->placeholder = hint;
  panels.mJoinRoomInputField = input;  // the set-up watches its edits
  panels.mJoinButton = Button(game, "JoinButton", dialog, {-120, -120, 0}, {200, 66},
                              "UI/button_green", "Join", [setup] { setup->OnJoin(); });
  BackButton(setup, dialog, {120, -120, 0}, "Back");
}

void BuildFailures(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  GameObject* dialog = nullptr;
  panels.mCreateOrJoinFailedScreen = Panel("CreateOrJoinFailedScreen", root, {600, 340}, &dialog);
  panels.mCreateOrJoinFailed = Title(dialog, 100, "Invalid Room Code");
  panels.mCreateOrJoinFailedDetail = Label("Detail", dialog, {0, 10, 0}, {520, 100}, "", 26);
  BackButton(setup, dialog, {0, -110, 0}, "OK", "UI/button_green");

  panels.mNoHostScreen = Panel("NoHostScreen", root, {600, 340}, &dialog);
  Title(dialog, 100, "Host Left");
  Label("Detail", dialog, {0, 10, 0}, {520, 100},
        "The player who opened this table has left before the match began.", 26);
  BackButton(setup, dialog, {0, -110, 0}, "OK", "UI/button_green");
}

}  // namespace

void BuildPrivateTablePanels(TableSetup* setup, TableSetupPanels& panels, GameObject* root) {
  BuildCreateOrJoin(setup, panels, root);
  BuildCreatingRoom(setup, panels, root);
  BuildRoomCreated(setup, panels, root);
  BuildJoinRoom(setup, panels, root);
  BuildFailures(setup, panels, root);
}

}  // namespace bluff
