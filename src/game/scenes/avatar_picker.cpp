/*
 * Builds the avatar grid, the preview of the chosen avatar and the name field under a given
 * dialog, and returns the ProfileHandler that ties them together. Taps on a cell go to its
 * ProfilePicture, which points back to the handler, and the handler reaches the table set-up
 * through two callbacks.
 */
#include "game/scenes/avatar_picker.h"

#include "engine/ui/button.h"
#include "game/scenes/scene_nodes.h"
#include "game/table/game_manager.h"
#include "game/table/table_setup.h"

namespace bluff {

ProfileHandler* BuildAvatarPicker(TableSetup* setup, engine::GameObject* dialog) {
  constexpr int kColumns = 8;
  constexpr float kCell = 70;
  auto* handler = dialog->AddComponent<ProfileHandler>();
  for (int i = 0; i < TableSetup::AvatarCount(); ++i)
    handler->mProfileSprites.push_back(TableSetup::AvatarSprite(i));

  handler->mSelectedProfile = scene::Picture("Selected", dialog, {-250, 150, 0}, {110, 110}, "");
  engine::GameObject* field = scene::Node("Name", dialog, {60, 150, 0}, {360, 56});
  field->AddComponent<engine::Image>()->sprite = "UI/button_grey";
  handler->mName = field->AddComponent<engine::InputField>();
  engine::Text* typed = scene::Label("Text", field, {0, 0, 0}, {340, 50}, "", 24);
  handler->mName->textComponent = engine::WeakRef<engine::Text>(typed);

  engine::GameObject* grid =
      scene::Node("Avatars", dialog, {0, -10, 0}, {kColumns * kCell, 2 * kCell});
  // Cells fill rows of eight, centred on the grid. Cell 0 lies at x = (0 - 3.5) * 70 = -245 and y
  // = 35, cell 7 at x = 245, and cell 8 starts the second row at y = -35. The grid is two cells
  // high, so sixteen avatars fill it.
  for (size_t i = 0; i < handler->mProfileSprites.size(); ++i) {
    const float x = (static_cast<float>(i % kColumns) - (kColumns - 1) / 2.f) * kCell;
    const float y = (0.5f - static_cast<float>(i / kColumns)) * kCell;
    engine::GameObject* node =
        scene::Node("Avatar" + std::to_string(i), grid, {x, y, 0}, {kCell - 6, kCell - 6});
    auto* cell = node->AddComponent<ProfilePicture>();
    cell->mProfileBorder = node->AddComponent<engine::Image>();
    cell->mProfileBorder->sprite = "UI/window_frame";
    cell->mProfileImage = scene::Picture("Image", node, {0, 0, 0}, {kCell - 14, kCell - 14}, "");
    cell->mSelectionIndicator =
        scene::Picture("Selected", node, {22, 22, 0}, {24, 24}, "Icons/icon_tick")->gameObject();
    cell->mProfileHandler = engine::WeakRef<ProfileHandler>(handler);
    setup->game().Bind(node->AddComponent<engine::Button>(), [cell] { cell->OnSelectedProfile(); });
    handler->mProfilePictures.push_back(cell);
  }
  // The callbacks hold a weak reference and do nothing once the set-up is gone, so the handler may
  // outlive it.
  engine::WeakRef<TableSetup> way(setup);
  handler->setProfileDetails = [way](int index, const std::string& name) {
    if (TableSetup* s = way.get()) s->SetProfileDetails(index, name);
  };
  handler->onProfileSet = [way] {
    if (TableSetup* s = way.get()) s->OnProfileSet();
  };
  return handler;
}

}  // namespace bluff
