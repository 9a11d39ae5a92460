/*
 * Keeps two parallel vectors in serial order, so adding finds its place by binary search while
 * removing goes straight to the slot stored in the behaviour.
 */
#include "engine/core/behaviour_list.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

void BehaviourList::Add(Behaviour* b) {
  const auto at = std::upper_bound(serials_.begin(), serials_.end(), b->serial_);
  const size_t slot = static_cast<size_t>(at - serials_.begin());
  serials_.insert(at, b->serial_);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(slot), b);
  for (size_t i = slot; i < items_.size(); ++i)
    if (items_[i]) items_[i]->list_slots_[role_] = i;
}

void BehaviourList::Remove(Behaviour* b) {
  const size_t slot = b->list_slots_[role_];
  // A behaviour that is not on this list holds 0 or a stale slot; comparing the pointer makes its
  // removal, or a second one, do nothing.
  if (slot < items_.size() && items_[slot] == b) {
    items_[slot] = nullptr;
    ++removed_;
  }
}

void BehaviourList::Compact() {
  // 65 gaps in 129 slots compact (130 > 129); 65 in 130 do not.
  if (removed_ <= 64 || removed_ * 2 <= items_.size()) return;
  std::erase(items_, nullptr);
  serials_.clear();
  for (size_t i = 0; i < items_.size(); ++i) {
    items_[i]->list_slots_[role_] = i;
    serials_.push_back(items_[i]->serial_);
  }
  removed_ = 0;
}

}  // namespace engine
