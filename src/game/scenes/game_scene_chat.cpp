/*
 * Builds both ends of the table chat and joins them. The seat bubbles hang on the table's screen,
 * while the preset buttons belong to a panel in the HUD. Both builders must run before the wiring,
 * which looks up their components and swaps the panel's configured presets for the table's. From
 * then on a chosen preset goes to the table's chat, which also decides whether sending is allowed.
 */
#include "game/scenes/game_scene_chat.h"

#include <algorithm>
#include <string>

#include "engine/ui/layout_group.h"
#include "game/scenes/scene_nodes.h"
#include "game/table/table_chat.h"
#include "game/ui/ui_builders.h"

namespace bluff {
namespace {

using engine::GameObject;
using engine::Vec2;

// The label, 52 high and centred 9 up, leaves 7 units free above it and 25 below for the tail.
constexpr Vec2 kBubbleSize{220, 84};
constexpr int kBubbleFontSize = 19;
constexpr float kPresetHeight = 76;
constexpr Vec2 kPresetSpacing{16, 12};

}  // namespace

TableChat* BuildTableChat(GameManager& game, GameObject* screen) {
  auto* chat = game.gameObject()->AddComponent<TableChat>(game);
  for (size_t i = 0; i < 4; ++i) {
    // Seats are named from 1 but indexed from 0: index 0 takes "Seat1".
    chat->mSeatObjects[i] = screen->FindChild("Seat" + std::to_string(i + 1));
    GameObject* bubble =
        scene::Node("ChatBubble" + std::to_string(i + 1), screen, {0, 0, 0}, kBubbleSize);
    TableChat::Bubble& parts = chat->mBubbles[i];
    parts.object = bubble;
    parts.back = scene::Picture("Back", bubble, {0, 0, 0}, kBubbleSize, TableChat::kBubbleSprite);
    // The text sits in the bubble's body, above its tail.
    parts.label =
        scene::Label("Text", bubble, {0, 9, 0}, {kBubbleSize.x - 26, 52}, "", kBubbleFontSize);
    parts.label->color = scene::kInkOnPaper;
    parts.label->bestFit = true;
    bubble->SetActive(false);
  }
  return chat;
}

UIChatPanel* BuildChatPanel(GameObject* content, GameSceneUIController& controller) {
  auto* panel = MakeStretched(content, "ChatPanel")->AddComponent<UIChatPanel>();
  panel->controller = &controller;
  panel->chatPreset = ConfiguredChatPresets();

  // Two columns, as many rows as the list needs, each as tall as fits the window (a long list
  // gets lower buttons rather than buttons past the window's edge).
  const Vec2 area = content->transform().sizeDelta;
  GameObject* list = MakeRect(panel->gameObject(), "Presets", {0, 0}, {area.x - 24, area.y - 24});
  auto* grid = list->AddComponent<engine::GridLayoutGroup>();
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->childAlignment = engine::TextAnchor::MiddleCenter;
  grid->spacing = kPresetSpacing;
  // Rounds up, so 7 presets need 4 rows; the minimum of 1 keeps an empty list from dividing by
  // zero below.
  const int rows = std::max<int>(1, (static_cast<int>(panel->chatPreset.size()) + 1) / 2);
  const float fit =
      (list->transform().sizeDelta.y - kPresetSpacing.y * static_cast<float>(rows - 1)) /
      static_cast<float>(rows);
  // In a list 376 high, 4 rows would fit at 85 and are capped at 76, while 6 rows shrink to about
  // 52.
  const Vec2 cell{(list->transform().sizeDelta.x - kPresetSpacing.x) / 2,
                  std::min(kPresetHeight, fit)};
  grid->cellSize = cell;
  panel->chatPanelParentRect = list;
  // The cell is captured by value because this function's local is gone when the panel makes its
  // buttons.
  panel->chatButtonPreset = [cell](GameObject* parent) {
    BuiltButton made = MakeStyledButton(parent, "Preset", {0, 0}, cell, "blue", "button");
    made.label->fontSize = 22;
    made.label->bestFit = true;
    GameObject* button = made.button->gameObject();
    // Switched off before the component is added, so that it cannot start without its label; the
    // caller gets an inactive button.
    button->SetActive(false);
    auto* item = button->AddComponent<UIChatPreset>();
    item->chatLabel = made.label;
    return item;
  };
  return panel;
}

void WireChat(GameObject* hudCanvas, GameManager& game) {
  auto* panel = hudCanvas->GetComponentInChildren<UIChatPanel>(true);
  engine::WeakRef<TableChat> chat(game.GetComponent<TableChat>());
  // If either end is absent, the panel keeps its configured presets.
  if (!panel || !chat.get()) return;
  panel->chatPreset = chat->presets();
  panel->onPresetChosen = [chat](int index) {
    TableChat* c = chat.get();
    return c && c->SendPreset(index);
  };
  panel->mayChat = [chat] {
    const TableChat* c = chat.get();
    // Once the chat is gone this answers true, but choosing a preset then returns false and sends
    // nothing.
    return !c || c->CanSend();
  };
}

}  // namespace bluff
