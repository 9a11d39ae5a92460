#pragma once
// Builders of the pages' frames on the 1280 x 720 canvas. A screen is a full-canvas page; a
// framed window is a dimmed backdrop with the game's window frame, a localised title in its header
// band, a close mark and an empty content area for the caller to fill. Both start hidden, with a
// canvas group so that they fade as they slide.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math.h"
#include "engine/ui/text.h"
#include "game/common/ui_pages.h"
#include "game/ui/lkeys.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_screen.h"
#include "game/ui/ui_window.h"

namespace bluff {

// An empty marker for the canvas that carries in-app notifications.
class UINotificationCanvas : public engine::Behaviour {};

UIScreen* CreateScreen(engine::GameObject* canvas, std::string name, UIScreens screenName,
                       engine::Vec2 entryPos = {0, 1000}, engine::Vec2 exitPos = {0, -1000});

struct BuiltWindow {
  UIWindow* window = nullptr;
  engine::Text* title = nullptr;
  MarloUiFramework::UIButton* closeButton = nullptr;  // the caller decides what closing does
  engine::GameObject* content = nullptr;              // the area inside the frame, below the title
};

inline constexpr engine::Vec2 kWindowFrameSize{640, 440};

BuiltWindow CreateFramedWindow(engine::GameObject* canvas, std::string name, UIWindows windowName,
                               LKeys titleKey, engine::Vec2 size = kWindowFrameSize);

}  // namespace bluff
