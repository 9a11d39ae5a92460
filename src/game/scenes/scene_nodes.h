#pragma once
// The small pieces the scene builders place on the design canvas: an empty node, a picture that
// lets taps through, a label, a window with its dialog.
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace bluff::scene {

// Dark text for labels on the cream window paper.
inline constexpr engine::Color kInkOnPaper = engine::Color::Hex(0x3b2a1e);

// An object under `parent` with its pivot at `at` (origin at the parent's centre, y up).
engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vec3 at,
                         engine::Vec2 size);
// A picture that lets taps through (decoration); buttons and backdrops take them.
engine::Image* Picture(const std::string& name, engine::GameObject* parent, engine::Vec3 at,
                       engine::Vec2 size, const std::string& sprite);
// A label that lets taps through.
engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vec3 at,
                    engine::Vec2 size, const std::string& text, int fontSize = 24);

// A full-screen window: a dimmed backdrop that catches every tap, and its dialog.
engine::GameObject* Window(const std::string& name, engine::GameObject* parent,
                           engine::Vec2 dialogSize, const std::string& dialogSprite,
                           engine::GameObject** dialog);

}  // namespace bluff::scene
