#pragma once
// Builders of the title scene's pages on the 1280 x 720 canvas, each registered with the
// controller and its buttons bound to the controller's operations: title_scene_pages.cpp (splash,
// login, guest login window, settings) and title_main_menu.cpp (main menu and its table panels).
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/math.h"
#include "engine/ui/text.h"
#include "game/scenes/game_scene_hud_pages.h"
#include "game/scenes/intro_screen_ui_controller.h"
#include "game/ui/lkeys.h"

namespace bluff {

struct TitlePages {
  engine::GameObject* canvas;
  IntroScreenUIController& controller;
  HUDBindings& bindings;
};

void BuildSplashScreen(TitlePages& pages);
void BuildLoginScreen(TitlePages& pages);
void BuildGuestLoginWindow(TitlePages& pages);
void BuildSettingsScreen(TitlePages& pages);
void BuildMainMenuScreen(TitlePages& pages);
// The menu's windows (title_menu_windows.cpp): profile, update profile, news, rules and how to
// play; and the store (title_store_window.cpp).
void BuildProfileWindows(TitlePages& pages);
void BuildTitleNewsWindow(TitlePages& pages);
void BuildTitleHelpWindows(TitlePages& pages);
void BuildStoreWindow(TitlePages& pages);

// One avatar cell (its background shows the selection) of the configuration's avatar `index`,
// and where cell `index` of a row of `count` sits.
UIGuestAvatar MakeGuestAvatarCell(engine::GameObject* parent, int index, engine::Vec2 centre);
engine::Vec2 GuestAvatarCellCentre(int index, size_t count);

// Shared by the builders: the title's backdrop on a page, a localised label that shrinks its font
// to fit, and a styled button with a localised caption bound to `action`.
void TitleBackdrop(engine::GameObject* page);
engine::Text* FittedLabel(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                          engine::Vec2 size, std::string_view style, LKeys key);
MarloUiFramework::UIButton* CaptionButton(TitlePages& pages, engine::GameObject* parent,
                                          std::string name, engine::Vec2 centre, engine::Vec2 size,
                                          std::string_view style, LKeys caption,
                                          std::function<void()> action);
// The six language buttons (captions in their own language) calling ChangeLanguage; returns
// their texts by LanguageCode.
std::array<engine::Text*, 6> LanguageButtons(TitlePages& pages, engine::GameObject* parent,
                                             engine::Vec2 centre);

}  // namespace bluff
