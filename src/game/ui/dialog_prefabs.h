#pragma once
// The dialog's objects, built on the 1280 x 720 canvas with the game's pictures: the message
// panel (dimmed backdrop, dialog background, title, body, OK or yes/no buttons, a close mark),
// the loading overlay (dimmed backdrop, turning wheel, status, cancel button) and the toast pill
// near the bottom edge. Each builder fills the matching fields of `dialog`.
#include "engine/core/game_object.h"
#include "game/ui/dialog.h"
#include "game/ui/dialog_box.h"

namespace bluff {

engine::GameObject* BuildDialogPanel(engine::GameObject* parent, Dialog& dialog);
engine::GameObject* BuildLoadingOverlay(engine::GameObject* parent, Dialog& dialog);
engine::GameObject* BuildToast(engine::GameObject* parent, Dialog& dialog);

// The whole template: a full-canvas root with the three layers and its Dialog, all hidden.
engine::GameObject* BuildDialogTemplate(engine::GameObject* parent);

// The scene's DialogBox under `canvas` (drawn above the pages made before it), using the
// template above. Its dialog is made on first use.
DialogBox* CreateDialogBox(engine::GameObject* canvas);

}  // namespace bluff
