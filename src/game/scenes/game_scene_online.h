#pragma once
// The table's online notices: the fetch dialog while a snapshot is applied, the leave toasts (in
// game and over the result screen), the disconnected dialog and each seat's "disconnected" mark.
#include "engine/core/game_object.h"
#include "game/table/game_manager.h"

namespace bluff {

// Builds them under `root` (the seats' marks under the seats of `screen`) and fills them into
// `scene`; the disconnected dialog's button is wired by the set-up (BuildGameScene).
void BuildOnlineNotices(TableScene& scene, engine::GameObject* root, engine::GameObject* screen);

}  // namespace bluff
