#include "game/table/table_widgets.h"

namespace bluff {

void HandLayout::Arrange() {
  engine::GameObject* hand = gameObject();
  const size_t count = hand->childCount();
  const float first = -spacing * (static_cast<float>(count) - 1) / 2;
  for (size_t i = 0; i < count; ++i) {
    const float offset = first + spacing * static_cast<float>(i);
    auto& t = hand->GetChild(i)->transform();
    t.localPosition = vertical ? engine::Vec3{0, -offset, 0} : engine::Vec3{offset, 0, 0};
  }
}

}  // namespace bluff
