#pragma once
// The set-up panels' building blocks: a labelled button bound to the table, a full-screen panel
// with its dialog, its title and lines of text, and the button that takes the back key's step.
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/table/game_manager.h"
#include "game/table/table_setup.h"

namespace bluff::scene {

engine::Button* Button(GameManager& game, const std::string& name, engine::GameObject* parent,
                       engine::Vec3 at, engine::Vec2 size, const std::string& sprite,
                       const std::string& text, std::function<void()> onTap);

// A full-screen panel with a dimmed backdrop that takes every tap, and its dialog.
engine::GameObject* Panel(const std::string& name, engine::GameObject* parent,
                          engine::Vec2 dialogSize, engine::GameObject** dialog);

// Body text on the window paper.
engine::Text* Line(const std::string& name, engine::GameObject* dialog, engine::Vec3 at,
                   engine::Vec2 size, const std::string& text, int fontSize = 24);
// The title, in the window frame's banner (whose depth grows with the frame's height).
engine::Text* Title(engine::GameObject* dialog, const std::string& text);
// The back key's step for the screen showing, as its own button.
void BackButton(TableSetup* setup, engine::GameObject* dialog, engine::Vec3 at,
                const std::string& text, const std::string& sprite = "UI/button_red");

// An alert: a panel with its title, a line saying why, and OK, which takes the back key's step.
struct Alert {
  engine::GameObject* panel = nullptr;
  engine::Text* title = nullptr;
  engine::Text* detail = nullptr;
};
Alert AlertPanel(TableSetup* setup, const std::string& name, engine::GameObject* root,
                 const std::string& title, const std::string& detail);

}  // namespace bluff::scene
