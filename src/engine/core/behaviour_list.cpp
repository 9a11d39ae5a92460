#include "engine/core/behaviour_list.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

void BehaviourList::Add(Behaviour* b) {
  b->list_slots_[role_] = items_.size();
  items_.push_back(b);
}

void BehaviourList::Remove(Behaviour* b) {
  const size_t slot = b->list_slots_[role_];
  if (slot < items_.size() && items_[slot] == b) {
    items_[slot] = nullptr;
    ++removed_;
  }
}

void BehaviourList::Compact() {
  if (removed_ <= 64 || removed_ * 2 <= items_.size()) return;
  std::erase(items_, nullptr);
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->list_slots_[role_] = i;
  removed_ = 0;
}

}  // namespace engine
