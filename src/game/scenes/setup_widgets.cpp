/*
 * Assembles set-up panels from the Node and Label helpers. Button joins a picture, a caption and a
 * tap callback; BackButton is a Button tied to the back handler; AlertPanel stacks a Panel, Title,
 * Line and BackButton into one finished alert. Callbacks hold the TableSetup by pointer, so it
 * must outlive the buttons.
 */
#include "game/scenes/setup_widgets.h"

#include "game/scenes/game_scene_back.h"
#include "game/scenes/scene_nodes.h"

namespace bluff::scene {

engine::Button* Button(GameManager& game, const std::string& name, engine::GameObject* parent,
                       engine::Vec3 at, engine::Vec2 size, const std::string& sprite,
                       const std::string& text, std::function<void()> onTap) {
  engine::GameObject* node = Node(name, parent, at, size);
  node->AddComponent<engine::Image>()->sprite = sprite;
  Label("Label", node, {0, 0, 0}, size, text, 24)->fontStyle = engine::FontStyle::Bold;
  auto* button = node->AddComponent<engine::Button>();
  // The callback is registered through the GameManager rather than on the button itself, so every
  // button made here goes through the same binding.
  game.Bind(button, std::move(onTap));
  return button;
}

engine::GameObject* Panel(const std::string& name, engine::GameObject* parent,
                          engine::Vec2 dialogSize, engine::GameObject** dialog) {
  engine::GameObject* panel = engine::GameObject::Create(name, parent);
  panel->transform().Stretch();
  panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
  *dialog = Node("Dialog", panel, {0, 0, 0}, dialogSize);
  (*dialog)->AddComponent<engine::Image>()->sprite = "UI/window_frame";
  return panel;
}

engine::Text* Line(const std::string& name, engine::GameObject* dialog, engine::Vec3 at,
                   engine::Vec2 size, const std::string& text, int fontSize) {
  engine::Text* line = Label(name, dialog, at, size, text, fontSize);
  line->color = kInkOnPaper;
  return line;
}

engine::Text* Title(engine::GameObject* dialog, const std::string& text) {
  const float height = dialog->transform().sizeDelta.y;
  // Distance from the dialog's centre up to the title. For a height of 340 the banner term is 0.13
  // * 340 - 12 = 32.2, so y = 170 - 32.2 = 137.8. The height comes from sizeDelta, so the dialog
  // needs its final size before this runs.
  const float y = height / 2 - (0.13f * height - 12);
  engine::Text* title = Label("Title", dialog, {0, y, 0}, {560, 60}, text, 34);
  title->fontStyle = engine::FontStyle::Bold;
  return title;
}

void BackButton(TableSetup* setup, engine::GameObject* dialog, engine::Vec3 at,
                const std::string& text, const std::string& sprite) {
  Button(setup->game(), "BackButton", dialog, at, {200, 66}, sprite, text,
         [setup] { OnBackButtonHandler(*setup); });
}

Alert AlertPanel(TableSetup* setup, const std::string& name, engine::GameObject* root,
                 const std::string& title, const std::string& detail) {
  Alert alert;
  // Filled in by Panel; the caller gets the panel and both texts, but not the dialog itself.
  engine::GameObject* dialog = nullptr;
  alert.panel = Panel(name, root, {600, 340}, &dialog);
  alert.title = Title(dialog, title);
  alert.detail = Line("Detail", dialog, {0, 10, 0}, {520, 100}, detail, 26);
  BackButton(setup, dialog, {0, -110, 0}, "OK", "UI/button_green");
  return alert;
}

}  // namespace bluff::scene
