#pragma once
// The set-up panels' two building blocks: a labelled button bound to the table, and a
// full-screen panel with its dialog.
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/table/game_manager.h"

namespace bluff::scene {

engine::Button* Button(GameManager& game, const std::string& name, engine::GameObject* parent,
                       engine::Vec3 at, engine::Vec2 size, const std::string& sprite,
                       const std::string& text, std::function<void()> onTap);

// A full-screen panel with a dimmed backdrop that takes every tap, and its dialog.
engine::GameObject* Panel(const std::string& name, engine::GameObject* parent,
                          engine::Vec2 dialogSize, engine::GameObject** dialog);

}  // namespace bluff::scene
