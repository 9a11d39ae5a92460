#include "game/social/social_list.h"

#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "game/ui/ui_builders.h"

namespace bluff {

BuiltList MakeRecyclingList(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                            engine::Vec2 size, float rowHeight, float spacing) {
  BuiltList built;
  built.root = MakeRect(parent, std::move(name), centre, size);
  // The mask's picture is the pointer target of drags and the wheel; it is not drawn.
  built.root->AddComponent<engine::Image>()->color = engine::Color::Clear();
  built.root->AddComponent<engine::Mask>()->showMaskGraphic = false;
  built.scroll = built.root->AddComponent<engine::ScrollRect>();
  built.scroll->horizontal = false;
  built.scroll->content = MakeRect(built.root, "Content", {0, 0}, {size.x, 0});
  built.view = built.root->AddComponent<engine::RecyclingListView>();
  built.view->scrollRect = built.scroll;
  built.view->rowHeight = rowHeight;
  built.view->spacing = spacing;
  return built;
}

}  // namespace bluff
