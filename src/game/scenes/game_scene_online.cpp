/*
 * Builds the table's online notices and stores their objects and texts in the `TableScene` it is
 * given, through which they are reached later. Two things must be in place beforehand:
 * `mResultScreen`, which carries the second leave toast, and the seats under `screen`, which are
 * found by name.
 */
#include "game/scenes/game_scene_online.h"

#include <string>

#include "game/scenes/scene_nodes.h"
#include "game/scenes/spinners.h"

namespace bluff {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using scene::Label;
using scene::Node;
using scene::Picture;

constexpr engine::Color kInkOnPaper = engine::Color::Hex(0x3b2a1e);

// A dimmed backdrop that takes every tap, and its dialog on the window paper.
GameObject* Dialog(const std::string& name, GameObject* root, Vec2 size, GameObject** dialog) {
  // Returns the whole window, backdrop included, which is the object to show or hide; `dialog`
  // receives the inner paper, on which the caller places its parts.
  GameObject* window = GameObject::Create(name, root);
  window->transform().Stretch();
  window->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
  *dialog = Node("Dialog", window, {0, 0, 0}, size);
  (*dialog)->AddComponent<engine::Image>()->sprite = "UI/dialog_bg";
  return window;
}

// A toast: a dark strip with one line of text, which lets taps through.
GameObject* Toast(const std::string& name, GameObject* parent, Vec3 at, engine::Text** text) {
  GameObject* toast = Picture(name, parent, at, {760, 64}, "UI/toast_bg")->gameObject();
  *text = Label("Text", toast, {0, 0, 0}, {720, 56}, "", 24);
  return toast;
}

}  // namespace

void BuildOnlineNotices(TableScene& scene, GameObject* root, GameObject* screen) {
  GameObject* dialog = nullptr;
  scene.mFetchDataDialog = Dialog("FetchDataDialog", root, {520, 260}, &dialog);
  GameObject* wheel =
      Picture("Spinner", dialog, {0, 40, 0}, {80, 80}, "UI/loading_spinner")->gameObject();
  wheel->AddComponent<RotationHandler>();
  Label("Message", dialog, {0, -50, 0}, {460, 60}, "Catching up with the table...", 26)->color =
      kInkOnPaper;

  scene.mQuitToast = Toast("QuitToast", root, {0, 200, 0}, &scene.mQuitToastText);
  // This toast is a child of the result screen, so it appears and disappears with it. Without a
  // result screen both fields keep what they held.
  if (scene.mResultScreen)
    scene.mResultQuitToast =
        Toast("QuitToast", scene.mResultScreen, {0, -310, 0}, &scene.mResultQuitToastText);

  // `dialog` is pointed at the new paper here: parts created above belong to the fetch dialog,
  // those below to this one.
  scene.mDisconnectedDialog = Dialog("DisconnectedDialog", root, {600, 360}, &dialog);
  engine::Text* title = Label("Title", dialog, {0, 110, 0}, {520, 60}, "Disconnected", 34);
  title->color = kInkOnPaper;
  title->fontStyle = engine::FontStyle::Bold;
  Label("Message", dialog, {0, 20, 0}, {520, 100}, "You are no longer connected to the table.", 26)
      ->color = kInkOnPaper;
  GameObject* back = Node("BackButton", dialog, {0, -110, 0}, {220, 70});
  back->AddComponent<engine::Image>()->sprite = "UI/button_green";
  Label("Label", back, {0, 0, 0}, {220, 70}, "OK", 26)->fontStyle = engine::FontStyle::Bold;
  back->AddComponent<engine::Button>();

  // Markers count from 0 and seat names from 1, so marker 0 goes under "Seat1". A seat that is not
  // found, or a null `screen`, leaves its entry as it was, so a table with fewer seats than
  // markers is fine here.
  for (size_t index = 0; index < scene.mDisconnectedMarkers.size(); ++index) {
    GameObject* seat = screen ? screen->FindChild("Seat" + std::to_string(index + 1)) : nullptr;
    if (!seat) continue;
    GameObject* marker =
        Picture("DisconnectedMarker", seat, {0, 0, 0}, {150, 40}, "UI/text_line_bg")->gameObject();
    Label("Text", marker, {0, 0, 0}, {146, 36}, "Disconnected", 20)->color =
        engine::Color::Hex(0xe53935);
    scene.mDisconnectedMarkers[index] = marker;
  }
}

}  // namespace bluff
