/*
 * Builds the shared pieces of the social lists: labels, pictures, cell bands and the scrolling
 * container. The helpers create their objects under the given parent, and the pointers they return
 * refer to that tree. Labels and pictures opt out of raycasts, so a drag that starts on them still
 * reaches what lies behind.
 */
#include "game/social/social_list.h"

#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "game/ui/ui_builders.h"

namespace bluff {

engine::Text* InkLabel(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                       engine::Vec2 size, int fontSize, engine::TextAnchor alignment) {
  auto* label = MakeRect(parent, std::move(name), centre, size)->AddComponent<engine::Text>();
  label->color = engine::Color::Hex(0x3c2a1a);
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->raycastTarget = false;
  return label;
}

engine::Image* CellPicture(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                           engine::Vec2 size, const std::string& sprite) {
  auto* image = MakeRect(parent, std::move(name), centre, size)->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

engine::GameObject* MakeCellBand(engine::GameObject* parent, std::string name, engine::Vec2 size) {
  engine::GameObject* cell = MakeRect(parent, std::move(name), {0, 0}, size);
  // A plain band, a shade darker than the window.
  cell->AddComponent<engine::Image>()->color = engine::Color::Hex(0xf1dcb4);
  return cell;
}

// One object carries the image, mask, scroll rect and view, so hiding `root` hides the whole list.
BuiltList MakeRecyclingList(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                            engine::Vec2 size, float rowHeight, float spacing) {
  BuiltList built;
  built.root = MakeRect(parent, std::move(name), centre, size);
  // The mask's picture is the pointer target of drags and the wheel; it is not drawn.
  built.root->AddComponent<engine::Image>()->color = engine::Color::Clear();
  built.root->AddComponent<engine::Mask>()->showMaskGraphic = false;
  built.scroll = built.root->AddComponent<engine::ScrollRect>();
  built.scroll->horizontal = false;
  // Content is as wide as the list but starts with no height, since no rows exist yet.
  built.scroll->content = MakeRect(built.root, "Content", {0, 0}, {size.x, 0});
  built.view = built.root->AddComponent<engine::RecyclingListView>();
  // The view works on the scroll rect made above, so that one must be complete, content included,
  // before it is handed over.
  built.view->scrollRect = built.scroll;
  built.view->rowHeight = rowHeight;
  built.view->spacing = spacing;
  return built;
}

}  // namespace bluff
