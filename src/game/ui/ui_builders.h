#pragma once
// Small builders for pages made in code: rectangles, styled images, labels and buttons, placed
// by their centre relative to the parent's centre (canvas units, y up).
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/math.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/lkeys.h"
#include "game/ui/ui_button.h"

namespace bluff {

// A rectangle centred at `centre` with `size`.
engine::GameObject* MakeRect(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                             engine::Vec2 size);
// A rectangle filling its parent.
engine::GameObject* MakeStretched(engine::GameObject* parent, std::string name);
// An image with the library's image style `style` (a UIImage applies it on start).
engine::Image* MakeStyledImage(engine::GameObject* object, std::string_view style);
// A picture that takes no taps.
engine::Image* MakePicture(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                           engine::Vec2 size, std::string sprite);
// A label with the library's text style `style`; its text is set by code.
engine::Text* MakeStyledLabel(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                              engine::Vec2 size, std::string_view style);
// A label that shows the localised text of `key`.
engine::Text* MakeLocalizedLabel(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                                 engine::Vec2 size, std::string_view style, LKeys key);

struct BuiltButton {
  MarloUiFramework::UIButton* button = nullptr;
  engine::Text* label = nullptr;  // null for a button without text
};
// A button with the library's button style and, when `label_style` is given, a label.
BuiltButton MakeStyledButton(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                             engine::Vec2 size, std::string_view button_style,
                             std::string_view label_style = {});

}  // namespace bluff
