/*
 * Creates the HUD's pages under one canvas and hands their parts to the controller. Each Build
 * function adds its page to `controller.screens` or `controller.windows`, stores the labels, tick
 * marks and panels the controller works with afterwards, and binds the buttons to controller
 * methods. The handlers hold the controller by reference and their subscriptions sit in
 * `HUDBindings::taps`, so the controller must live at least as long as the bindings. The rules and
 * how-to-play builders need only the base `UIController`, which lets another scene use them.
 */
#include "game/scenes/game_scene_hud_pages.h"

#include "game/scenes/game_scene_chat.h"
#include "game/ui/localization.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_builders.h"
#include "game/ui/ui_localized_text.h"
#include "game/ui/ui_page_builders.h"

namespace bluff {
namespace {

using engine::GameObject;
using engine::Vec2;
using MarloUiFramework::UIButton;

// The top bar's row, clear of the top seat's name plate.
constexpr float kTopBarY = 316;
// Shared by the rules, how-to-play and chat windows. The first two lay out their rows from the
// content area that results, so a new size moves their rows along.
constexpr Vec2 kBigWindow{800, 600};
constexpr int kParagraphFontSize = 17;
constexpr engine::Color kInk = engine::Color::Hex(0x3c2a1a);

// Takes the full sprite path, unlike MakeIconButton, which adds "UI/" itself. Raycasts are off so
// that a picture lying on a button does not catch the tap meant for it.
engine::Image* Picture(GameObject* parent, std::string name, Vec2 centre, Vec2 size,
                       const std::string& sprite) {
  auto* image = MakeRect(parent, std::move(name), centre, size)->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->raycastTarget = false;
  return image;
}

// Sets the text as given. A label that must change with the language is passed on to
// FollowLanguage by the caller, as the rules and the how-to-play intro do.
engine::Text* PlainLabel(GameObject* parent, std::string name, Vec2 centre, Vec2 size,
                         const std::string& text, int fontSize, engine::Color color,
                         engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  auto* label = MakeRect(parent, std::move(name), centre, size)->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  label->raycastTarget = false;
  return label;
}

// A stored switch: a check box (its tick is the tick mark) and the switch's name.
GameObject* SwitchRow(GameObject* panel, std::string name, float y, LKeys caption,
                      GameSceneUIController& controller, HUDBindings& bindings,
                      void (GameSceneUIController::*toggle)()) {
  // Returns the tick, not the row, because the tick is the part that shows the switch's state. In
  // the 400-wide row the box covers x -182 to -118 and the caption -100 to 200, which leaves 18
  // between them.
  GameObject* row = MakeRect(panel, std::move(name), {0, y}, {400, 72});
  BuiltButton box = MakeStyledButton(row, "Toggle", {-150, 0}, {64, 64}, "grey");
  // Set after MakeStyledButton, so this picture is the one that stays on the image.
  box.button->GetComponent<engine::Image>()->sprite = "UI/checkbox_off";
  box.button->style = {};  // the check box keeps its own picture
  // Same size and centre as the box, so a visible tick covers the empty check box completely.
  GameObject* tick =
      Picture(box.button->gameObject(), "TickMark", {0, 0}, {64, 64}, "UI/checkbox_on")
          ->gameObject();
  engine::Text* label = MakeLocalizedLabel(row, "Caption", {50, 0}, {300, 60}, "body", caption);
  label->alignment = engine::TextAnchor::MiddleLeft;
  // The member pointer is copied into the handler; only the controller is held by reference. That
  // lets one row builder serve both the music and the effects switch.
  bindings.Bind(box.button, [&controller, toggle] { (controller.*toggle)(); });
  return tick;
}

// The same `id` goes to the window and to its close handler, so the close mark hides exactly the
// window it sits on. The caller fills `content` of the returned window.
BuiltWindow FramedWindow(GameObject* canvas, std::string name, UIWindows id, LKeys title,
                         UIController& controller, HUDBindings& bindings) {
  BuiltWindow built = CreateFramedWindow(canvas, std::move(name), id, title, kBigWindow);
  bindings.Bind(built.closeButton, [&controller, id] { controller.HideWindow(id); });
  controller.windows.push_back(built.window);
  return built;
}

}  // namespace

// A null button is skipped without an error. Each call adds a subscription and replaces none, so a
// button is to be bound once per action.
void HUDBindings::Bind(UIButton* button, std::function<void()> handler) {
  if (button) taps.push_back(button->onButtonPress.Subscribe(std::move(handler)));
}

// Binds only the tap sound; the caller adds the action with Bind. The sound listens to
// onPointerDown and the action to onButtonPress, so neither depends on the other.
UIButton* MakeIconButton(GameObject* parent, std::string name, Vec2 centre,
                         const std::string& sprite, HUDBindings& bindings, float size) {
  GameObject* object = MakeRect(parent, std::move(name), centre, {size, size});
  object->AddComponent<engine::Image>()->sprite = "UI/" + sprite;
  auto* button = object->AddComponent<UIButton>();
  // Unstyled buttons bring no tap sound of their own.
  bindings.taps.push_back(button->onPointerDown.Subscribe([] {
    // Looked up at each tap, not at build time, so the HUD can be built before a sound manager
    // exists and stays silent without one.
    if (SoundManager* sound = SoundManager::instance())
      sound->PlayOneShot(AudioClips::ButtonTap, 1.f);
  }));
  return button;
}

// Must run before BuildHUDSocialWindows on the same canvas, which finds this screen by the name
// "GameplayScreen" to add its own buttons.
void BuildGameplayScreen(GameObject* canvas, GameSceneUIController& controller,
                         HUDBindings& bindings) {
  UIScreen* screen = CreateScreen(canvas, "GameplayScreen", UIScreens::GameplayScreen);
  screen->hasEntryAnimation = false;  // the table is already there; the bar just appears
  GameObject* page = screen->gameObject();
  controller.screens.push_back(screen);

  // At the default size of 76 the button reaches from x -634 to -558 and up to y 354, which keeps
  // it 6 inside the left and top edges of the 1280 x 720 canvas.
  UIButton* back =
      MakeIconButton(page, "BackButton", {-596, kTopBarY}, "icon_button_back", bindings);
  bindings.Bind(back, [&controller] { controller.HandleBack(); });
  controller.mBackButton = back->gameObject();

  GameObject* coins = MakeRect(page, "CoinsButton", {-420, kTopBarY}, {220, 64});
  coins->AddComponent<engine::Image>()->sprite = "UI/text_line_bg";
  coins->AddComponent<UIButton>()->playEntrance = false;
  Picture(coins, "CoinIcon", {-82, 0}, {52, 52}, "UI/coin");
  // Reads "0" until a new amount is written through this pointer.
  controller.gamePlayScreenCoinsLabel =
      PlainLabel(coins, "CoinsLabel", {22, 0}, {150, 50}, "0", 28, engine::Color::Hex(0xffe082));
  controller.gamePlayScreenCoinsLabel->fontStyle = engine::FontStyle::Bold;
  controller.mCoinsButton = coins;

  struct TopButton {
    const char* name;
    float x;
    const char* sprite;
    void (GameSceneUIController::*action)();
  };
  // Listed from the right edge inwards in steps of 84, which leaves 8 between buttons 76 wide. The
  // next places, 260, 176 and 92, are taken by the social buttons, so a fifth entry here needs
  // those moved.
  const TopButton buttons[] = {
      {"PauseButton", 596, "icon_button_pause", &GameSceneUIController::TogglePauseScreen},
      {"RulesButton", 512, "icon_button_rules", &GameSceneUIController::ShowGameRulesWindow},
      {"HowToPlayButton", 428, "icon_button_help", &GameSceneUIController::ShowHowToPlayWindow},
      {"ChatButton", 344, "icon_button_chat", &GameSceneUIController::ShowChatWindow},
  };
  for (const TopButton& b : buttons) {
    UIButton* button = MakeIconButton(page, b.name, {b.x, kTopBarY}, b.sprite, bindings);
    // `action` is copied because `b` refers to a local array that is gone by the time a button is
    // pressed.
    bindings.Bind(button, [&controller, action = b.action] { (controller.*action)(); });
  }
}

void BuildPauseScreen(GameObject* canvas, GameSceneUIController& controller,
                      HUDBindings& bindings) {
  UIScreen* screen = CreateScreen(canvas, "PauseScreen", UIScreens::PauseScreen);
  GameObject* page = screen->gameObject();
  controller.screens.push_back(screen);
  MakeStyledImage(MakeStretched(page, "Backdrop"), "dim");
  // The panel reaches from y 250 to -250. The switch rows cover 126 to 54 and 46 to -26, the
  // buttons -52 to -128 and -140 to -216, so another row needs a taller panel or tighter spacing.
  GameObject* panel = MakeRect(page, "Panel", {0, 0}, {600, 500});
  MakeStyledImage(panel, "window");
  MakeLocalizedLabel(panel, "Title", {0, 206}, {440, 56}, "windowTitle", LKeys::GAMEPAUSED);
  controller.toggleMusicTickMark = SwitchRow(panel, "MusicRow", 90, LKeys::MUSIC, controller,
                                             bindings, &GameSceneUIController::ToggleMusic);
  controller.toggleSFXTickMark = SwitchRow(panel, "SFXRow", 10, LKeys::SFX, controller, bindings,
                                           &GameSceneUIController::ToggleSFX);
  BuiltButton resume =
      MakeStyledButton(panel, "ResumeButton", {0, -90}, {340, 76}, "green", "button");
  resume.label->text = GetLocTxt(LKeys::RESUME);
  // The same toggle as the bar's pause button: it closes the screen here because the screen is
  // open whenever this button can be pressed.
  bindings.Bind(resume.button, [&controller] { controller.TogglePauseScreen(); });
  BuiltButton quit = MakeStyledButton(panel, "QuitButton", {0, -178}, {340, 76}, "red", "button");
  quit.label->text = GetLocTxt(LKeys::QUIT);
  bindings.Bind(quit.button, [&controller] { controller.QuitGame(); });
}

void BuildGameOverScreen(GameObject* canvas, GameSceneUIController& controller,
                         HUDBindings& bindings) {
  UIScreen* screen = CreateScreen(canvas, "GameOverScreen", UIScreens::GameOverScreen);
  screen->hasEntryAnimation = false;  // the result screen slides in beneath it
  controller.screens.push_back(screen);
  GameObject* result = MakeRect(screen->gameObject(), "ResultAnimation", {440, 272}, {150, 150});
  auto* panel = result->AddComponent<UIGameOverPanel>();
  const std::pair<const char*, const char*> clips[] = {{"WinAnimation", "Animations/win"},
                                                       {"LoseAnimation", "Animations/loss"}};
  // The name picks the field: "WinAnimation" fills `winAnimation`, anything else `loseAnimation`.
  // The string_view makes this a comparison of characters; two plain `const char*` would compare
  // addresses.
  for (auto [name, clip] : clips) {
    auto* player = MakeStretched(result, name)->AddComponent<engine::VectorAnimation>();
    player->clip = clip;
    (std::string_view(name) == "WinAnimation" ? panel->winAnimation : panel->loseAnimation) =
        player;
  }
  // Needs the loop above to have filled both players, since it dereferences them. Each "screen" is
  // simply the object its player sits on.
  panel->winAnimationScreen = panel->winAnimation->gameObject();
  panel->looseAnimationScreen = panel->loseAnimation->gameObject();
  controller.gameOverPanel = panel;
  BuiltButton next = MakeStyledButton(screen->gameObject(), "ContinueButton", {440, -230},
                                      {300, 80}, "green", "button");
  next.label->text = GetLocTxt(LKeys::CONTINUE);
  bindings.Bind(next.button, [&controller] { controller.ContinueToMenu(); });
}

void BuildGameRulesWindow(GameObject* canvas, UIController& controller, HUDBindings& bindings) {
  BuiltWindow built = FramedWindow(canvas, "GameRulesWindow", UIWindows::GameRulesWindow,
                                   LKeys::GAMERULES, controller, bindings);
  const LKeys rules[] = {LKeys::BLUFFRULES1, LKeys::BLUFFRULES2, LKeys::BLUFFRULES3,
                         LKeys::BLUFFRULES4, LKeys::BLUFFRULES5};
  const Vec2 area = built.content->transform().sizeDelta;
  // The rows share the height left under a 16 margin. With a content height of 496 a row is 96,
  // the first is centred at 184 and the last at -200, ending on the lower edge at -248.
  const float row = (area.y - 16) / 5;
  // The count 5 stands here, in the row height and in the length of `rules`; a sixth rule needs
  // all three changed.
  for (int i = 0; i < 5; ++i) {
    // Long texts in the plain paragraph size: a label style would set its larger title sizes.
    FollowLanguage(PlainLabel(built.content, "Rule" + std::to_string(i + 1),
                              {0, area.y / 2 - 16 - row * (static_cast<float>(i) + 0.5f)},
                              {area.x - 24, row - 4}, "", kParagraphFontSize, kInk,
                              engine::TextAnchor::MiddleLeft),
                   rules[i]);
  }
}

// Built on the first call and kept for the program's life, so callers may hold the reference. It
// is text only and binds no key: a key changed in keyboard play needs its line changed here too.
const std::vector<std::pair<std::string, std::string>>& KeyboardHelpLines() {
  static const std::vector<std::pair<std::string, std::string>> lines = {
      {"1 ... 9, 0", "pick a card of your hand (Shift: the 11th to 20th)"},
      {"Enter", "lay the picked cards"},
      {"1 ... 6", "choose the rank, or the card to turn over"},
      {"O", "call \"Open\" on the last lay"},
      {"P", "pass"},
      {"Esc", "back: closes a window, pauses the game"},
      {"F1", "these keys"},
      {"F11", "full screen"},
  };
  return lines;
}

void BuildHowToPlayWindow(GameObject* canvas, UIController& controller, HUDBindings& bindings) {
  BuiltWindow built = FramedWindow(canvas, "HowToPlayWindow", UIWindows::HowToPlayWindow,
                                   LKeys::HOWTOPLAY, controller, bindings);
  const Vec2 area = built.content->transform().sizeDelta;
  FollowLanguage(PlainLabel(built.content, "Intro", {0, area.y / 2 - 56}, {area.x - 24, 76}, "",
                            kParagraphFontSize, kInk, engine::TextAnchor::MiddleLeft),
                 LKeys::BLUFFRULES2);
  const auto& lines = KeyboardHelpLines();
  // The intro ends 10 above `top`. With a content height of 496 and eight lines, `top` is 144 and
  // `step` 48, so the last row ends at -240, 8 above the lower edge. More lines make the rows
  // thinner, not the list longer.
  const float top = area.y / 2 - 104;
  const float step = (area.y - 112) / static_cast<float>(lines.size());
  const engine::Color ink = kInk;
  for (size_t i = 0; i < lines.size(); ++i) {
    const float y = top - step * (static_cast<float>(i) + 0.5f);
    GameObject* row =
        MakeRect(built.content, "Key" + std::to_string(i + 1), {0, y}, {area.x - 20, step});
    Picture(row, "KeyCap", {-area.x / 2 + 100, 0}, {170, step - 6}, "UI/text_line_bg");
    PlainLabel(row, "Key", {-area.x / 2 + 100, 0}, {160, step - 6}, lines[i].first, 17,
               engine::Color::White())
        ->fontStyle = engine::FontStyle::Bold;
    // Starts 240 from the content's left edge, 55 past the key cap, and ends 20 before the right
    // edge whatever the window's width.
    PlainLabel(row, "Action", {110, 0}, {area.x - 260, step}, lines[i].second, 17, ink,
               engine::TextAnchor::MiddleLeft);
  }
}

// Takes the game scene's own controller, not the base one as the other two windows do, because
// BuildChatPanel is given it to fill the content.
void BuildChatWindow(GameObject* canvas, GameSceneUIController& controller, HUDBindings& bindings) {
  BuiltWindow built = FramedWindow(canvas, "ChatWindow", UIWindows::ChatWindow,
                                   LKeys::ENTERCHATTEXT, controller, bindings);
  BuildChatPanel(built.content, controller);
}

}  // namespace bluff
