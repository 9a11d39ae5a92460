#pragma once
// The HUD's pages, built in code on the 1280 x 720 canvas with the game's pictures.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/ui/game_scene_ui_controller.h"
#include "game/ui/ui_button.h"

namespace bluff {

// Keeps the HUD's button subscriptions for as long as the HUD lives.
class HUDBindings : public engine::Behaviour {
 public:
  void Bind(MarloUiFramework::UIButton* button, std::function<void()> handler);
  std::vector<engine::Subscription> taps;
};

// A round icon button with its picture (from "UI/"), playing the tap sound when pressed.
MarloUiFramework::UIButton* MakeIconButton(engine::GameObject* parent, std::string name,
                                           engine::Vec2 centre, const std::string& sprite,
                                           HUDBindings& bindings, float size = 76);

void BuildGameplayScreen(engine::GameObject* canvas, GameSceneUIController& controller,
                         HUDBindings& bindings);
void BuildPauseScreen(engine::GameObject* canvas, GameSceneUIController& controller,
                      HUDBindings& bindings);
void BuildGameOverScreen(engine::GameObject* canvas, GameSceneUIController& controller,
                         HUDBindings& bindings);
// The rules and how-to-play windows, in either scene; their close mark hides them.
void BuildGameRulesWindow(engine::GameObject* canvas, UIController& controller,
                          HUDBindings& bindings);
void BuildHowToPlayWindow(engine::GameObject* canvas, UIController& controller,
                          HUDBindings& bindings);
void BuildChatWindow(engine::GameObject* canvas, GameSceneUIController& controller,
                     HUDBindings& bindings);

// The keys of keyboard play, one line each, as the how-to-play window lists them.
const std::vector<std::pair<std::string, std::string>>& KeyboardHelpLines();

}  // namespace bluff
