/*
 * Spreads a hand's child cards evenly about the hand's centre along one axis, with the first
 * card's size standing for all.
 */
#include "game/table/table_widgets.h"

#include <algorithm>

namespace bluff {

void HandLayout::Arrange() {
  engine::GameObject* hand = gameObject();
  const size_t count = hand->childCount();
  if (count == 0) return;
  // Closer together when the hand grows, so that it always fits its rectangle.
  const engine::Vec2 box = hand->transform().sizeDelta;
  const engine::Vec2 card = hand->GetChild(0)->transform().sizeDelta;
  const float room = vertical ? box.y - card.y : box.x - card.x;
  // Eleven cards 100 wide in a box 300 wide leave 200 of room: with spacing 30 the step is min(30,
  // 200 / 10) = 20, and centres run from -100 to 100.
  const float step =
      count > 1 ? std::min(spacing, std::max(0.f, room) / static_cast<float>(count - 1)) : spacing;
  const float first = -step * (static_cast<float>(count) - 1) / 2;
  for (size_t i = 0; i < count; ++i) {
    const float offset = first + step * static_cast<float>(i);
    auto& t = hand->GetChild(i)->transform();
    t.localPosition = vertical ? engine::Vec3{0, -offset, 0} : engine::Vec3{offset, 0, 0};
  }
}

}  // namespace bluff
