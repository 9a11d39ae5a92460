#pragma once
// The table chat's objects: each seat's speech bubble on the table (with the table's TableChat),
// the chat window's preset buttons in the HUD, and the wire between the two.
#include "engine/core/game_object.h"
#include "game/table/game_manager.h"
#include "game/table/table_chat.h"
#include "game/ui/game_scene_ui_controller.h"
#include "game/ui/ui_chat_panel.h"

namespace bluff {

// Puts the chat on the table's object and one bubble per seat on `screen`, over the seats
// ("Seat1" to "Seat4", built before).
TableChat* BuildTableChat(GameManager& game, engine::GameObject* screen);

// The chat window's content: the panel that lists the presets as buttons, under `content`.
UIChatPanel* BuildChatPanel(engine::GameObject* content, GameSceneUIController& controller);

// The HUD's chat window speaks at `game`'s table: the table's presets, sent and held back there.
void WireChat(engine::GameObject* hudCanvas, GameManager& game);

}  // namespace bluff
