#pragma once
// A masked, vertically scrolling recycling list placed in a window's content.
#include <string>

#include "engine/core/game_object.h"
#include "engine/math.h"
#include "engine/ui/recycling_list_view.h"
#include "engine/ui/scroll_rect.h"

namespace bluff {

struct BuiltList {
  engine::GameObject* root = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::RecyclingListView* view = nullptr;
};

BuiltList MakeRecyclingList(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                            engine::Vec2 size, float rowHeight, float spacing = 6);

}  // namespace bluff
