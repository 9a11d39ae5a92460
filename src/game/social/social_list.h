#pragma once
// A masked, vertically scrolling recycling list placed in a window's content.
#include <string>

#include "engine/core/game_object.h"
#include "engine/math.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list_view.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace bluff {

struct BuiltList {
  engine::GameObject* root = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::RecyclingListView* view = nullptr;
};

// A label in the windows' dark ink that lets taps through.
engine::Text* InkLabel(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                       engine::Vec2 size, int fontSize,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A picture keeping its aspect that lets taps through.
engine::Image* CellPicture(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                           engine::Vec2 size, const std::string& sprite);
// The plain band behind a list cell.
engine::GameObject* MakeCellBand(engine::GameObject* parent, std::string name, engine::Vec2 size);

BuiltList MakeRecyclingList(engine::GameObject* parent, std::string name, engine::Vec2 centre,
                            engine::Vec2 size, float rowHeight, float spacing = 6);

}  // namespace bluff
